import os
from typing import TypedDict, Literal, Optional, Union

StrPath = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

class Error(Exception): ...

class OpenError(Error):
    path: str
    reason: str
    def __init__(self, path: str, reason: str, message: Optional[str] = None) -> None: ...

class WriteError(Error):
    path: str
    def __init__(self, path: str, message: str) -> None: ...

class Record(TypedDict):
    path: str
    output: str
    status: Literal["converted", "failed", "skipped"]
    reason: Optional[str]
    slides: int
    frames: int
    bytes: int
    ms: float

def text(path: StrPath) -> str: ...
def frames(path: StrPath) -> list[list[str]]: ...
def convert(path: StrPath, folder: StrPath) -> str: ...
def convert_record(path: StrPath, folder: StrPath) -> Record: ...
