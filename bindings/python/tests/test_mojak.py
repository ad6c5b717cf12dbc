# Tests of the Python module mojak: the very text of the built mojak-text for each length kind,
# encoding and dictionary name, composers that share nothing, paragraphs one at a time, Ctrl-C,
# wrapping and checking, and the errors a dictionary or an argument raises.
# Run by ctest with MOJAK_TEXT, MOJAK_DICTIONARY and PYTHONPATH set.
import contextlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from concurrent.futures import ThreadPoolExecutor

import mojak

MOJAK_TEXT = os.environ["MOJAK_TEXT"]
SHIPPED = os.environ["MOJAK_DICTIONARY"]


def mojak_text(*arguments):
    return mojak_text_bytes(*arguments).decode("utf-8")


def mojak_text_bytes(*arguments):
    return subprocess.run(
        [MOJAK_TEXT, "-i", SHIPPED, *arguments], check=True, stdout=subprocess.PIPE
    ).stdout


@contextlib.contextmanager
def working_folder(folder):
    before = os.getcwd()
    os.chdir(folder)
    try:
        yield
    finally:
        os.chdir(before)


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


    def test_encodings_by_the_names_mojak_text_takes(self):
        # Names in any case; Shift-JIS comes back as the bytes mojak-text writes.
        cases = [
            ("UTF-8", "chars", 300, str),
            ("utf8", "sentences", 4, str),
            ("Shift_JIS", "chars", 300, bytes),
            ("sjis", "paragraphs", 2, bytes),
            ("CP932", "sentences", 9, bytes),
        ]
        for name, unit, count, kind in cases:
            with self.subTest(encoding=name, unit=unit):
                option = {"paragraphs": "-p", "sentences": "-S", "chars": "-c"}[unit]
                printed = mojak_text_bytes("--seed", "8", "-e", name, option, str(count))
                text = mojak.compose(self.dictionary, seed=8, encoding=name, **{unit: count})
                self.assertIsInstance(text, kind)
                as_bytes = text.encode("utf-8") if kind is str else text
                self.assertEqual(as_bytes, printed[:-1])
        composer = mojak.Composer(self.dictionary, seed=8)
        self.assertEqual(
            composer.paragraph(encoding="shift_jis"),
            mojak_text_bytes("--seed", "8", "-e", "shift_jis")[:-1],
        )

    def test_paragraphs_one_at_a_time_make_the_whole_text(self):
        size = self.dictionary.sentences_per_paragraph
        # The last paragraph of a text of sentences or characters is cut short.
        cases = [
            ("paragraphs", 1),
            ("paragraphs", 7),
            ("sentences", 1),
            ("sentences", 3 * size + 2),
            ("chars", 1),
            ("chars", 5000),
            ("chars", 300000),  # several batches of paragraphs
        ]
        for encoding in ("utf-8", "shift_jis"):
            for unit, count in cases:
                with self.subTest(encoding=encoding, unit=unit, count=count):
                    choices = dict(seed=11, encoding=encoding, **{unit: count})
                    whole = mojak.compose(self.dictionary, **choices)
                    paragraphs = list(mojak.compose_iter(self.dictionary, **choices))
                    between = "\n\n" if encoding == "utf-8" else b"\n\n"
                    self.assertEqual(between.join(paragraphs), whole)
                    self.assertEqual(len(paragraphs), len(whole.split(between)))

    def test_paragraphs_are_composed_when_asked_for(self):
        # A text far too long to compose whole gives its first paragraphs at once.
        paragraphs = mojak.compose_iter(self.dictionary, seed=4, chars=10**18)
        first = [next(paragraphs) for _ in range(3)]
        self.assertEqual("\n\n".join(first), mojak.compose(self.dictionary, seed=4, paragraphs=3))
        paragraphs.close()
        self.assertEqual(list(paragraphs), [])
        # Dropped unread, and closed before the first paragraph.
        mojak.compose_iter(self.dictionary, seed=4, chars=10**18)
        unread = mojak.compose_iter(self.dictionary, seed=4, paragraphs=2)
        unread.close()
        self.assertEqual(list(unread), [])


