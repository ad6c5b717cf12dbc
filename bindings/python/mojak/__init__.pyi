# Type stubs of the Python module mojak: random Japanese sentences from a phrase dictionary.
import os
from typing import NamedTuple, Optional, Union

__version__: str

_Path = Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]

class DictionaryError(ValueError):
    """A dictionary that cannot be read or loaded; str() names the file and the line."""

    file: Optional[str]
    line: Optional[int]

class IgnoredSetting(NamedTuple):
    """A setting line of a dictionary that could not be applied."""

    file: str
    line: int
    text: str

class Dictionary:
    """A loaded phrase dictionary; Dictionary() is the installed one."""

    def __init__(self, path: Optional[_Path] = ...) -> None: ...
    @classmethod
    def from_bytes(cls, data: Union[bytes, bytearray, memoryview], name: str = ...) -> Dictionary:
        """The dictionary held in the bytes of a file."""
    @property
    def name(self) -> str: ...
    @property
    def warnings(self) -> tuple[IgnoredSetting, ...]: ...
    @property
    def phrase_count(self) -> int: ...
    @property
    def sentences_per_paragraph(self) -> int: ...

class Composer:
    """A stream of sentences from one dictionary and one seed (0 to 4294967295; None: the clock)."""

    def __init__(
        self, dictionary: Optional[Dictionary] = ..., seed: Optional[int] = ...
    ) -> None: ...
    @property
    def dictionary(self) -> Dictionary: ...
    def sentence(self) -> str:
        """The next sentence."""
    def paragraph(self) -> str:
        """The next paragraph."""

def compose(
    dictionary: Optional[Dictionary] = ...,
    *,
    seed: Optional[int] = ...,
    paragraphs: Optional[int] = ...,
    sentences: Optional[int] = ...,
    chars: Optional[int] = ...,
) -> str:
    """The text that mojak-text prints for the same choices, without its last line feed."""
