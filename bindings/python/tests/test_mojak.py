# Tests of the Python module mojak: the very text of the built mojak-text for each length kind,
# composers that share nothing, and the errors a dictionary or an argument raises.
# Run by ctest with MOJAK_TEXT, MOJAK_DICTIONARY and PYTHONPATH set.
import os
import subprocess
import tempfile
import threading
import time
import unittest
from concurrent.futures import ThreadPoolExecutor

import mojak

MOJAK_TEXT = os.environ["MOJAK_TEXT"]
SHIPPED = os.environ["MOJAK_DICTIONARY"]


def mojak_text(*arguments):
    return subprocess.run(
        [MOJAK_TEXT, "-i", SHIPPED, *arguments], check=True, stdout=subprocess.PIPE
    ).stdout.decode("utf-8")


def shift_jis_lines(*lines):
    return "".join(line + "\n" for line in lines).encode("cp932")


# One phrase in each section, and settings that leave a single sentence to compose: one clause,
# which has its subject as a sentence's first clause always does, no adverbial, always the
# transitive predicate, no sentence-end phrase, no phrase kept out after use. Each sentence is
# therefore 猫は窓を閉める。
ONE_SENTENCE = shift_jis_lines(
    *("/SC100", "/SH100", "/JT100", "/MN1", "/MX1", "/BM0", "/RC0", "/SN2"),
    *("猫", "@", "は", "@", "ゆっくりと", "@", "窓を閉める", "@"),
    *("を探している", "@", "けれど、", "@", "らしい", "@"),
)


class SameTextAsMojakText(unittest.TestCase):
    def setUp(self):
        self.dictionary = mojak.Dictionary(SHIPPED)

    def test_compose_prints_what_mojak_text_prints(self):
        # Seeds below 65536 and above, up to the largest; lengths of one and of many units.
        cases = [
            ("paragraphs", "-p", 1, 42),
            ("paragraphs", "-p", 4, 0),
            ("sentences", "-S", 1, 7),
            ("sentences", "-S", 13, 65536 + 42),
            ("chars", "-c", 1, 42),
            ("chars", "-c", 200, 42),
            ("chars", "-c", 3000, 4294967295),
        ]
        for unit, option, count, seed in cases:
            with self.subTest(unit=unit, count=count, seed=seed):
                printed = mojak_text("--seed", str(seed), option, str(count))
                self.assertTrue(printed.endswith("\n"))
                text = mojak.compose(self.dictionary, seed=seed, **{unit: count})
                self.assertEqual(text, printed[:-1])

    def test_without_a_length_one_paragraph(self):
        self.assertEqual(mojak.compose(self.dictionary, seed=5), mojak_text("--seed", "5")[:-1])

    def test_a_composer_goes_on_with_the_same_text(self):
        composer = mojak.Composer(self.dictionary, seed=9)
        paragraphs = [composer.paragraph() for _ in range(3)]
        self.assertEqual("\n\n".join(paragraphs), mojak_text("--seed", "9", "-p", "3")[:-1])

        size = self.dictionary.sentences_per_paragraph
        composer = mojak.Composer(self.dictionary, seed=9)
        sentences = [composer.sentence() for _ in range(size + 1)]
        expected = "".join(sentences[:size]) + "\n\n" + sentences[size]
        self.assertEqual(expected, mojak_text("--seed", "9", "-S", str(size + 1))[:-1])

    def test_without_a_seed_the_clock_seed_of_mojak_text(self):
        # Both start from the clock: within one second they give the same text.
        for _ in range(5):
            before = int(time.time())
            printed = mojak_text("-S", "3")
            text = mojak.compose(self.dictionary, sentences=3)
            composer = mojak.Composer(self.dictionary)
            sentences = "".join(composer.sentence() for _ in range(3))
            if int(time.time()) == before:
                break
        else:
            self.skipTest("the clock's second changed during every try")
        self.assertEqual(text, printed[:-1])
        self.assertEqual(sentences, text.replace("\n", ""))

    def test_the_utf8_twin_of_a_dictionary_composes_the_same(self):
        with open(SHIPPED, "rb") as f:
            shift_jis = f.read()
        utf8 = b"\xef\xbb\xbf" + shift_jis.decode("cp932").encode("utf-8")
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "utf8.mj1")
            with open(path, "wb") as f:
                f.write(utf8)
            twins = [mojak.Dictionary(path), mojak.Dictionary.from_bytes(utf8, "utf8.mj1")]
            for twin in twins:
                for unit, count in [("paragraphs", 3), ("chars", 500)]:
                    with self.subTest(twin=twin.name, unit=unit):
                        self.assertEqual(
                            mojak.compose(twin, seed=77, **{unit: count}),
                            mojak.compose(self.dictionary, seed=77, **{unit: count}),
                        )