class DictionaryNames(unittest.TestCase):
    # Each name opens what mojak-text -i NAME opens from the same folder: a name without a dot
    # gets ".mj1"; one without a slash that is no file here is an installed dictionary.
    def test_the_dictionary_mojak_text_opens(self):
        names = ["words", "words.mj1", "sub/words", "plain.txt", "polite", "nothing", "sub/polite"]
        with tempfile.TemporaryDirectory() as folder:
            os.mkdir(os.path.join(folder, "sub"))
            for name in ("words.mj1", "sub/words.mj1", "plain.txt"):
                shutil.copy(SHIPPED, os.path.join(folder, name))
            with open(os.path.join(folder, "plain.txt"), "ab") as f:
                f.write(b"/SN2\n")  # a text of its own, so that no other file stands in for it
            with working_folder(folder):
                for name in names:
                    with self.subTest(name=name):
                        printed = subprocess.run(
                            [MOJAK_TEXT, "-i", name, "--seed", "3", "-p", "2"],
                            stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE,
                        )
                        try:
                            text = mojak.compose(mojak.Dictionary(name), seed=3, paragraphs=2)
                        except mojak.DictionaryError as error:
                            self.assertEqual(printed.returncode, 1)
                            told = printed.stderr.decode()
                            self.assertEqual(told, "mojak-text: %s\n" % error)
                            self.assertIsNot(error.file, None)
                            continue
                        self.assertEqual(printed.returncode, 0, printed.stderr)
                        self.assertEqual(text, printed.stdout.decode()[:-1])

    def test_a_name_that_is_nowhere_is_named_as_given(self):
        with tempfile.TemporaryDirectory() as folder, working_folder(folder):
            with self.assertRaises(mojak.DictionaryError) as raised:
                mojak.Dictionary("no-such-dictionary")
            self.assertEqual(raised.exception.file, "no-such-dictionary.mj1")
            self.assertEqual(raised.exception.code, mojak.ErrorCode.cannot_read)

    def test_the_encoding_of_a_dictionary_file(self):
        text = ONE_SENTENCE.decode("cp932").encode("utf-8")
        marked = b"\xef\xbb\xbf" + text
        # A UTF-8 file without its mark is read as UTF-8 only when asked; with its mark, read as
        # Shift-JIS, the mark's bytes start the first line, which is then a phrase.
        cases = [
            (text, "utf-8", 7, "猫は窓を閉める。"),
            (text, "UTF8", 7, "猫は窓を閉める。"),
            (marked, "auto", 7, "猫は窓を閉める。"),
            (ONE_SENTENCE, "Shift_JIS", 7, "猫は窓を閉める。"),
            (marked, "shift_jis", 8, None),
        ]
        for data, encoding, phrases, sentence in cases:
            with self.subTest(encoding=encoding, marked=data is marked):
                dictionary = mojak.Dictionary.from_bytes(data, dictionary_encoding=encoding)
                self.assertEqual(dictionary.phrase_count, phrases)
                if sentence is not None:
                    self.assertEqual(mojak.Composer(dictionary, 1).sentence(), sentence)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "u.mj1")
            with open(path, "wb") as f:
                f.write(text)
            read = mojak.Dictionary(path, dictionary_encoding="utf-8")
            self.assertEqual(mojak.Composer(read, 1).sentence(), "猫は窓を閉める。")
            self.assertEqual(mojak.check(path, dictionary_encoding="utf-8").problems, ())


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


