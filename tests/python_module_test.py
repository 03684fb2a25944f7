"""The Python package lectavo against lectavo-convert, over the corpus and at its edges.

Run by pytest with the built package on PYTHONPATH; LECTAVO_CONVERT names the
command-line converter and LECTAVO_CORPUS_DIR the corpus.
"""
import ast
import csv
import json
import os
import pathlib
import shutil
import subprocess
from concurrent.futures import ThreadPoolExecutor

import pytest

import lectavo

CONVERT = os.environ["LECTAVO_CONVERT"]
CORPUS = pathlib.Path(os.environ["LECTAVO_CORPUS_DIR"])

with open(CORPUS / "MANIFEST.tsv", newline="", encoding="utf-8") as manifest:
    ROWS = list(csv.DictReader(manifest, delimiter="\t"))
TEXT_ROWS = [r for r in ROWS if r["kind"] == "text"]
FAILING_ROWS = [r for r in ROWS if r["kind"] == "open-fails"]
BASIC = CORPUS / "files" / "basic-2007.pptx"


def cli(source, folder):
    """lectavo-convert -o folder source: (exit status, stderr, output bytes or None)."""
    done = subprocess.run([CONVERT, "-o", os.fsencode(folder), os.fsencode(source)],
                          capture_output=True, timeout=120)
    stem = os.path.splitext(os.path.basename(os.fsencode(source)))[0]
    output = os.path.join(os.fsencode(folder), stem + b".txt")
    data = None
    if os.path.exists(output):
        with open(output, "rb") as f:
            data = f.read()
    return done.returncode, done.stderr.decode("utf-8", "replace"), data


@pytest.fixture(scope="module")
def cli_outputs(tmp_path_factory):
    """What lectavo-convert gives for every corpus file, one run per file."""
    out = tmp_path_factory.mktemp("cli")
    return {row["file"]: cli(CORPUS / "files" / row["file"], out) for row in ROWS}


def corpus_ids(rows):
    return [r["file"] for r in rows]


@pytest.mark.parametrize("row", TEXT_ROWS, ids=corpus_ids(TEXT_ROWS))
def test_text_frames_and_convert_give_the_command_lines_bytes(row, cli_outputs, tmp_path):
    source = CORPUS / "files" / row["file"]
    status, _, expected = cli_outputs[row["file"]]
    assert status == 0 and expected is not None

    text = lectavo.text(source)
    assert text.encode("utf-8") == expected

    slides = lectavo.frames(source)
    assert "".join(frame + "\r\n" for slide in slides for frame in slide) == text

    written = lectavo.convert(source, tmp_path / "out")
    assert written == str(tmp_path / "out" / (source.stem + ".txt"))
    assert pathlib.Path(written).read_bytes() == expected
    assert os.listdir(tmp_path / "out") == [source.stem + ".txt"]

    record = lectavo.convert_record(source, tmp_path / "out")
    assert record == {"path": str(source), "output": written, "status": "converted", "reason": None,
                      "slides": len(slides), "frames": sum(len(s) for s in slides),
                      "bytes": len(expected), "ms": record["ms"]}
    assert record["ms"] >= 0


@pytest.mark.parametrize("row", FAILING_ROWS, ids=corpus_ids(FAILING_ROWS))
def test_a_presentation_that_does_not_open_raises_the_command_lines_reason(row, cli_outputs, tmp_path):
    source = CORPUS / "files" / row["file"]
    status, stderr, written = cli_outputs[row["file"]]
    assert status == 1 and written is None

    for read in (lectavo.text, lectavo.frames, lambda p: lectavo.convert(p, tmp_path)):
        with pytest.raises(lectavo.OpenError) as raised:
            read(source)
        assert str(raised.value) == stderr.splitlines()[0]
        assert raised.value.path == str(source)
        assert str(raised.value) == "%s: %s" % (source, raised.value.reason)
    assert os.listdir(tmp_path) == []

    record = lectavo.convert_record(source, tmp_path)
    assert record["status"] == "failed" and record["output"] == str(tmp_path / (source.stem + ".txt"))
    assert record["reason"] == raised.value.reason
    assert (record["slides"], record["frames"], record["bytes"]) == (0, 0, 0)


def test_records_are_the_lines_of_the_command_lines_report(tmp_path):
    sources = [str(CORPUS / "files" / row["file"]) for row in ROWS]
    missing = str(tmp_path / "missing.pptx")
    report = tmp_path / "report.jsonl"
    subprocess.run([CONVERT, "-k", "--report", str(report), "-o", str(tmp_path / "out"), *sources, missing],
                   capture_output=True, timeout=300)
    lines = [json.loads(line) for line in report.read_text(encoding="utf-8", errors="surrogateescape").splitlines()]
    records = [lectavo.convert_record(source, tmp_path / "out") for source in sources + [missing]]
    assert len(lines) == len(records)
    for line, record in zip(lines, records):
        assert {**record, "ms": 0} == {**line, "ms": 0}


@pytest.mark.parametrize("make_path", [str, pathlib.Path, os.fsencode, lambda p: pathlib.PurePath(p)],
                         ids=["str", "Path", "bytes", "PurePath"])
def test_every_kind_of_path_names_the_same_file(make_path, cli_outputs, tmp_path):
    expected = cli_outputs[BASIC.name][2]
    assert lectavo.text(make_path(str(BASIC))).encode("utf-8") == expected
    written = lectavo.convert(make_path(str(BASIC)), make_path(str(tmp_path)))
    assert isinstance(written, str)
    assert pathlib.Path(written).read_bytes() == expected