class Composing(unittest.TestCase):
    def test_a_dictionary_from_bytes(self):
        dictionary = mojak.Dictionary.from_bytes(ONE_SENTENCE, "one.mj1")
        self.assertEqual(dictionary.name, "one.mj1")
        self.assertEqual(dictionary.phrase_count, 7)
        self.assertEqual(dictionary.sentences_per_paragraph, 2)
        self.assertEqual(mojak.Composer(dictionary, seed=1).sentence(), "猫は窓を閉める。")
        self.assertEqual(
            mojak.compose(dictionary, seed=1, paragraphs=2),
            "猫は窓を閉める。猫は窓を閉める。\n\n猫は窓を閉める。猫は窓を閉める。",
        )
        # Four characters: three of the text, then the full stop.
        self.assertEqual(mojak.compose(dictionary, seed=1, chars=4), "猫は窓。")

    def test_ignored_settings_are_listed(self):
        data = shift_jis_lines("/XY3", "' a comment", "-ab") + ONE_SENTENCE
        dictionary = mojak.Dictionary.from_bytes(bytearray(data), "w.mj1")
        self.assertEqual(
            dictionary.warnings,
            (
                mojak.IgnoredSetting("w.mj1", 1, "/XY3"),
                mojak.IgnoredSetting("w.mj1", 3, "-ab"),
            ),
        )

    def test_two_composers_side_by_side(self):
        dictionary = mojak.Dictionary(SHIPPED)
        alone = {}
        for seed in (1, 2):
            composer = mojak.Composer(dictionary, seed)
            alone[seed] = [composer.sentence() for _ in range(20)]
        first, second = mojak.Composer(dictionary, 1), mojak.Composer(dictionary, 2)
        together = {1: [], 2: []}
        for _ in range(20):
            together[1].append(first.sentence())
            mojak.compose(dictionary, seed=3, chars=50)  # a whole text in between changes nothing
            together[2].append(second.sentence())
        self.assertEqual(together, alone)

    def test_texts_composed_in_threads_at_once(self):
        # compose lets other threads run while it works, all of them on one dictionary.
        dictionary = mojak.Dictionary(SHIPPED)
        seeds = range(8)
        one_by_one = [mojak.compose(dictionary, seed=s, chars=20000) for s in seeds]
        with ThreadPoolExecutor(max_workers=4) as pool:
            texts = pool.map(lambda s: mojak.compose(dictionary, seed=s, chars=20000), seeds)
            at_once = list(texts)
        self.assertEqual(at_once, one_by_one)