class WrapAndCheck(unittest.TestCase):
    def test_wrap(self):
        paragraph = "猫は窓を閉める。猫は窓を閉める。"
        # 。 may hang past the width; kept from hanging, it takes the character before it along.
        cases = [
            (5, False, True, ["猫は窓を閉", "める。猫は", "窓を閉める。"]),
            (5, False, False, ["猫は窓を閉", "める。猫は", "窓を閉め", "る。"]),
            (5, True, True, ["\u3000猫は窓を", "閉める。猫", "は窓を閉め", "る。"]),
            (7, False, True, ["猫は窓を閉める。", "猫は窓を閉める。"]),
            (7, False, False, ["猫は窓を閉め", "る。猫は窓を閉", "める。"]),
            (40, False, True, [paragraph]),
            (1, False, True, ["猫", "は", "窓", "を", "閉", "め", "る。"] * 2),
        ]
        for width, indent, hang, lines in cases:
            with self.subTest(width=width, indent=indent, hang=hang):
                self.assertEqual(mojak.wrap(paragraph, width, indent=indent, hang=hang), lines)
                shift_jis = [line.encode("cp932") for line in lines]
                self.assertEqual(
                    mojak.wrap(paragraph.encode("cp932"), width, indent, hang), shift_jis
                )
        self.assertEqual(mojak.wrap("", 5), [])

    def test_wrap_as_mojak_text_wraps(self):
        dictionary = mojak.Dictionary(SHIPPED)
        printed = mojak_text("--seed", "6", "-p", "3", "-w", "30", "--indent")
        paragraphs = mojak.compose(dictionary, seed=6, paragraphs=3).split("\n\n")
        wrapped = ["\n".join(mojak.wrap(p, 30, indent=True)) for p in paragraphs]
        self.assertEqual("\n\n".join(wrapped), printed[:-1])

    def test_wrap_as_mojak_text_wraps_without_hanging(self):
        dictionary = mojak.Dictionary(SHIPPED)
        printed = mojak_text("--seed", "6", "-p", "3", "-w", "17", "--no-hang")
        paragraphs = mojak.compose(dictionary, seed=6, paragraphs=3).split("\n\n")
        wrapped = ["\n".join(mojak.wrap(p, 17, hang=False)) for p in paragraphs]
        self.assertEqual("\n\n".join(wrapped), printed[:-1])

    def test_check_notes_and_words_to_avoid(self):
        # A subject marker listed twice is a note; a phrase with a word of a list is a problem,
        # of the list installed with mojak (its first word) and of the lists given.
        with open(os.path.join(os.path.dirname(SHIPPED), "avoid.words"), encoding="utf-8") as f:
            ours = next(line for line in f if line.strip() and not line.startswith("#"))
        word, _, category = ours.rstrip("\r\n").partition("\t")
        word, category = word.strip(), category.strip()
        data = shift_jis_lines(
            *("猫", "@", "は", "は", "@", "ゆっくりと", "@", "窓を閉める", "@"),
            *("を探している", "@", "けれど、", "@", word, "@"),
        )
        listed = " is on the list of words to keep out of filler"
        with tempfile.TemporaryDirectory() as folder:
            path, furniture, cats = (os.path.join(folder, n) for n in ("d.mj1", "f", "c"))
            for file, content in ((path, data), (furniture, "窓\t家具\n"), (cats, "# 猫\n猫\n")):
                with open(file, "wb") as f:
                    f.write(content if isinstance(content, bytes) else content.encode())
            ours_found = mojak.Finding(
                path, 14, word + listed + (" (%s)" % category if category else "")
            )
            note = "the same subject marker as line 3: listed again, it is drawn more often"
            self.assertEqual(mojak.check(path).problems, (ours_found,))
            report = mojak.check(path, avoid=[furniture, cats])
            self.assertEqual(
                report.problems,
                (
                    mojak.Finding(path, 1, "猫" + listed),
                    mojak.Finding(path, 8, "窓" + listed + " (家具)"),
                    ours_found,
                ),
            )
            self.assertEqual(report.notes, (mojak.Finding(path, 4, note),))
            printed = subprocess.run(
                [MOJAK_TEXT, "--check", "--avoid", furniture, "--avoid=" + cats, path],
                stdout=subprocess.PIPE,
            ).stdout.decode()
            told = sorted(report.problems + report.notes, key=lambda f: f.line)
            self.assertEqual(
                printed,
                "".join(
                    "%s:%d: %s%s\n" % (f.file, f.line, "note: " * (f in report.notes), f.message)
                    for f in told
                ),
            )
            missing = os.path.join(folder, "missing.words")
            with self.assertRaises(mojak.Error) as raised:
                mojak.check(path, avoid=[missing])
            self.assertEqual((raised.exception.code, raised.exception.file),
                             (mojak.ErrorCode.cannot_read, missing))

    def test_check(self):
        data = shift_jis_lines(
            *("/SC100", "/MX1", "猫", "猫", "@", "は", "@", "@", "窓を閉める", "@"),
            *("を探している", "@", "けれど、", "@", "らしい", "@"),
        )
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "c.mj1")
            with open(path, "wb") as f:
                f.write(data)
            report = mojak.check(path)
            self.assertEqual(
                report.problems,
                (
                    mojak.Finding(path, 4, "the same phrase as line 3"),
                    mojak.Finding(path, 8, "section 3 (adverbial phrases) holds no phrase"),
                ),
            )
            self.assertEqual(
                report.predicates,
                (
                    mojak.Finding(path, 9, "窓を閉める → 窓を閉め、"),
                    mojak.Finding(path, 11, "を探している → を探しており、"),
                ),
            )
            missing = os.path.join(folder, "missing.mj1")
            with self.assertRaises(mojak.DictionaryError) as raised:
                mojak.check(missing)
            self.assertEqual((raised.exception.code, raised.exception.file),
                             (mojak.ErrorCode.cannot_read, missing))


