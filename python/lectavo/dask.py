"""Conversions spread over a Dask cluster (needs Dask's distributed scheduler).

    import lectavo.dask
    records = lectavo.dask.convert_all(paths, "/shared/out")

Every worker reads the presentations and writes the outputs itself, so the
presentations and the output folder must be reachable under the same paths on
every worker (a shared file system). Relative paths are made absolute on the
calling machine first.
"""

import os

import distributed

import lectavo
from lectavo import _core

__all__ = ["convert_all"]


def _convert_batch(paths, folder):
    """Runs on a worker: the report records of one batch, in order."""
    return [lectavo.convert_record(path, folder) for path in paths]


def _absolute(name):
    """name joined to the current folder when it is relative; never normalised, so that
    "link/.." still goes through the link as it would here."""
    return name if os.path.isabs(name) else os.path.join(os.getcwdb(), name)


def _failed_record(path, output, reason):
    return {
        "path": path,
        "output": output,
        "status": "failed",
        "reason": reason,
        "slides": 0,
        "frames": 0,
        "bytes": 0,
        "ms": 0.0,
    }


def convert_all(paths, folder, client=None, batch=64):
    """Converts every presentation of paths into folder on a Dask cluster's workers.

    The paths go to the workers in batches of batch files, each batch one
    task; a worker converts its batch with lectavo.convert_record, so a bad
    file is reported and the rest go on. Files with the same output name go
    to one batch, so the last of them wins as in one lectavo-convert run.

    Returns one report record per path (see lectavo.convert_record), in the
    order of paths, with the path as given and the output as the workers name
    it (absolute). When a whole batch is lost (a worker died, lectavo is
    not importable there), its files are reported as failed with that reason.

    client is the distributed.Client to use; None uses the current client, or
    starts a local cluster for this call and shuts it down afterwards.
    """
    if batch < 1:
        raise ValueError("batch must be at least 1, not %r" % (batch,))
    names = [lectavo._name(path) for path in paths]
    given = [os.fsdecode(name) for name in names]
    sources = [_absolute(name) for name in names]
    target = _absolute(lectavo._folder_name(folder))
    if not names:
        return []

    own_client = None
    if client is None:
        try:
            client = distributed.get_client()
        except ValueError:
            client = own_client = distributed.Client()
    try:
        outputs = [_core.output_name(source, target) for source in sources]
        batches = _batches(outputs, batch)
        futures = client.map(_convert_batch, [[sources[i] for i in b] for b in batches], folder=target,
                             pure=False)
        records = [None] * len(sources)
        for indices, future in zip(batches, futures):
            try:
                converted = future.result()
            except Exception as e:  # the batch is lost, not the run
                reason = "the batch failed on its worker: %s: %s" % (type(e).__name__, e)
                converted = [_failed_record(given[i], os.fsdecode(outputs[i]), reason) for i in indices]
            for i, record in zip(indices, converted):
                record["path"] = given[i]
                records[i] = record
    finally:
        if own_client is not None:
            own_client.close()
    return records


def _batches(outputs, size):
    """The input indices in batches of about size, in input order.

    Files whose outputs share a name go to the batch of the first of them, so
    that they are written one after the other in input order and the last one
    wins, as in one lectavo-convert run, rather than whichever worker is last.
    """
    batches = []
    batch_of_output = {}
    for i, output in enumerate(outputs):
        if output in batch_of_output:
            batches[batch_of_output[output]].append(i)
            continue
        if not batches or len(batches[-1]) >= size:
            batches.append([])
        batch_of_output[output] = len(batches) - 1
        batches[-1].append(i)
    return batches
