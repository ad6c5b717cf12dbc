"""Random Japanese sentences that look grammatical, composed from a phrase dictionary.

The same dictionary, seed and length give the very text that the program mojak-text prints::

    import mojak
    mojak.compose(seed=42, chars=200)        # mojak-text --seed 42 -c 200
    for paragraph in mojak.compose_iter(seed=42, chars=10**8):  # one paragraph at a time
        ...
    composer = mojak.Composer(mojak.Dictionary("polite"), seed=7)  # mojak-text -i polite
    composer.sentence(), composer.paragraph()
    mojak.wrap(composer.paragraph(), 40)                # mojak-text -w 40

A dictionary is a phrase file in Shift-JIS or UTF-8 (see mojak(1)); the text comes back as str,
or as Shift-JIS bytes with encoding="shift_jis". Nothing is shared between two composers, nor
between calls of compose. The library's errors are mojak.Error (a ValueError) with their code,
file and line; a dictionary that cannot be loaded raises its subclass DictionaryError.
"""

import enum
import operator
import os
from typing import NamedTuple, Tuple

from . import _mojak
from ._mojak import DictionaryError, Error

__all__ = [
    "CheckReport",
    "Composer",
    "Dictionary",
    "DictionaryError",
    "Error",
    "ErrorCode",
    "Finding",
    "IgnoredSetting",
    "ManuscriptLine",
    "ManuscriptSquare",
    "SheetCount",
    "check",
    "compose",
    "compose_iter",
    "count_sheets",
    "layout",
    "wrap",
]
__version__ = _mojak.version()

_SEED_LIMIT = 0xFFFFFFFF
_COUNT_LIMIT = 0xFFFFFFFFFFFFFFFF
_WIDTH_LIMIT = 0x7FFFFFFF


ErrorCode = enum.Enum(
    "ErrorCode", {name: int(code) for name, code in _mojak.ErrorCode.__members__.items()}
)
ErrorCode.__module__ = __name__
ErrorCode.__doc__ = "What went wrong, as Error.code tells it."


class IgnoredSetting(NamedTuple):
    """A setting line of a dictionary that could not be applied; loading went on without it.

    On line 0 it is something of the whole dictionary instead, and text says what."""

    file: str
    line: int
    text: str


class Finding(NamedTuple):
    """Something in a dictionary file that its writer should see: where, and what."""

    file: str
    line: int
    message: str


class CheckReport(NamedTuple):
    """What check() finds in a dictionary file, each tuple of Findings in the order of the lines.

    problems: what keeps the file from loading, or makes it compose other than it reads, and
    each phrase that holds a word to avoid.
    predicates: every predicate with the form it takes in a joined clause ("書く → 書き、").
    notes: what is worth knowing but composes as meant, such as a subject marker listed again
    in its section, which is drawn that much more often.
    """

    problems: Tuple[Finding, ...]
    predicates: Tuple[Finding, ...]
    notes: Tuple[Finding, ...]


def _file_name(path, kind="dictionary path"):
    if not isinstance(path, (str, bytes, os.PathLike)):
        raise TypeError(
            "%s must be str, bytes or os.PathLike, not %r" % (kind, type(path).__name__)
        )
    name = os.fsencode(path)
    # The library takes a C string, which would end at the NUL; open() refuses it the same way.
    if b"\0" in name:
        raise ValueError("embedded null byte")
    return name


def _dictionary_file(path):
    # As mojak-text -i takes a name; the library holds the rule.
    return _mojak.find(_file_name(path))


def _named(kind, name, names):
    # Encoding names are matched regardless of case, as mojak-text matches them.
    if not isinstance(name, str):
        raise TypeError("%s must be str, not %r" % (kind, type(name).__name__))
    found = names.get(name.lower()) if name.isascii() else None
    if found is None:
        raise ValueError(
            "%s must be one of %s, not %r" % (kind, ", ".join(sorted(names)), name)
        )
    return found


_ENCODINGS = {n.lower(): e for n, e in _mojak.ENCODING_NAMES.items()}
_DICTIONARY_ENCODINGS = {n.lower(): e for n, e in _mojak.DICTIONARY_ENCODING_NAMES.items()}


def _encoding(name):
    return _named("encoding", name, _ENCODINGS)


def _dictionary_encoding(name):
    return _named("dictionary_encoding", name, _DICTIONARY_ENCODINGS)


def _whole_number(name, value, low, high, none_allowed=False):
    try:
        number = operator.index(value)
    except TypeError:
        kinds = "an integer or None" if none_allowed else "an integer"
        raise TypeError("%s must be %s, not %r" % (name, kinds, type(value).__name__)) from None
    if not low <= number <= high:
        raise ValueError("%s must be from %d to %d, not %d" % (name, low, high, number))
    return number