class Errors(unittest.TestCase):
    def test_a_dictionary_that_cannot_be_read(self):
        with tempfile.TemporaryDirectory() as folder:
            missing = os.path.join(folder, "missing.mj1")
            too_many = os.path.join(folder, "large.mj1")
            with open(too_many, "wb") as f:
                f.write(b"a\n" * 2500)
            cases = [
                (lambda: mojak.Dictionary(missing), missing, None),
                (lambda: mojak.Dictionary(too_many), too_many, 2500),
                (lambda: mojak.Dictionary.from_bytes(b"a\n@\n", "x.mj1"), "x.mj1", None),
                (lambda: mojak.Dictionary.from_bytes(b"a\n\0\n", "x.mj1"), "x.mj1", 2),
            ]
            for load, file, line in cases:
                with self.subTest(file=file, line=line):
                    with self.assertRaises(mojak.DictionaryError) as raised:
                        load()
                    error = raised.exception
                    self.assertIsInstance(error, ValueError)
                    self.assertEqual((error.file, error.line), (file, line))
                    where = file + ":" if line is None else "%s:%d:" % (file, line)
                    self.assertTrue(str(error).startswith(where + " "), str(error))

    def test_an_endless_file_is_refused(self):
        # A pipe of comment lines that never ends, and a UTF-16 file.
        with tempfile.TemporaryDirectory() as folder:
            endless = os.path.join(folder, "endless.mj1")
            os.mkfifo(endless)

            def write_for_ever():
                try:
                    with open(endless, "wb") as f:
                        while True:
                            f.write(b"' a comment\n" * 65536)
                except BrokenPipeError:
                    pass  # the reader has stopped

            writer = threading.Thread(target=write_for_ever)
            writer.start()
            with self.assertRaises(mojak.DictionaryError) as raised:
                mojak.Dictionary(endless)
            writer.join()
            self.assertEqual(
                str(raised.exception),
                endless + ": more than 64 MiB before the seventh section end: no dictionary is "
                "so long",
            )
            with self.assertRaises(mojak.DictionaryError) as raised:
                mojak.Dictionary.from_bytes("\ufeff@\n".encode("utf-16-le"), "u16.mj1")
            self.assertIn("UTF-16", str(raised.exception))

    def test_a_dictionary_of_marks_warns(self):
        dictionary = mojak.Dictionary.from_bytes(b"@\n" * 7, "m.mj1")
        message = (
            "every phrase that a sentence can hold is empty or missing: each sentence is only "
            "its marks"
        )
        self.assertEqual(dictionary.warnings, (mojak.IgnoredSetting("m.mj1", 0, message),))

    def test_a_file_name_in_any_encoding_comes_back_as_given(self):
        with tempfile.TemporaryDirectory() as folder:
            name = os.fsencode(folder) + b"/\xff.mj1"
            with self.assertRaises(mojak.DictionaryError) as raised:
                mojak.Dictionary(name)
            self.assertEqual(raised.exception.file, os.fsdecode(name))

    def test_bad_arguments(self):
        dictionary = mojak.Dictionary.from_bytes(ONE_SENTENCE)
        cases = [
            (lambda: mojak.Composer(dictionary, -1), ValueError),
            (lambda: mojak.Composer(dictionary, 2**32), ValueError),
            (lambda: mojak.Composer(dictionary, 1.0), TypeError),
            (lambda: mojak.Composer(dictionary, "1"), TypeError),
            (lambda: mojak.Composer(SHIPPED, 1), TypeError),
            (lambda: mojak.compose(dictionary, seed=1, chars=0), ValueError),
            (lambda: mojak.compose(dictionary, seed=1, sentences=-3), ValueError),
            (lambda: mojak.compose(dictionary, seed=1, paragraphs=2**64), ValueError),
            (lambda: mojak.compose(dictionary, seed=1, chars=2.5), TypeError),
            (lambda: mojak.compose(dictionary, seed=1, chars=5, sentences=1), ValueError),
            (lambda: mojak.Dictionary(42), TypeError),
            (lambda: mojak.Dictionary("a\0b"), ValueError),
            (lambda: mojak.Dictionary.from_bytes("text"), TypeError),
        ]
        for number, (call, kind) in enumerate(cases):
            with self.subTest(case=number):
                with self.assertRaises(kind) as raised:
                    call()
                self.assertNotIsInstance(raised.exception, mojak.DictionaryError)

    def test_a_dictionary_that_composes_no_characters(self):
        # Every section empty, no full stop, and one clause a sentence, so that no comma joins
        # two: each sentence is empty.
        empty = mojak.Dictionary.from_bytes(b'/KT""\n/MX1\n' + b"@\n" * 7)
        with self.assertRaises(ValueError):
            mojak.compose(empty, seed=1, chars=10)


if __name__ == "__main__":
    unittest.main()
