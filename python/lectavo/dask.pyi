from typing import Iterable, Optional

import distributed

from . import Record, StrPath

def convert_all(
    paths: Iterable[StrPath],
    folder: StrPath,
    client: Optional[distributed.Client] = None,
    batch: int = 64,
) -> list[Record]: ...