def _seed(seed):
    # Without a seed the generator starts as mojak-text's does: from the clock.
    if seed is None:
        return _mojak.clock_seed()
    return _whole_number("seed", seed, 0, _SEED_LIMIT, none_allowed=True)


def _dictionary(dictionary):
    if dictionary is None:
        return Dictionary()
    if not isinstance(dictionary, Dictionary):
        raise TypeError(
            "dictionary must be a mojak.Dictionary or None, not %r" % type(dictionary).__name__
        )
    return dictionary


class Dictionary:
    """A loaded phrase dictionary; it never changes, and composers may share it.

    Dictionary(path) reads the dictionary that mojak-text -i path reads (str, bytes or
    os.PathLike): ".mj1" is added when the last part of path has no dot, and a name without a
    slash that is no file here is an installed dictionary (Dictionary("polite")). Dictionary()
    reads the dictionary installed with mojak. dictionary_encoding is how the file is read, as
    mojak-text --dictionary-encoding takes it: "auto" (UTF-8 when it begins with the byte-order
    mark, else Shift-JIS), "utf-8" or "shift_jis". A file that cannot be read or loaded raises
    DictionaryError, which names the file and the line.
    """

    __slots__ = ("_native", "_read")

    def __init__(self, path=None, *, dictionary_encoding="auto"):
        encoding = _dictionary_encoding(dictionary_encoding)
        file = _file_name(_mojak.installed_path()) if path is None else _dictionary_file(path)
        self._native = _mojak.load(file, encoding)

    def _with_readings(self):
        # MeCab reads the phrases once, when ruby is first asked of this dictionary.
        read = getattr(self, "_read", None)
        if read is None:
            read = self._read = _mojak.with_readings(self._native)
        return read

    @classmethod
    def from_bytes(cls, data, name="<bytes>", *, dictionary_encoding="auto"):
        """The dictionary held in data (bytes-like, the bytes of a file); name stands for the
        file in warnings and errors; dictionary_encoding as for Dictionary()."""
        try:
            raw = bytes(memoryview(data))
        except TypeError:
            raise TypeError(
                "data must be a bytes-like object, not %r" % type(data).__name__
            ) from None
        if not isinstance(name, str):
            raise TypeError("name must be str, not %r" % type(name).__name__)
        encoding = _dictionary_encoding(dictionary_encoding)
        dictionary = cls.__new__(cls)
        dictionary._native = _mojak.parse(raw, os.fsencode(name), encoding)
        return dictionary

    @property
    def name(self):
        """The file it was read from, as given."""
        return self._native.name

    @property
    def warnings(self):
        """The setting lines that were not applied, as IgnoredSetting tuples, in file order."""
        return tuple(IgnoredSetting(*w) for w in self._native.warnings)

    @property
    def phrase_count(self):
        """The phrases of all seven sections."""
        return self._native.phrase_count

    @property
    def sentences_per_paragraph(self):
        """How many sentences a paragraph holds, as the dictionary sets it."""
        return self._native.sentences_per_paragraph

    def __repr__(self):
        return "<mojak.Dictionary %r: %d phrases>" % (self.name, self.phrase_count)


class Composer:
    """A stream of sentences from one dictionary and one seed.

    Composer(dictionary, seed): dictionary is a Dictionary (None: the installed one); seed is an
    integer from 0 to 4294967295, or None to start from the clock's seconds as mojak-text does.
    A seed below 65536 gives the text that the console program mojak writes when its clock's low
    16 bits are that seed. Each composer keeps a state of its own.
    """

    __slots__ = ("_native", "_dictionary")

    def __init__(self, dictionary=None, seed=None):
        start = _seed(seed)
        self._dictionary = _dictionary(dictionary)
        self._native = _mojak.Composer(self._dictionary._native, start)

    @property
    def dictionary(self):
        """The Dictionary it composes from."""
        return self._dictionary

    def sentence(self, encoding="utf-8"):
        """The next sentence, ending with the dictionary's full stop; encoding as for compose."""
        return self._native.sentence(_encoding(encoding))

    def paragraph(self, encoding="utf-8"):
        """The next paragraph: as many sentences as the dictionary puts in one; encoding as for
        compose."""
        return self._native.paragraph(_encoding(encoding))


def _length(paragraphs, sentences, chars):
    given = [
        (unit, count)
        for unit, count in (("paragraphs", paragraphs), ("sentences", sentences), ("chars", chars))
        if count is not None
    ]
    if len(given) > 1:
        raise ValueError("paragraphs, sentences and chars exclude each other")
    unit, count = given[0] if given else ("paragraphs", 1)
    return unit, _whole_number(unit, count, 1, _COUNT_LIMIT)