def test_a_name_that_is_not_utf8_is_used_byte_for_byte(cli_outputs, tmp_path):
    folder = os.fsencode(tmp_path) + b"/in-\xff\xfe"
    os.mkdir(folder)
    source = folder + b"/deck-\xe9\x80.pptx"
    shutil.copyfile(BASIC, source)
    expected = cli_outputs[BASIC.name][2]

    assert lectavo.text(source).encode("utf-8") == expected
    assert lectavo.text(os.fsdecode(source)).encode("utf-8") == expected
    written = lectavo.convert(source, folder)
    assert os.fsencode(written) == folder + b"/deck-\xe9\x80.txt"
    with open(written, "rb") as f:
        assert f.read() == expected
    assert lectavo.convert_record(source, folder)["path"] == os.fsdecode(source)

    missing = folder + b"/gone-\xff.pptx"
    status, stderr, _ = cli(missing, folder)
    with pytest.raises(lectavo.OpenError) as raised:
        lectavo.text(missing)
    assert status == 1 and str(raised.value) == stderr.splitlines()[0]
    assert "\\xFF" in str(raised.value) and os.fsencode(raised.value.path) == missing
    record = lectavo.convert_record(missing, folder)
    assert os.fsencode(record["reason"]) in os.fsencode(raised.value.reason)
    assert os.fsencode(record["output"]) == folder + b"/gone-\xff.txt"


def test_the_output_never_replaces_its_own_source(tmp_path):
    source = tmp_path / "deck.txt"
    source.write_bytes(BASIC.read_bytes())
    status, stderr, _ = cli(source, tmp_path)
    with pytest.raises(lectavo.WriteError) as raised:
        lectavo.convert(source, tmp_path)
    assert status == 1 and "Error: %s" % raised.value in stderr.splitlines()
    assert source.read_bytes() == BASIC.read_bytes()
    assert os.listdir(tmp_path) == ["deck.txt"]


def test_the_output_replaces_an_older_one_and_missing_folders_are_made(cli_outputs, tmp_path):
    folder = tmp_path / "a" / "b"
    old = folder / "basic-2007.txt"
    folder.mkdir(parents=True)
    old.write_bytes(b"an older output that is longer than anything\r\n" * 100)
    assert lectavo.convert(BASIC, folder) == str(old)
    assert old.read_bytes() == cli_outputs[BASIC.name][2]
    assert os.listdir(folder) == [old.name]

    deeper = tmp_path / "new" / "deeper"
    assert pathlib.Path(lectavo.convert(BASIC, deeper)).read_bytes() == cli_outputs[BASIC.name][2]


def test_a_folder_that_cannot_hold_the_output_raises_the_command_lines_message(tmp_path):
    blocker = tmp_path / "not-a-folder"
    blocker.write_bytes(b"a file where the output folder should be")
    status, stderr, _ = cli(BASIC, blocker)
    assert status == 1

    with pytest.raises(lectavo.WriteError) as raised:
        lectavo.convert(BASIC, blocker)
    assert "Error: %s" % raised.value in stderr.splitlines()
    assert raised.value.path == str(blocker / "basic-2007.txt")
    assert blocker.read_bytes() == b"a file where the output folder should be"

    record = lectavo.convert_record(BASIC, blocker)
    assert record["status"] == "failed" and record["output"] == raised.value.path
    assert record["reason"] == str(raised.value)


def test_an_empty_folder_name_is_refused_as_the_command_line_refuses_it(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    status, _, _ = cli(BASIC, "")
    assert status == 2
    for call in (lectavo.convert, lectavo.convert_record):
        with pytest.raises(ValueError):
            call(BASIC, "")
    assert os.listdir(tmp_path) == []


@pytest.mark.parametrize("source, error", [
    (None, TypeError),
    (42, TypeError),
    ("deck\0.pptx", ValueError),
    (b"deck\0.pptx", ValueError),
])
def test_a_name_that_cannot_be_a_file_name_is_refused_before_anything_is_read(source, error, tmp_path):
    for call in (lectavo.text, lectavo.frames, lambda p: lectavo.convert(p, tmp_path),
                 lambda p: lectavo.convert_record(p, tmp_path)):
        with pytest.raises(error):
            call(source)
    assert os.listdir(tmp_path) == []


def test_missing_and_unreadable_files_raise_open_errors(tmp_path):
    missing = tmp_path / "missing.pptx"
    status, stderr, _ = cli(missing, tmp_path)
    with pytest.raises(lectavo.OpenError) as raised:
        lectavo.text(missing)
    assert status == 1 and str(raised.value) == stderr.splitlines()[0]

    not_a_deck = tmp_path / "notes.pptx"
    not_a_deck.write_text("plain text, not a presentation")
    with pytest.raises(lectavo.OpenError):
        lectavo.text(not_a_deck)
    with pytest.raises(lectavo.OpenError):
        lectavo.text(tmp_path)
    assert issubclass(lectavo.OpenError, lectavo.Error) and issubclass(lectavo.WriteError, lectavo.Error)


def test_threads_reading_at_once_get_what_one_thread_gets():
    sources = [CORPUS / "files" / r["file"] for r in TEXT_ROWS] * 3

    def read(source):
        return lectavo.text(source), lectavo.frames(source)

    serial = [read(s) for s in sources]
    with ThreadPoolExecutor(max_workers=4) as pool:
        assert list(pool.map(read, sources)) == serial


def test_type_hints_name_what_the_package_exports():
    stub = pathlib.Path(lectavo.__file__).with_name("__init__.pyi")
    tree = ast.parse(stub.read_text())
    declared = {n.name for n in tree.body if isinstance(n, (ast.FunctionDef, ast.ClassDef))}
    assert set(lectavo.__all__) <= declared
    assert pathlib.Path(lectavo.__file__).with_name("py.typed").exists()
    for name in lectavo.__all__:
        assert getattr(lectavo, name).__doc__, name
