#!/usr/bin/env python3
"""The Python package against lectavo-convert over 200 small decks.

Usage: python_bench.py LECTAVO_CONVERT LECTAVO_DECKWRITER [REPETITIONS]
(with the built package lectavo on PYTHONPATH)

1. lectavo.text over the decks, in this process, against one lectavo-convert run
   over the same decks: processor time (user + system), best of several runs, so
   that other work on a shared machine does not count. Target: within 1.2x.
   lectavo.convert (the same files written) is shown beside it.
2. lectavo.text on two threads against one: wall time (the GIL is released
   while a deck is read, so two threads should come close to twice as fast).
3. lectavo.dask.convert_all on a local cluster of two single-threaded worker
   processes against lectavo-convert -j 2 (against one lectavo-convert run when
   that has no -j): wall time, the cluster already started. Shown, not checked.
"""
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

import lectavo

LIMIT = 1.2
DECKS = 200


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def best(repetitions, measure):
    return min(measure() for _ in range(repetitions))


def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.sync()


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    convert, deckwriter = argv[1], argv[2]
    repetitions = max(1, int(argv[3])) if len(argv) > 3 else 7

    with tempfile.TemporaryDirectory(prefix="lectavo-python-bench-") as work:
        decks = []
        for i in range(DECKS):
            deck = os.path.join(work, "deck-%d.pptx" % i)
            subprocess.run([deckwriter, "--generate", "8", "4", deck], check=True, stdout=subprocess.DEVNULL)
            decks.append(deck)
        out = os.path.join(work, "out")

        def cli_run(extra=()):
            fresh(out)
            start = children_cpu()
            subprocess.run([convert, *extra, "-o", out, *decks], check=True, stdout=subprocess.DEVNULL)
            return children_cpu() - start

        def text_run():
            start = time.process_time()
            for deck in decks:
                lectavo.text(deck)
            return time.process_time() - start

        def convert_run():
            fresh(out)
            start = time.process_time()
            for deck in decks:
                lectavo.convert(deck, out)
            return time.process_time() - start

        cli = best(repetitions, cli_run)
        text = best(repetitions, text_run)
        written = best(repetitions, convert_run)
        ratio = text / cli
        print("200 small decks (8 slides x 4 shapes)")
        print("%-44s %7.1f ms processor" % ("lectavo-convert, one run", cli * 1e3))
        print("%-44s %7.1f ms processor  %.2fx the CLI (target %.1fx)"
              % ("lectavo.text, one call per deck", text * 1e3, ratio, LIMIT))
        print("%-44s %7.1f ms processor  %.2fx the CLI (not checked)"
              % ("lectavo.convert, one call per deck", written * 1e3, written / cli))

        def threads_run(n):
            def measure():
                start = time.perf_counter()
                with ThreadPoolExecutor(max_workers=n) as pool:
                    list(pool.map(lectavo.text, decks))
                return time.perf_counter() - start
            return measure

        one = best(repetitions, threads_run(1))
        two = best(repetitions, threads_run(2))
        print("%-44s %7.1f ms wall" % ("lectavo.text on 1 thread", one * 1e3))
        print("%-44s %7.1f ms wall       %.2fx as fast (not checked)"
              % ("lectavo.text on 2 threads", two * 1e3, one / two))

        dask_bench(convert, decks, out, repetitions)
    if ratio > LIMIT:
        print("lectavo.text took %.2fx the processor time of lectavo-convert (target %.1fx)" % (ratio, LIMIT))
        return 1
    return 0


def dask_bench(convert, decks, out, repetitions):
    try:
        import distributed
        import lectavo.dask
    except ImportError as e:
        print("lectavo.dask: not measured, %s" % e)
        return

    def wall(command):
        fresh(out)
        start = time.perf_counter()
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return time.perf_counter() - start, done.returncode

    parallel = [convert, "-j", "2", "-o", out, *decks]
    _, status = wall(parallel)
    if status == 0:
        cli_name, command = "lectavo-convert -j 2", parallel
    else:
        cli_name, command = "lectavo-convert (it has no -j), one run", [convert, "-o", out, *decks]
    cli = min(wall(command)[0] for _ in range(repetitions))

    started = time.perf_counter()
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, distributed.Client(cluster) as client:
        client.wait_for_workers(2)
        startup = time.perf_counter() - started

        def dask_run():
            fresh(out)
            start = time.perf_counter()
            records = lectavo.dask.convert_all(decks, out, client=client, batch=DECKS // 4)
            elapsed = time.perf_counter() - start
            if any(r["status"] != "converted" for r in records):
                raise SystemExit("lectavo.dask failed on a deck")
            return elapsed

        dask = best(repetitions, dask_run)
    print("%-44s %7.1f ms wall" % (cli_name, cli * 1e3))
    print("%-44s %7.1f ms wall       %.2fx the CLI (not checked; cluster start %.1f s)"
          % ("lectavo.dask, 2 local worker processes", dask * 1e3, dask / cli, startup))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