class Interrupting(unittest.TestCase):
    def test_ctrl_c_stops_a_long_text(self):
        # The child tells when it is about to compose a text that would never end; SIGINT must
        # end it with KeyboardInterrupt. Its memory is bounded, so that a compose that does not
        # stop fails with MemoryError rather than filling the machine. str.join takes the
        # paragraphs of compose_iter in a loop of C, which never returns to Python on its way.
        calls = [
            "mojak.compose(dictionary, seed=1, chars=10**15)",
            "''.join(mojak.compose_iter(dictionary, seed=1, chars=10**15))",
        ]
        for call in calls:
            with self.subTest(call=call):
                child = """if True:
                    import resource, sys, mojak
                    resource.setrlimit(resource.RLIMIT_AS, (3 << 30, 3 << 30))
                    dictionary = mojak.Dictionary(sys.argv[1])
                    print("composing", flush=True)
                    %s
                """ % call
                process = subprocess.Popen(
                    [sys.executable, "-c", child, SHIPPED],
                    stdout=subprocess.PIPE,
                    stderr=subprocess.PIPE,
                )
                try:
                    self.assertEqual(process.stdout.readline(), b"composing\n")
                    time.sleep(0.5)
                    process.send_signal(signal.SIGINT)
                    _, errors = process.communicate(timeout=120)
                finally:
                    process.kill()
                    process.wait()
                self.assertEqual(errors.decode().splitlines()[-1], "KeyboardInterrupt", errors)
                self.assertNotEqual(process.returncode, 0)


class Errors(unittest.TestCase):
    def test_a_dictionary_that_cannot_be_read(self):
        with tempfile.TemporaryDirectory() as folder:
            missing = os.path.join(folder, "missing.mj1")
            too_many = os.path.join(folder, "large.mj1")
            with open(too_many, "wb") as f:
                f.write(b"a\n" * 2500)
            code = mojak.ErrorCode
            bom = b"\xef\xbb\xbf"
            cases = [
                (lambda: mojak.Dictionary(missing), missing, None, code.cannot_read),
                (lambda: mojak.Dictionary(too_many), too_many, 2500, code.too_many_phrases),
                (lambda: mojak.Dictionary.from_bytes(b"a\n@\n", "x.mj1"), "x.mj1", None,
                 code.too_few_sections),
                (lambda: mojak.Dictionary.from_bytes(b"a\n\0\n", "x.mj1"), "x.mj1", 2,
                 code.too_few_sections),
                (lambda: mojak.Dictionary.from_bytes(bom + b"a\n\xff\n", "x.mj1"), "x.mj1", 2,
                 code.invalid_utf8),
                (lambda: mojak.Dictionary.from_bytes("😀\n".encode(), "x.mj1",
                                                     dictionary_encoding="utf-8"),
                 "x.mj1", 1, code.not_shift_jis),
            ]
            for load, file, line, kind in cases:
                with self.subTest(file=file, line=line, code=kind):
                    with self.assertRaises(mojak.DictionaryError) as raised:
                        load()
                    error = raised.exception
                    self.assertIsInstance(error, mojak.Error)
                    self.assertIsInstance(error, ValueError)
                    self.assertEqual((error.file, error.line, error.code), (file, line, kind))
                    where = file + ":" if line is None else "%s:%d:" % (file, line)
                    self.assertEqual(str(error), where + " " + error.message)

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
            (lambda: mojak.compose(dictionary, seed=1, encoding="latin-1"), ValueError),
            (lambda: mojak.compose(dictionary, seed=1, encoding="utf-16le"), ValueError),
            (lambda: mojak.compose_iter(dictionary, seed=1, encoding=b"utf-8"), TypeError),
            (lambda: mojak.compose_iter(dictionary, seed=1, chars=0), ValueError),
            (lambda: mojak.Composer(dictionary, 1).sentence(encoding="ascii"), ValueError),
            (lambda: mojak.Dictionary(SHIPPED, dictionary_encoding="utf-16"), ValueError),
            (lambda: mojak.Dictionary.from_bytes(b"", dictionary_encoding="automatic"),
             ValueError),
            (lambda: mojak.check(SHIPPED, dictionary_encoding=None), TypeError),
            (lambda: mojak.wrap("猫", 0), ValueError),
            (lambda: mojak.wrap("猫", 2**31), ValueError),
            (lambda: mojak.wrap("猫", "5"), TypeError),
            (lambda: mojak.wrap(["猫"], 5), TypeError),
            (lambda: mojak.wrap("猫", 5, indent=1), TypeError),
            (lambda: mojak.wrap("猫", 5, hang=None), TypeError),
            (lambda: mojak.check(SHIPPED, avoid=SHIPPED), TypeError),
            (lambda: mojak.check(SHIPPED, avoid=[3]), TypeError),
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
        calls = [
            lambda: mojak.compose(empty, seed=1, chars=10),
            lambda: next(mojak.compose_iter(empty, seed=1, chars=10)),
        ]
        for number, call in enumerate(calls):
            with self.subTest(call=number):
                with self.assertRaises(mojak.DictionaryError) as raised:
                    call()
                self.assertEqual(raised.exception.code, mojak.ErrorCode.empty_text)
                self.assertIsNone(raised.exception.file)


