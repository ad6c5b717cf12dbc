# Type stubs of the Python module mojak: random Japanese sentences from a phrase dictionary.
import enum
import os
from typing import (
    Iterator,
    List,
    Literal,
    NamedTuple,
    Optional,
    Sequence,
    Tuple,
    Union,
    overload,
)

__version__: str

_Path = Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]
# The names that give str; the others that compose takes ("shift_jis", "sjis", "cp932", ...,
# in any case) give Shift-JIS bytes.
_Utf8 = Literal["utf-8", "utf8", "UTF-8", "UTF8"]
_ShiftJis = Literal["shift_jis", "shift-jis", "sjis", "cp932", "Shift_JIS", "CP932"]
# The forms of ruby; ruby_for is "all", "joyo" or "grade:1" to "grade:6".
_RubyForm = Literal["html", "aozora", "paren", "none"]

class ErrorCode(enum.Enum):
    """What went wrong, as Error.code tells it."""

    cannot_read = ...
    too_few_sections = ...
    too_many_phrases = ...
    out_of_memory = ...
    invalid_argument = ...
    not_shift_jis = ...
    invalid_utf8 = ...
    unsupported_encoding = ...
    empty_text = ...
    too_large = ...
    moved_from = ...
    not_available = ...

class Error(ValueError):
    """An error of the library; str() names the file and the line where one is concerned."""

    code: ErrorCode
    message: str
    file: Optional[str]
    line: Optional[int]

class DictionaryError(Error):
    """A dictionary that cannot be read or loaded, or that composes no characters."""

class IgnoredSetting(NamedTuple):
    """A setting line of a dictionary that could not be applied."""

    file: str
    line: int
    text: str

class Finding(NamedTuple):
    """Something in a dictionary file that its writer should see."""

    file: str
    line: int
    message: str

class CheckReport(NamedTuple):
    """What check() finds in a dictionary file."""

    problems: Tuple[Finding, ...]
    predicates: Tuple[Finding, ...]
    notes: Tuple[Finding, ...]

class Dictionary:
    """A loaded phrase dictionary: a file, a name as mojak-text -i takes it ("polite"), or the
    installed one."""

    def __init__(self, path: Optional[_Path] = ..., *, dictionary_encoding: str = ...) -> None: ...
    @classmethod
    def from_bytes(
        cls,
        data: Union[bytes, bytearray, memoryview],
        name: str = ...,
        *,
        dictionary_encoding: str = ...,
    ) -> Dictionary:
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
    @overload
    def sentence(self, encoding: _Utf8 = ...) -> str: ...
    @overload
    def sentence(self, encoding: _ShiftJis) -> bytes: ...
    @overload
    def sentence(self, encoding: str) -> Union[str, bytes]: ...
    @overload
    def paragraph(self, encoding: _Utf8 = ...) -> str: ...
    @overload
    def paragraph(self, encoding: _ShiftJis) -> bytes: ...
    @overload
    def paragraph(self, encoding: str) -> Union[str, bytes]: ...

class _Paragraphs(Iterator[Union[str, bytes]]):
    def __next__(self) -> Union[str, bytes]: ...
    def close(self) -> None:
        """Stops composing: the paragraphs not yet taken are never composed."""

@overload
def compose(
    dictionary: Optional[Dictionary] = ...,
    *,
    seed: Optional[int] = ...,
    paragraphs: Optional[int] = ...,
    sentences: Optional[int] = ...,
    chars: Optional[int] = ...,
    encoding: _Utf8 = ...,
    ruby: Optional[_RubyForm] = ...,
    ruby_for: str = ...,
) -> str:
    """The text that mojak-text prints for the same choices, without its last line feed."""

@overload
def compose(
    dictionary: Optional[Dictionary] = ...,
    *,
    seed: Optional[int] = ...,
    paragraphs: Optional[int] = ...,
    sentences: Optional[int] = ...,
    chars: Optional[int] = ...,
    encoding: _ShiftJis,
    ruby: Optional[_RubyForm] = ...,
    ruby_for: str = ...,
) -> bytes: ...
@overload
def compose(
    dictionary: Optional[Dictionary] = ...,
    *,
    seed: Optional[int] = ...,
    paragraphs: Optional[int] = ...,
    sentences: Optional[int] = ...,
    chars: Optional[int] = ...,
    encoding: str,
    ruby: Optional[_RubyForm] = ...,
    ruby_for: str = ...,
) -> Union[str, bytes]: ...
def compose_iter(
    dictionary: Optional[Dictionary] = ...,
    *,
    seed: Optional[int] = ...,
    paragraphs: Optional[int] = ...,
    sentences: Optional[int] = ...,
    chars: Optional[int] = ...,
    encoding: str = ...,
    ruby: Optional[_RubyForm] = ...,
    ruby_for: str = ...,
) -> _Paragraphs:
    """The paragraphs of compose's text, each composed when it is asked for; str for UTF-8,
    bytes for Shift-JIS."""

@overload
def wrap(paragraph: str, width: int, indent: bool = ..., hang: bool = ...) -> List[str]:
    """The lines of paragraph, broken as mojak-text -w breaks them; hang=False as --no-hang."""

@overload
def wrap(paragraph: bytes, width: int, indent: bool = ..., hang: bool = ...) -> List[bytes]: ...
def check(
    path: _Path, *, dictionary_encoding: str = ..., avoid: Sequence[_Path] = ...
) -> CheckReport:
    """What a dictionary's writer should see to, as mojak-text --check reports it, with the
    installed word list and the lists of avoid."""

# Manuscript sheets.

class ManuscriptSquare(NamedTuple):
    """A square of a manuscript line: its character, its marks, whether it is half-width."""

    body: str
    marks: str
    half_width: bool

class ManuscriptLine(NamedTuple):
    """A line of a manuscript sheet: its text and its squares."""

    text: str
    squares: Tuple[ManuscriptSquare, ...]

class SheetCount(NamedTuple):
    """How long a text is on manuscript sheets."""

    characters: int
    lines: int
    sheets: int
    squares_left: int
    kanji: int
    @property
    def kanji_share(self) -> float: ...

def layout(text: Union[str, bytes], columns: int = ..., rows: int = ...) -> List[ManuscriptLine]:
    """The lines of text on manuscript sheets, as mojak-text --genko lays them out; for bytes
    (Shift-JIS) the lines' text, bodies and marks are bytes."""

def count_sheets(text: Union[str, bytes], columns: int = ..., rows: int = ...) -> SheetCount:
    """How long text is on manuscript sheets, as mojak-text --count-sheets counts it."""
