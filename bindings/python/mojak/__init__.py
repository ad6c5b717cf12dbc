"""Random Japanese sentences that look grammatical, composed from a phrase dictionary.

The same dictionary, seed and length give the very text that the program mojak-text prints::

    import mojak
    mojak.compose(seed=42, chars=200)        # mojak-text --seed 42 -c 200
    composer = mojak.Composer(mojak.Dictionary("words.mj1"), seed=7)
    composer.sentence(), composer.paragraph()

A dictionary is a Shift-JIS phrase file (see mojak(1)); the text comes back as str. Nothing is
shared between two composers, nor between calls of compose.
"""

import operator
import os
from typing import NamedTuple

from . import _mojak
from ._mojak import DictionaryError

__all__ = ["Composer", "Dictionary", "DictionaryError", "IgnoredSetting", "compose"]
__version__ = _mojak.version()

_SEED_LIMIT = 0xFFFFFFFF
_COUNT_LIMIT = 0xFFFFFFFFFFFFFFFF
_INSTALLED_NAME = _mojak.DEFAULT_DICTIONARY_NAME + _mojak.DICTIONARY_EXTENSION


class IgnoredSetting(NamedTuple):
    """A setting line of a dictionary that could not be applied; loading went on without it.

    On line 0 it is something of the whole dictionary instead, and text says what."""

    file: str
    line: int
    text: str


def _installed_path():
    # The dictionary installed with this package lies where the install put it, under whatever
    # prefix; the library's own place (beside the interpreter, then the configured folder) is
    # the fallback.
    here = os.path.dirname(os.path.abspath(__file__))
    beside = os.path.normpath(os.path.join(here, _mojak.DATA_FROM_PACKAGE, _INSTALLED_NAME))
    return beside if os.path.isfile(beside) else _mojak.installed_path()


def _file_name(path):
    if not isinstance(path, (str, bytes, os.PathLike)):
        raise TypeError(
            "dictionary path must be str, bytes or os.PathLike, not %r" % type(path).__name__
        )
    name = os.fsencode(path)
    # The library takes a C string, which would end at the NUL; open() refuses it the same way.
    if b"\0" in name:
        raise ValueError("embedded null byte")
    return name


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

    Dictionary(path) reads the dictionary file at path (str, bytes or os.PathLike; no ".mj1" is
    added); Dictionary() reads the dictionary installed with mojak. A file that cannot be read
    or loaded raises DictionaryError, which names the file and the line.
    """

    __slots__ = ("_native",)

    def __init__(self, path=None):
        if path is None:
            path = _installed_path()
        self._native = _mojak.load(_file_name(path))

    @classmethod
    def from_bytes(cls, data, name="<bytes>"):
        """The dictionary held in data (bytes-like, the bytes of a file); name stands for the
        file in warnings and errors."""
        try:
            raw = bytes(memoryview(data))
        except TypeError:
            raise TypeError(
                "data must be a bytes-like object, not %r" % type(data).__name__
            ) from None
        if not isinstance(name, str):
            raise TypeError("name must be str, not %r" % type(name).__name__)
        dictionary = cls.__new__(cls)
        dictionary._native = _mojak.parse(raw, os.fsencode(name))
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

    def sentence(self):
        """The next sentence, ending with the dictionary's full stop."""
        return self._native.sentence()

    def paragraph(self):
        """The next paragraph: as many sentences as the dictionary puts in one."""
        return self._native.paragraph()


def compose(dictionary=None, *, seed=None, paragraphs=None, sentences=None, chars=None):
    """The whole text that mojak-text prints for the same choices, without its last line feed.

    dictionary: a Dictionary, or None for the installed one. seed: as for Composer. At most one
    length may be given: paragraphs=N, sentences=N (in paragraphs as long as the dictionary
    makes them; the last may be shorter) or chars=N (exactly N characters, cut so that the text
    ends with the full stop); without one, one paragraph. Paragraphs are separated by an empty
    line ("\\n\\n").
    """
    given = [
        (unit, count)
        for unit, count in (("paragraphs", paragraphs), ("sentences", sentences), ("chars", chars))
        if count is not None
    ]
    if len(given) > 1:
        raise ValueError("paragraphs, sentences and chars exclude each other")
    unit, count = given[0] if given else ("paragraphs", 1)
    count = _whole_number(unit, count, 1, _COUNT_LIMIT)
    seed = _seed(seed)
    return _mojak.compose(_dictionary(dictionary)._native, unit, count, seed)