class ManuscriptSheets(unittest.TestCase):
    # Five squares a line: the indent and four characters, 。」 hung after う in the last square;
    # then え, the comma in a square of its own, and ab sharing one.
    TEXT = "「あいう。」え、ab"
    # 「あいう。」え、ab
    SHIFT_JIS = b"\x81\x75\x82\xa0\x82\xa2\x82\xa4\x81\x42\x81\x76\x82\xa6\x81\x41ab"
    SQUARES = [
        [
            ("\u3000", "", False),
            ("「", "", False),
            ("あ", "", False),
            ("い", "", False),
            ("う", "。」", False),
        ],
        [("え", "", False), ("", "、", False), ("ab", "", True)],
    ]

    def test_layout_of_a_hand_worked_case(self):
        lines = mojak.layout(self.TEXT, 5)
        squares = [[tuple(square) for square in line.squares] for line in lines]
        self.assertEqual(squares, self.SQUARES)
        self.assertEqual([line.text for line in lines], ["\u3000「あいう。」", "え、ab"])
        self.assertTrue(lines[1].squares[2].half_width)
        # Shift-JIS bytes in, the same layout in Shift-JIS bytes out.
        shift_jis = mojak.layout(self.SHIFT_JIS, 5)
        self.assertEqual(
            [line.text for line in shift_jis],
            # 　「あいう。」 and え、ab
            [b"\x81\x40\x81\x75\x82\xa0\x82\xa2\x82\xa4\x81\x42\x81\x76", b"\x82\xa6\x81\x41ab"],
        )
        self.assertEqual(shift_jis[1].squares[1], (b"", b"\x81\x41", False))  # 、
        self.assertEqual(mojak.layout(""), [])

    def test_count_of_a_hand_worked_case(self):
        # 10 characters in two lines; on sheets of one line, 2 sheets and 2 squares left after
        # ab. On the default 20 x 20 they take one line of 9 squares.
        for text in (self.TEXT, self.SHIFT_JIS):
            with self.subTest(text=text):
                self.assertEqual(mojak.count_sheets(text, 5, 1), (10, 2, 2, 2, 0))
                self.assertEqual(mojak.count_sheets(text), mojak.SheetCount(10, 1, 1, 391, 0))
        # Two kanji of five characters; nothing has no share.
        count = mojak.count_sheets("漢字はかな")
        self.assertEqual((count.characters, count.kanji), (5, 2))
        self.assertAlmostEqual(count.kanji_share, 0.4)
        self.assertEqual(mojak.count_sheets("").kanji_share, 0.0)

    def test_arguments_are_checked(self):
        type_errors = [
            lambda: mojak.layout(["あ"]),
            lambda: mojak.layout("あ", 5.0),
            lambda: mojak.count_sheets("あ", rows="5"),
        ]
        for number, call in enumerate(type_errors):
            with self.subTest(call=number):
                self.assertRaises(TypeError, call)
        refused = [
            lambda: mojak.layout("あ", 1),
            lambda: mojak.layout("あ", 20, 0),
            lambda: mojak.count_sheets("あ", 10001),
        ]
        for number, call in enumerate(refused):
            with self.subTest(call=number):
                with self.assertRaises(mojak.Error) as raised:
                    call()
                self.assertEqual(raised.exception.code, mojak.ErrorCode.invalid_argument)

    def test_as_mojak_text_lays_out_and_counts(self):
        dictionary = mojak.Dictionary(SHIPPED)
        for encoding in ("utf-8", "shift_jis"):
            with self.subTest(encoding=encoding):
                text = mojak.compose(dictionary, seed=4, paragraphs=3, encoding=encoding)
                printed = mojak_text_bytes(
                    "--seed", "4", "-p", "3", "-e", encoding, "--genko=12x5"
                )
                lines = mojak.layout(text, 12, 5)
                texts = [line.text.encode() if encoding == "utf-8" else line.text for line in lines]
                # A form feed before the first line of each sheet but the first.
                expected = b"".join(
                    (b"\f" if i > 0 and i % 5 == 0 else b"") + line + b"\n"
                    for i, line in enumerate(texts)
                )
                self.assertEqual(printed, expected)
                counted = subprocess.run(
                    [MOJAK_TEXT, "--count-sheets=12x5"],
                    input=text.encode() if encoding == "utf-8" else text,
                    check=True,
                    stdout=subprocess.PIPE,
                ).stdout.decode()
                count = mojak.count_sheets(text, 12, 5)
                self.assertEqual(count.lines, len(lines))
                self.assertTrue(
                    counted.startswith(
                        "characters: %d\nlines: %d\nsheets: %d\nsquares left: %d\nkanji: %d ("
                        % count
                    ),
                    counted,
                )