_RUBY_FORMS = dict(_mojak.RUBY_FORM_NAMES)


def _ruby(dictionary, ruby, ruby_for):
    # The native dictionary to compose from (with readings for ruby), the form and the level.
    if ruby is not None and not isinstance(ruby, str):
        raise TypeError("ruby must be str or None, not %r" % type(ruby).__name__)
    if not isinstance(ruby_for, str):
        raise TypeError("ruby_for must be str, not %r" % type(ruby_for).__name__)
    form = _RUBY_FORMS["none"] if ruby is None else _RUBY_FORMS.get(ruby)
    if form is None:
        names = ", ".join(repr(n) for n in _RUBY_FORMS if n != "none")
        raise ValueError("ruby must be None or one of %s, not %r" % (names, ruby))
    _mojak.ruby_level(ruby_for)
    if ruby is None and ruby_for != "all":
        raise ValueError("ruby_for needs ruby")
    dictionary = _dictionary(dictionary)
    if form == _RUBY_FORMS["none"]:
        return dictionary._native, form, ruby_for
    return dictionary._with_readings(), form, ruby_for


def compose(
    dictionary=None,
    *,
    seed=None,
    paragraphs=None,
    sentences=None,
    chars=None,
    encoding="utf-8",
    ruby=None,
    ruby_for="all",
):
    """The whole text that mojak-text prints for the same choices, without its last line feed.

    dictionary: a Dictionary, or None for the installed one. seed: as for Composer. At most one
    length may be given: paragraphs=N, sentences=N (in paragraphs as long as the dictionary
    makes them; the last may be shorter) or chars=N (exactly N characters, cut so that the text
    ends with the full stop); without one, one paragraph. Paragraphs are separated by an empty
    line ("\\n\\n"). encoding, as mojak-text --encoding takes it: "utf-8" gives str, "shift_jis"
    gives the dictionary's own Shift-JIS bytes. Ctrl-C (KeyboardInterrupt) stops a long text;
    compose_iter gives one without holding it whole.

    ruby, as mojak-text --ruby=FORM: "html" (<ruby>漢字<rp>（</rp><rt>かんじ</rt><rp>）</rp></ruby>,
    the text's own & < > escaped), "aozora" (｜漢字《かんじ》) or "paren" (漢字（かんじ）) writes the
    reading of each word's kanji beside it, as MeCab reads the dictionary's phrases (once a
    dictionary, the first time it is asked for ruby); the text is the one without ruby, each
    word that takes it in the form, and lengths count the text, not the ruby. ruby_for, as
    --ruby-for: "all" (every word with a kanji), "joyo" (a kanji outside the Jōyō kanji) or
    "grade:N" (a kanji not taught by school grade N, 1 to 6). Without MeCab (the library
    libmecab2 and its dictionary mecab-ipadic-utf8), ruby raises Error with the code
    ErrorCode.not_available.
    """
    unit, count = _length(paragraphs, sentences, chars)
    native_encoding = _encoding(encoding)
    seed = _seed(seed)
    native, form, level = _ruby(dictionary, ruby, ruby_for)
    return _mojak.compose(native, unit, count, seed, native_encoding, form, level)


def compose_iter(
    dictionary=None,
    *,
    seed=None,
    paragraphs=None,
    sentences=None,
    chars=None,
    encoding="utf-8",
    ruby=None,
    ruby_for="all",
):
    """The paragraphs of the text that compose gives for the same choices, one at a time:

        "\\n\\n".join(compose_iter(...)) == compose(...)

    Each paragraph is composed when it is asked for, so that a text of any length takes the
    memory of one paragraph. close() on the iterator, or dropping it, stops composing. Ctrl-C
    (KeyboardInterrupt) stops between two paragraphs, even within list() or str.join.
    """
    unit, count = _length(paragraphs, sentences, chars)
    native_encoding = _encoding(encoding)
    seed = _seed(seed)
    native, form, level = _ruby(dictionary, ruby, ruby_for)
    return _mojak.compose_iter(native, unit, count, seed, native_encoding, form, level)


