"""Lectavo: the text of presentations, as lectavo-convert writes it.

Reads .pptx .ppsx .pptm .ppsm .potx .potm .ppt .pps .pot with Lectavo's own
presentation engine, through the same conversion run as the window and
lectavo-convert, so the bytes are the same.

    import lectavo
    lectavo.text("talk.pptx")             # the output as text: each frame's text, then CR LF
    lectavo.frames("talk.pptx")           # per slide, the texts of its text frames
    lectavo.convert("talk.pptx", "out")   # writes out/talk.txt and returns its path

Paths are str, bytes or os.PathLike; a bytes name that is not UTF-8 is used as
it is. The GIL is released while a presentation is read, so threads convert in
parallel. lectavo.dask spreads a batch over a Dask cluster.
"""

import os

from . import _core

__all__ = ["Error", "OpenError", "WriteError", "text", "frames", "convert", "convert_record"]


class Error(Exception):
    """A presentation could not be converted."""


class OpenError(Error):
    """The presentation could not be opened.

    path is the presentation's name and reason the engine's explanation (str,
    as os.fsdecode gives them); str(error) is the line lectavo-convert prints,
    "PATH: REASON", where a byte of a name that is not UTF-8 shows as \\xFF.
    """

    def __init__(self, path, reason, message=None):
        super().__init__(message if message is not None else "%s: %s" % (path, reason))
        self.path = path
        self.reason = reason


class WriteError(Error):
    """The output file could not be written.

    path is the output file's name (str); str(error) is the message
    lectavo-convert shows, "Failed to write the output file PATH: REASON".
    """

    def __init__(self, path, message):
        super().__init__(message)
        self.path = path


def _name(path):
    """The bytes of a file name given as str, bytes or os.PathLike."""
    name = os.fsencode(path)
    if b"\0" in name:
        raise ValueError("embedded null byte in the file name %r" % (path,))
    return name


def _folder_name(folder):
    """The bytes of an output folder's name; an empty one is refused, as lectavo-convert -o refuses it."""
    name = _name(folder)
    if not name:
        raise ValueError("the output folder cannot be an empty name")
    return name


def _raise_for(outcome, source):
    if outcome.failure == "open":
        raise OpenError(os.fsdecode(source), outcome.record["reason"], outcome.message)
    if outcome.failure == "write":
        raise WriteError(os.fsdecode(outcome.target), outcome.message)
    if outcome.failure:
        raise Error(outcome.message)


def text(path):
    """The text lectavo-convert writes for the presentation at path, decoded from UTF-8.

    Each text frame's text followed by CR LF, slide by slide; paragraphs inside
    a frame are separated by CR, soft line breaks are VT. Writes no file.
    Raises OpenError when the presentation cannot be opened.
    """
    name = _name(path)
    outcome = _core.run(name, None)
    _raise_for(outcome, name)
    return outcome.text


def frames(path):
    """Per slide of the presentation at path, the texts of its text frames.

    A list with one list per slide, in presentation order (hidden slides
    included); a slide without text frames gives an empty list. Joining every
    frame's text with CR LF after each gives text(path).
    Raises OpenError when the presentation cannot be opened.
    """
    name = _name(path)
    outcome = _core.run(name, None, frames=True)
    _raise_for(outcome, name)
    return outcome.frame_texts


def convert(path, folder):
    """Writes the text of the presentation at path into folder and returns the output's path.

    The output is named as lectavo-convert names it: the folder joined with the
    presentation's file name, its extension replaced by ".txt". Missing folders
    are created; an existing file is replaced at once (written beside it, then
    renamed over it), so it never holds a partial output, and the presentation
    itself is never replaced. An empty folder name raises ValueError.
    Raises OpenError when the presentation cannot be opened and WriteError when
    the output cannot be written.
    """
    name, folder_name = _name(path), _folder_name(folder)
    outcome = _core.run(name, folder_name)
    _raise_for(outcome, name)
    return os.fsdecode(outcome.output)


def convert_record(path, folder):
    """Converts like convert() but reports instead of raising: returns the report record.

    The record is a dict with the fields and values of a line of
    lectavo-convert --report, as json.loads reads it: path (str, as given),
    output (the output file's path, written or not), status ("converted" or
    "failed"), reason (None, or why it failed), slides, frames, bytes (the
    output's size) and ms (milliseconds taken). Names and reasons are str as
    os.fsdecode gives them, so a name that is not UTF-8 comes back whole.
    A path of the wrong type still raises TypeError, an empty folder ValueError.
    """
    name, folder_name = _name(path), _folder_name(folder)
    return _core.run(name, folder_name).record


def __getattr__(name):
    # lectavo.dask needs Dask; it is imported when first asked for.
    if name == "dask":
        import importlib

        return importlib.import_module(".dask", __name__)
    raise AttributeError("module %r has no attribute %r" % (__name__, name))
