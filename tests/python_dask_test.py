"""lectavo.dask on a local cluster of two worker processes, against lectavo-convert.

Run by pytest with the built package on PYTHONPATH (the workers inherit it);
LECTAVO_CONVERT names the command-line converter and LECTAVO_CORPUS_DIR the corpus.
"""
import csv
import json
import os
import pathlib
import subprocess

import pytest

distributed = pytest.importorskip("distributed", reason="distributed is not importable")

import lectavo  # noqa: E402
import lectavo.dask  # noqa: E402

CONVERT = os.environ["LECTAVO_CONVERT"]
CORPUS = pathlib.Path(os.environ["LECTAVO_CORPUS_DIR"])

with open(CORPUS / "MANIFEST.tsv", newline="", encoding="utf-8") as manifest:
    ROWS = list(csv.DictReader(manifest, delimiter="\t"))


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=2, processes=True,
                                  dashboard_address=None) as cluster:
        with distributed.Client(cluster) as c:
            c.wait_for_workers(2)
            yield c


def test_the_corpus_through_two_workers_gives_the_command_lines_files(client, tmp_path, monkeypatch):
    cli_out = tmp_path / "cli"
    report = tmp_path / "report.jsonl"
    subprocess.run([CONVERT, "-k", "--report", str(report), "-o", str(cli_out)]
                   + [str(CORPUS / "files" / row["file"]) for row in ROWS], capture_output=True, timeout=300)
    lines = [json.loads(line) for line in report.read_text(encoding="utf-8").splitlines()]

    # Relative names, as a user in the corpus folder would give them; the workers get them absolute.
    monkeypatch.chdir(CORPUS / "files")
    names = [row["file"] for row in ROWS]
    with distributed.get_task_stream(client) as tasks:
        records = lectavo.dask.convert_all(names, tmp_path / "dask", client=client, batch=5)

    assert [r["path"] for r in records] == names
    assert len(lines) == len(records)
    for row, line, record in zip(ROWS, lines, records):
        assert record["status"] == ("failed" if row["kind"] == "open-fails" else "converted"), record
        output = pathlib.Path(record["output"])
        assert output.parent == tmp_path / "dask" and output.name == pathlib.Path(line["output"]).name
        unplaced = {"path": None, "output": None, "ms": 0}
        assert {**record, **unplaced} == {**line, **unplaced}
        if record["status"] == "converted":
            assert output.read_bytes() == (cli_out / output.name).read_bytes(), record
            assert record["bytes"] == output.stat().st_size
    assert sorted(os.listdir(tmp_path / "dask")) == sorted(os.listdir(cli_out))

    # Both workers took batches.
    assert len({task["worker"] for task in tasks.data}) == 2


def test_without_a_client_the_current_one_is_used(client, tmp_path):
    deck = CORPUS / "files" / "basic-2007.pptx"
    with client.as_current():
        records = lectavo.dask.convert_all([deck, os.fsencode(deck), tmp_path / "missing.pptx"], tmp_path)
    assert [r["status"] for r in records] == ["converted", "converted", "failed"]
    assert [r["path"] for r in records] == [str(deck), str(deck), str(tmp_path / "missing.pptx")]
    assert (tmp_path / "basic-2007.txt").read_bytes() == lectavo.text(deck).encode("utf-8")


def test_bad_arguments_are_refused_before_anything_is_sent(client, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    with pytest.raises(ValueError):
        lectavo.dask.convert_all([CORPUS / "files" / "basic-2007.pptx"], "", client=client)
    with pytest.raises(ValueError):
        lectavo.dask.convert_all([CORPUS / "files" / "basic-2007.pptx"], tmp_path, client=client, batch=0)
    with pytest.raises(TypeError):
        lectavo.dask.convert_all([None], tmp_path, client=client)
    assert lectavo.dask.convert_all([], tmp_path, client=client) == []
    assert os.listdir(tmp_path) == []


def test_files_with_one_output_name_leave_the_last_ones_text(client, tmp_path):
    decks = []
    for folder, source in (("a", "basic-2007.pptx"), ("b", "japanese-table.pptx"), ("c", "groups.pptx")):
        (tmp_path / folder).mkdir()
        decks.append(tmp_path / folder / "deck.pptx")
        decks[-1].write_bytes((CORPUS / "files" / source).read_bytes())
    others = [CORPUS / "files" / row["file"] for row in ROWS[:6]]
    records = lectavo.dask.convert_all(decks[:1] + others + decks[1:], tmp_path / "out", client=client, batch=1)
    assert all(r["status"] == "converted" for r in records)
    assert (tmp_path / "out" / "deck.txt").read_bytes() == lectavo.text(decks[-1]).encode("utf-8")