def wrap(paragraph, width, indent=False, hang=True):
    """The lines of paragraph, at most width full-width characters long (a character that is
    one byte in Shift-JIS counts half), broken by the Japanese rules for line breaks as
    mojak-text -w breaks them; indent puts an ideographic space in front. With hang (the
    default) 、。，． may hang one place past the width; hang=False (mojak-text --no-hang) makes
    each take the character before it to the next line instead, so that no line is wider than
    width.

    paragraph is str, or Shift-JIS bytes as compose gives them with encoding="shift_jis"; the
    lines come back as a list of the same type. Joined, they give back the paragraph (after the
    indent).
    """
    if not isinstance(paragraph, (str, bytes)):
        raise TypeError("paragraph must be str or bytes, not %r" % type(paragraph).__name__)
    width = _whole_number("width", width, 1, _WIDTH_LIMIT)
    for name, value in (("indent", indent), ("hang", hang)):
        if not isinstance(value, bool):
            raise TypeError("%s must be a bool, not %r" % (name, type(value).__name__))
    return _mojak.wrap(paragraph, width, indent, hang)


def check(path, *, dictionary_encoding="auto", avoid=()):
    """What a dictionary's writer should see to in the file at path, as mojak-text --check
    reports it: a CheckReport of problems, predicates and notes, each a Finding (file, line,
    message). path is taken as it is; a file that cannot be read raises DictionaryError
    (cannot_read).

    A phrase that holds a word of the word list installed with mojak (avoid.words, beside the
    dictionaries) is a problem; avoid adds the words of more lists, a sequence of paths as
    mojak-text --avoid takes them (one word a line in UTF-8, optionally a tab and its category;
    # begins a comment). A list that cannot be read raises Error (cannot_read).
    """
    encoding = _dictionary_encoding(dictionary_encoding)
    if isinstance(avoid, (str, bytes, os.PathLike)):
        raise TypeError("avoid must be a sequence of paths, not a single path")
    lists = tuple(_file_name(list_path, "a word list's path") for list_path in avoid)
    found = _mojak.check(_file_name(path), encoding, lists)
    return CheckReport(*(tuple(Finding(*f) for f in kind) for kind in found))


# --- Manuscript sheets ---------------------------------------------------------------------------


class ManuscriptSquare(NamedTuple):
    """A square of a manuscript line: the character it holds ("" for a mark in a square of its
    own, an ideographic space for a paragraph's indent), the marks set in its upper right as
    vertical writing places them (a mark hung at the line's end, 。」 sharing one square), and
    whether the body is half-width characters (two share a square), which vertical writing sets
    across the line."""

    body: str
    marks: str
    half_width: bool


class ManuscriptLine(NamedTuple):
    """A line of a manuscript sheet: its text (the squares' characters in order, the indent as
    an ideographic space) and its squares."""

    text: str
    squares: Tuple[ManuscriptSquare, ...]


class SheetCount(NamedTuple):
    """How long a text is on manuscript sheets, as mojak-text --count-sheets counts it."""

    characters: int  # the text's characters, without indents and line ends
    lines: int  # the manuscript lines it takes
    sheets: int  # lines / rows, rounded up
    squares_left: int  # the squares after its last character on its last sheet
    kanji: int  # its kanji characters

    @property
    def kanji_share(self):
        """The share of kanji among the characters, 0 to 1 (0 of no characters)."""
        return self.kanji / self.characters if self.characters else 0.0


def _sheet(text, columns, rows):
    if not isinstance(text, (str, bytes)):
        raise TypeError("text must be str or bytes, not %r" % type(text).__name__)
    # The library refuses a sheet that it cannot lay out (Error, invalid_argument).
    return (
        _whole_number("columns", columns, 0, _WIDTH_LIMIT),
        _whole_number("rows", rows, 0, _WIDTH_LIMIT),
    )


def layout(text, columns=20, rows=20):
    """The lines of text on manuscript sheets (原稿用紙) of columns squares a line and rows
    lines a sheet, as mojak-text --genko lays them out: a list of ManuscriptLines, one
    paragraph beginning each line with an empty square, a comma, full stop or closing bracket
    that would begin a line hung in the last square of the line before.

    text is str, or Shift-JIS bytes as compose gives them with encoding="shift_jis"; the lines
    and squares hold the same type. A sheet that the library cannot lay out (columns from 2,
    rows from 1, each up to 10000) raises Error (invalid_argument).
    """
    columns, rows = _sheet(text, columns, rows)
    return [
        ManuscriptLine(line, tuple(ManuscriptSquare(*square) for square in squares))
        for line, squares in _mojak.layout(text, columns, rows)
    ]


def count_sheets(text, columns=20, rows=20):
    """How long text is on manuscript sheets of columns x rows, as layout() would lay it out:
    a SheetCount. text is str, or Shift-JIS bytes."""
    columns, rows = _sheet(text, columns, rows)
    return SheetCount(*_mojak.count_sheets(text, columns, rows))