class Ruby(unittest.TestCase):
    """compose(ruby=...) against mojak-text --ruby; skipped where MeCab is missing."""

    @classmethod
    def setUpClass(cls):
        cls.dictionary = mojak.Dictionary(SHIPPED)
        try:
            mojak.compose(cls.dictionary, seed=1, sentences=1, ruby="aozora")
        except mojak.Error as error:
            if error.code != mojak.ErrorCode.not_available:
                raise
            raise unittest.SkipTest(str(error))

    def test_compose_writes_what_mojak_text_writes(self):
        for ruby, ruby_for, length in (
            ("aozora", "all", {"paragraphs": 3}),
            ("paren", "joyo", {"sentences": 5}),
            ("html", "grade:2", {"chars": 300}),
        ):
            with self.subTest(ruby=ruby, ruby_for=ruby_for, length=length):
                ((unit, count),) = length.items()
                options = ["--" + unit, str(count), "--ruby=" + ruby, "--ruby-for=" + ruby_for]
                printed = mojak_text("--seed", "11", *options)
                text = mojak.compose(
                    self.dictionary, seed=11, ruby=ruby, ruby_for=ruby_for, **length
                )
                self.assertEqual(text + "\n", printed)
                self.assertEqual(
                    "\n\n".join(
                        mojak.compose_iter(
                            self.dictionary, seed=11, ruby=ruby, ruby_for=ruby_for, **length
                        )
                    ),
                    text,
                )
                if ruby_for == "all":
                    self.assertNotEqual(text, mojak.compose(self.dictionary, seed=11, **length))
        # Shift-JIS bytes, the same text.
        self.assertEqual(
            mojak.compose(self.dictionary, seed=3, ruby="aozora", encoding="sjis"),
            mojak.compose(self.dictionary, seed=3, ruby="aozora").encode("cp932"),
        )

    def test_bad_arguments(self):
        for call, error in (
            (lambda: mojak.compose(ruby="ruby"), ValueError),
            (lambda: mojak.compose(ruby=1), TypeError),
            (lambda: mojak.compose(ruby="html", ruby_for=2), TypeError),
            (lambda: mojak.compose_iter(ruby="HTML"), ValueError),
            (lambda: mojak.compose(ruby_for="grade:2"), ValueError),
        ):
            with self.subTest(error=error):
                with self.assertRaises(error):
                    call()
        for level in ("grade:7", "grade:0", "grade", "jouyou", ""):
            with self.subTest(level=level):
                with self.assertRaises(mojak.Error) as raised:
                    mojak.compose(self.dictionary, ruby="paren", ruby_for=level)
                self.assertEqual(raised.exception.code, mojak.ErrorCode.invalid_argument)


if __name__ == "__main__":
    unittest.main()
