// The C interface against the C++ API it wraps: the same texts, and each failure handed back as
// its code, file, line and message rather than thrown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fake_platform.h"
#include "mojak/mojak.h"
#include "mojak/mojak_c.h"

namespace mojak {
namespace {

// Drives the C calls and the C++ API with the same bytes, lengths and seeds, and compares what
// comes back byte for byte. A handle arrives through an out parameter and mostly goes straight
// into an Owned, so it is freed even when an ASSERT leaves the test early. One text handle is
// refilled by call after call, which is why its bytes are copied out before the next call. Failing
// calls are checked by their code, and where an error place is given, by the file, line and
// message read from it.
std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One deleter serves all the handle types: overload resolution on the pointer picks the matching
// free call. A new handle type needs its own overload here before Owned can hold it. unique_ptr
// does not call the deleter for a null pointer, so an Owned made from an unset place is harmless.
struct Free {
  void operator()(mojak_dictionary* d) const { mojak_dictionary_free(d); }
  void operator()(mojak_composer* c) const { mojak_composer_free(c); }
  void operator()(mojak_text* t) const { mojak_text_free(t); }
  void operator()(mojak_error* e) const { mojak_error_free(e); }
  void operator()(mojak_paragraphs* p) const { mojak_paragraphs_free(p); }
  void operator()(mojak_lines* l) const { mojak_lines_free(l); }
  void operator()(mojak_check* c) const { mojak_check_free(c); }
  void operator()(mojak_manuscript* m) const { mojak_manuscript_free(m); }
  void operator()(mojak_readings* r) const { mojak_readings_free(r); }
};
template <typename T>
using Owned = std::unique_ptr<T, Free>;

// Takes the size from the handle instead of looking for a NUL, because UTF-16 text has zero bytes
// inside it: "a" is 61 00. The result is a copy, so it stays as it is when the same handle is
// filled again.
std::string bytes_of(const mojak_text* text) {
  return std::string(mojak_text_data(text), mojak_text_size(text));
}

// Parses and hands over ownership. It uses EXPECT and not ASSERT, since ASSERT returns without a
// value and so compiles in void functions alone. After a failed parse the caller therefore still
// gets an Owned back, and a test that goes on to use the dictionary can assert on it first.
Owned<mojak_dictionary> parsed(const std::string& bytes, const char* name = "w.mj1") {
  mojak_dictionary* dictionary = nullptr;
  EXPECT_EQ(mojak_dictionary_parse(bytes.data(), bytes.size(), name, MOJAK_DICTIONARY_AUTOMATIC,
                                   &dictionary, nullptr),
            MOJAK_OK);
  return Owned<mojak_dictionary>(dictionary);
}

TEST(CInterface, FactsAreTheLibrarys) {
  EXPECT_EQ(mojak_version(), version());
  EXPECT_EQ(mojak_default_dictionary_name(), kDefaultDictionaryName);
  EXPECT_EQ(mojak_dictionary_extension(), kDictionaryExtension);
  // The seed is the low 16 bits of the time: 0x12345 loses its leading 1 and leaves 0x2345.
  EXPECT_EQ(mojak_seed_from_time(0x12345), 0x2345u);
  // The C seed is read between two C++ readings. It must equal the earlier one or, if the clock
  // moved on, the later one; comparing with a single reading would fail now and then.
  const std::uint32_t before = clock_seed();
  const std::uint32_t seed = mojak_clock_seed();
  EXPECT_TRUE(seed == before || seed == clock_seed());  // unless a second passed in between
  // The names list every value of each enumeration, and nothing beyond them.
  struct Names {
    // The name functions take a plain int, which lets one table hold them all and lets the loop
    // pass numbers that are in no enumeration.
    const char* (*name)(int);
    std::vector<std::string> names;
  } tables[] = {
      {mojak_unit_name, {"paragraphs", "sentences", "chars"}},
      {mojak_encoding_name, {"utf-8", "shift_jis", "utf-16le"}},
      {mojak_dictionary_encoding_name, {"automatic", "utf-8", "shift_jis"}},
      {mojak_code_name,
       {"ok", "cannot_read", "too_few_sections", "too_many_phrases", "out_of_memory",
        "invalid_argument", "not_shift_jis", "invalid_utf8", "unsupported_encoding", "empty_text",
        "too_large", "moved_from", "not_available"}},
  };
  for (const Names& table : tables) {
    // Together with the check after the loop this pins both ends of the enumeration. With three
    // units, -1 and 3 must give null while 0, 1 and 2 give names. A value added to an enumeration
    // makes the last check fail until its name is added to the table, in its numeric place.
    EXPECT_EQ(table.name(-1), nullptr);
    for (std::size_t i = 0; i < table.names.size(); ++i) {
      EXPECT_STREQ(table.name(static_cast<int>(i)), table.names[i].c_str());
    }
    EXPECT_EQ(table.name(static_cast<int>(table.names.size())), nullptr);
  }
  // The loop above works with bare numbers; these three tie the constants themselves to their
  // names.
  EXPECT_STREQ(mojak_unit_name(MOJAK_CHARS), "chars");
  EXPECT_STREQ(mojak_encoding_name(MOJAK_SHIFT_JIS), "shift_jis");
  EXPECT_STREQ(mojak_dictionary_encoding_name(MOJAK_DICTIONARY_UTF8), "utf-8");
}

TEST(CInterface, ComposesWhatTheLibraryComposes) {
  const std::string bytes = read_file(MOJAK_SHIPPED_DICTIONARY);
  const Owned<mojak_dictionary> dictionary = parsed(bytes);
  ASSERT_TRUE(dictionary);
  // The C++ dictionary is parsed from the very bytes the handle was made from, so a difference in
  // the texts below comes from the wrapper and not from the input.
  const Dictionary same = Dictionary::parse(bytes, {"w.mj1"});
  EXPECT_EQ(mojak_dictionary_phrase_count(dictionary.get()), same.phrase_count());
  EXPECT_EQ(mojak_dictionary_sentences_per_paragraph(dictionary.get()),
            same.sentences_per_paragraph());

  // The length is given twice, as the unit for the C call and as a Length for the C++ one, and the
  // two must name the same unit in each row. The seeds reach from 0 to 4294967295, the largest
  // 32-bit value, with 65536 as the first that needs more than 16 bits.
  struct Case {
    mojak_unit unit;
    Length length;
    std::uint32_t seed;
    mojak_encoding encoding;
  } cases[] = {
      {MOJAK_PARAGRAPHS, Length::paragraphs(3), 42, MOJAK_UTF8},
      {MOJAK_SENTENCES, Length::sentences(7), 65536, MOJAK_SHIFT_JIS},
      {MOJAK_CHARS, Length::chars(1000), 4294967295u, MOJAK_UTF8},
      {MOJAK_CHARS, Length::chars(1), 0, MOJAK_SHIFT_JIS},
      {MOJAK_CHARS, Length::chars(5000), 3, MOJAK_UTF16},
      {MOJAK_SENTENCES, Length::sentences(2), 3, MOJAK_UTF16},
  };
  const Owned<mojak_text> text(mojak_text_new());
  for (const Case& c : cases) {
    // Names the failing row by unit and count, such as "chars5000".
    SCOPED_TRACE(mojak_unit_name(c.unit) + std::to_string(c.length.count()));
    ASSERT_EQ(mojak_compose(dictionary.get(), c.unit, c.length.count(), c.seed, c.encoding,
                            text.get(), nullptr),
              MOJAK_OK);
    const std::string whole = bytes_of(text.get());
    // The cast carries the C encoding over by its number, so the two enumerations must keep the
    // same values in the same order. If one were reordered, the C++ side would compose in another
    // encoding and the comparison would fail.
    EXPECT_EQ(whole, compose(same, c.length, c.seed, static_cast<Encoding>(c.encoding)));

    // Paragraph by paragraph, the same text, its last paragraph cut as the whole one is.
    mojak_paragraphs* made = nullptr;
    ASSERT_EQ(mojak_paragraphs_new(dictionary.get(), c.unit, c.length.count(), c.seed, c.encoding,
                                   &made, nullptr),
              MOJAK_OK);
    const Owned<mojak_paragraphs> paragraphs(made);
    // A paragraph break is two newlines. In UTF-16LE that is four bytes with zeros among them, so
    // the length 4 is passed; without it the string would end at the first zero and hold a single
    // byte.
    const std::string between = c.encoding == MOJAK_UTF16 ? std::string("\n\0\n\0", 4) : "\n\n";
    std::string joined;
    // The break goes in front of each paragraph but the first, so the joined text has none at its
    // end, as the whole text has none. The ASSERT inside also keeps a reader that fails without
    // becoming done from looping for ever.
    for (int n = 0; !mojak_paragraphs_done(paragraphs.get()); ++n) {
      ASSERT_EQ(mojak_paragraphs_next(paragraphs.get(), text.get(), nullptr), MOJAK_OK);
      joined += (n > 0 ? between : "") + bytes_of(text.get());
    }
    EXPECT_EQ(joined, whole);
    // Asking again once the reader is done is not an error. The text handle still holds the last
    // paragraph at this point, so the empty result shows that the call clears it.
    EXPECT_EQ(mojak_paragraphs_next(paragraphs.get(), text.get(), nullptr), MOJAK_OK);
    EXPECT_EQ(bytes_of(text.get()), "") << "nothing after the last paragraph";
  }

  // A composer goes on where it stands, in either encoding, and outlives its dictionary handle.
  mojak_composer* made = nullptr;
  ASSERT_EQ(mojak_composer_new(dictionary.get(), 7, &made, nullptr), MOJAK_OK);
  const Owned<mojak_composer> composer(made);
  // A composer carries its state from call to call, so this one must be taken through the same
  // calls in the same order as the C one: a sentence, then a paragraph. The change of encoding
  // between the two calls must not disturb that state.
  Composer expected(same, 7);
  EXPECT_EQ(mojak_composer_sentence(composer.get(), MOJAK_UTF8, text.get(), nullptr), MOJAK_OK);
  EXPECT_EQ(bytes_of(text.get()), expected.sentence());
  EXPECT_EQ(mojak_composer_paragraph(composer.get(), MOJAK_SHIFT_JIS, text.get(), nullptr),
            MOJAK_OK);
  EXPECT_EQ(bytes_of(text.get()), expected.paragraph(Encoding::shift_jis));
  Owned<mojak_dictionary> gone = parsed(bytes);
  mojak_composer* alone = nullptr;
  ASSERT_EQ(mojak_composer_new(gone.get(), 8, &alone, nullptr), MOJAK_OK);
  // The dictionary handle is freed before the composer is first used. The paragraph can come out
  // right only if the composer keeps what it needs of the dictionary itself, whatever becomes of
  // the handle.
  gone.reset();
  EXPECT_EQ(mojak_composer_paragraph(alone, MOJAK_UTF8, text.get(), nullptr), MOJAK_OK);
  // Compared with a fresh composer of seed 8, not with the one above, which has already moved on
  // from seed 7.
  EXPECT_EQ(bytes_of(text.get()), Composer(same, 8).paragraph());
  mojak_composer_free(alone);
}

TEST(CInterface, FailuresComeBackAsCodeFileLineAndMessage) {
  const std::string shipped = read_file(MOJAK_SHIPPED_DICTIONARY);
  const std::string missing = ::testing::TempDir() + "/no-such-dictionary.mj1";
  struct Case {
    const char* name;
    std::function<mojak_code(mojak_error**)> call;
    mojak_code code;
    std::string file;
    int line;
    std::string message;
  } cases[] = {
      {"two sections closed",
       [](mojak_error** e) {
         mojak_dictionary* d = nullptr;
         return mojak_dictionary_parse("a\r\n@\r\nb\r\n@\r\n", 12, "w.mj1",
                                       MOJAK_DICTIONARY_AUTOMATIC, &d, e);
       },
       MOJAK_TOO_FEW_SECTIONS, "w.mj1", 0,
       "the dictionary ends with 2 of its seven sections closed by a line beginning with @"},
      {"a line that begins with NUL",
       [](mojak_error** e) {
         mojak_dictionary* d = nullptr;
         // The length must be given, since the NUL is part of the input. It stands at the start of
         // the second line, and here the error does name that line.
         return mojak_dictionary_parse("a\r\n\0\r\n", 6, "w.mj1", MOJAK_DICTIONARY_AUTOMATIC, &d,
                                       e);
       },
       MOJAK_TOO_FEW_SECTIONS, "w.mj1", 2,
       "a line beginning with a NUL byte ends the dictionary before its seventh section"},
      {"bytes that are not UTF-8 after the mark",
       [](mojak_error** e) {
         mojak_dictionary* d = nullptr;
         return mojak_dictionary_parse(
             "\xef\xbb\xbf"
             "a\r\n\xff\r\n",
             9, "u.mj1", MOJAK_DICTIONARY_AUTOMATIC, &d, e);
       },
       MOJAK_INVALID_UTF8, "u.mj1", 2, ""},
      {"a file that is not there",
       [&](mojak_error** e) {
         mojak_dictionary* d = nullptr;
         // The file in the error is the path as it was passed in, and the message is the system's
         // own text for a missing file.
         return mojak_dictionary_load(missing.c_str(), MOJAK_DICTIONARY_AUTOMATIC, &d, e);
       },
       MOJAK_CANNOT_READ, missing, 0, "No such file or directory"},
      {"a length of nothing",
       [&](mojak_error** e) {
         // Dictionary and text are real here, because a null one gives the same code; the message
         // is what tells the two failures apart. Both handles are freed when the call returns, so
         // the error has to hold its own message.
         const Owned<mojak_dictionary> d = parsed(shipped);
         const Owned<mojak_text> t(mojak_text_new());
         return mojak_compose(d.get(), MOJAK_CHARS, 0, 1, MOJAK_UTF8, t.get(), e);
       },
       MOJAK_INVALID_ARGUMENT, "", 0, "a text's length must be at least 1"},
      {"no dictionary",
       [](mojak_error** e) {
         mojak_composer* c = nullptr;
         // The place for the composer is given, so the missing dictionary is the single thing
         // wrong, though the message names both arguments.
         return mojak_composer_new(nullptr, 1, &c, e);
       },
       MOJAK_INVALID_ARGUMENT, "", 0, "mojak_composer_new takes a dictionary and a place"},
      {"paragraphs of no length",
       [&](mojak_error** e) {
         const Owned<mojak_dictionary> d = parsed(shipped);
         mojak_paragraphs* p = nullptr;
         // A length of zero is refused when the reader is made, with the same message that
         // mojak_compose gives, and not put off until the first paragraph is asked for.
         return mojak_paragraphs_new(d.get(), MOJAK_SENTENCES, 0, 1, MOJAK_UTF8, &p, e);
       },
       MOJAK_INVALID_ARGUMENT, "", 0, "a text's length must be at least 1"},
      {"characters from a dictionary that composes none",
       [](mojak_error** e) {
         // Every section empty, no full stop, one clause a sentence.
         const Owned<mojak_dictionary> d =
             parsed("/KT\"\"\r\n/MX1\r\n@\r\n@\r\n@\r\n@\r\n@\r\n@\r\n@\r\n");
         // Making the reader succeeds even though this dictionary can compose no characters; the
         // failure comes from the first call for a paragraph. The making gets no place for an
         // error, so that what lands in e is from the call under test.
         mojak_paragraphs* made = nullptr;
         EXPECT_EQ(mojak_paragraphs_new(d.get(), MOJAK_CHARS, 10, 1, MOJAK_UTF8, &made, nullptr),
                   MOJAK_OK);
         const Owned<mojak_paragraphs> p(made);
         const Owned<mojak_text> t(mojak_text_new());
         return mojak_paragraphs_next(p.get(), t.get(), e);
       },
       MOJAK_EMPTY_TEXT, "", 0, "the dictionary composes no characters"},
      {"a line no character wide",
       [](mojak_error** e) {
         mojak_lines* l = nullptr;
         return mojak_wrap("a", 1, 0, 0, MOJAK_UTF8, &l, e);
       },
       MOJAK_INVALID_ARGUMENT, "", 0, "the width of a line must be at least 1, not 0"},
      {"wrapping UTF-16",
       [](mojak_error** e) {
         mojak_lines* l = nullptr;
         // Two bytes, 61 00, are a whole UTF-16LE "a", and the width is valid too, which leaves
         // the encoding as the one thing to refuse.
         return mojak_wrap("a\0", 2, 4, 0, MOJAK_UTF16, &l, e);
       },
       MOJAK_UNSUPPORTED_ENCODING, "", 0, "only UTF-8 and Shift-JIS text can be wrapped"},
      {"checking a file that is not there",
       [&](mojak_error** e) {
         mojak_check* c = nullptr;
         // Checking reports a file it cannot read just as loading does: same code, same path, no
         // line.
         return mojak_check_dictionary(missing.c_str(), MOJAK_DICTIONARY_AUTOMATIC, &c, e);
       },
       MOJAK_CANNOT_READ, missing, 0, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mojak_error* made = nullptr;
    ASSERT_EQ(c.call(&made), c.code);
    // Ownership is taken before the checks on the error, so a failed one does not leak it. The
    // code is then checked from both sides, as returned by the call and as stored in the error.
    const Owned<mojak_error> error(made);
    ASSERT_TRUE(error);
    EXPECT_EQ(mojak_error_code(error.get()), c.code);
    EXPECT_EQ(mojak_error_file(error.get()), c.file);
    EXPECT_EQ(mojak_error_line(error.get()), c.line);
    // The bytes of a UTF-8 fault are named in a message of the reader's own.
    if (!c.message.empty()) {
      EXPECT_EQ(mojak_error_message(error.get()), c.message);
    }
    // Builds the place as it should stand before the message. With file and line it is "w.mj1:2: "
    // and the message, with a file alone "w.mj1: " and the message, and with neither just the
    // message, without a leading space.
    std::string where = c.file.empty() ? "" : c.file + ":";
    if (c.line > 0) where += std::to_string(c.line) + ":";
    EXPECT_EQ(mojak_error_text(error.get()),
              (where.empty() ? "" : where + " ") + mojak_error_message(error.get()));
    // Without a place for the error, only the code comes back.
    EXPECT_EQ(c.call(nullptr), c.code);
  }
}

TEST(CInterface, WrapsByTheRulesForLineBreaks) {
  // The width counts full-width characters, and the lines are expected in the paragraph's own
  // encoding. The indent is passed where mojak_wrap takes its flags: true becomes 1, the bit that
  // asks for an indent, and false becomes 0, no flags at all. In the half-width row a width of 2
  // has room for four letters, so "abcde" breaks after "abcd".
  struct Case {
    const char* name;
    std::string paragraph;
    int width;
    bool indent;
    mojak_encoding encoding;
    std::vector<std::string> lines;
  } cases[] = {
      {"two full-width characters a line",
       "\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86",
       2,
       false,
       MOJAK_UTF8,                                     // あいう
       {"\xe3\x81\x82\xe3\x81\x84", "\xe3\x81\x86"}},  // あい / う
      {"a full stop hangs past the width",
       "\xe3\x81\x82\xe3\x81\x84\xe3\x80\x82\xe3\x81\x86",
       2,
       false,
       MOJAK_UTF8,                                                 // あい。う
       {"\xe3\x81\x82\xe3\x81\x84\xe3\x80\x82", "\xe3\x81\x86"}},  // あい。 / う
      {"the indent is a character of the first line",
       "\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86",
       2,
       true,
       MOJAK_UTF8,                                                 // あいう
       {"\xe3\x80\x80\xe3\x81\x82", "\xe3\x81\x84\xe3\x81\x86"}},  // 　あ / いう
      {"Shift-JIS in and out",
       "\x82\xa0\x82\xa2\x82\xa4",
       2,
       false,
       MOJAK_SHIFT_JIS,                    // あいう
       {"\x82\xa0\x82\xa2", "\x82\xa4"}},  // あい / う
      {"a half-width character counts half", "abcde", 2, false, MOJAK_UTF8, {"abcd", "e"}},
      {"nothing to wrap", "", 4, false, MOJAK_UTF8, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mojak_lines* made = nullptr;
    // The text goes in as pointer and size. An empty paragraph is accepted and gives no lines, not
    // one empty line.
    ASSERT_EQ(mojak_wrap(c.paragraph.data(), c.paragraph.size(), c.width, c.indent, c.encoding,
                         &made, nullptr),
              MOJAK_OK);
    const Owned<mojak_lines> lines(made);
    std::vector<std::string> got;
    for (std::size_t i = 0; i < mojak_lines_count(lines.get()); ++i) {
      std::size_t size = 0;
      const char* line = mojak_lines_line(lines.get(), i, &size);
      got.emplace_back(line, size);
      // The size leaves out the NUL that follows each line, so a C caller may use either the size
      // or the terminator.
      EXPECT_EQ(line[size], '\0');
    }
    EXPECT_EQ(got, c.lines);
    // Starts at 1 so that the 0 below must have been written by the call. The index is the first
    // past the end, which for the empty paragraph is index 0.
    std::size_t size = 1;
    EXPECT_STREQ(mojak_lines_line(lines.get(), c.lines.size(), &size), "");
    EXPECT_EQ(size, 0u);
  }
}

TEST(CInterface, WrapsWithOrWithoutHanging) {
  const std::string paragraph = "\xe3\x81\x82\xe3\x81\x84\xe3\x80\x82\xe3\x81\x86";  // あい。う
  // Wraps the same four characters at width 2 with the given flags. Passing null for the size is
  // allowed, and the line is then read up to its NUL, which works for UTF-8 text without zero
  // bytes.
  const auto lines_of = [&](unsigned flags) {
    mojak_lines* made = nullptr;
    EXPECT_EQ(mojak_wrap(paragraph.data(), paragraph.size(), 2, flags, MOJAK_UTF8, &made, nullptr),
              MOJAK_OK);
    const Owned<mojak_lines> lines(made);
    std::vector<std::string> got;
    for (std::size_t i = 0; i < mojak_lines_count(lines.get()); ++i)
      got.emplace_back(mojak_lines_line(lines.get(), i, nullptr));
    return got;
  };
  // あい。 / う, and without hanging あ / い。 / う.
  EXPECT_EQ(lines_of(0),
            (std::vector<std::string>{"\xe3\x81\x82\xe3\x81\x84\xe3\x80\x82", "\xe3\x81\x86"}));
  // あい fills the line, and 。 may not begin the next one. When it may not hang either, い moves down
  // with it, so the first line is left one character short and three lines come out instead of
  // two.
  EXPECT_EQ(lines_of(MOJAK_WRAP_NO_HANG),
            (std::vector<std::string>{"\xe3\x81\x82", "\xe3\x81\x84\xe3\x80\x82", "\xe3\x81\x86"}));
  mojak_lines* none = nullptr;
  EXPECT_EQ(mojak_wrap(nullptr, 1, 2, 0, MOJAK_UTF8, &none, nullptr), MOJAK_INVALID_ARGUMENT);
  // Text, width, encoding and place are all valid here, so the refusal is for the flags: a bit the
  // call does not know is an error and is not ignored.
  EXPECT_EQ(mojak_wrap(paragraph.data(), paragraph.size(), 2, 4, MOJAK_UTF8, &none, nullptr),
            MOJAK_INVALID_ARGUMENT);
}

TEST(CInterface, ChecksAFileOrItsBytes) {
  // A setting given twice, and seven sections with no phrase in any.
  const std::string bytes = "/MX3\r\n/MX4\r\n@\r\n@\r\n@\r\n@\r\n@\r\n@\r\n@\r\n";
  const std::string path = ::testing::TempDir() + "/c-api-check.mj1";
  // The stream is a temporary, destroyed at the end of this statement. That closes the file and
  // writes out its bytes before the check opens it.
  std::ofstream(path, std::ios::binary) << bytes;
  mojak_check* made = nullptr;
  // The name may be null. The same place variable is used again for the file, which is fine
  // because of_bytes has taken the first handle by then.
  ASSERT_EQ(mojak_check_bytes(bytes.data(), bytes.size(), nullptr, MOJAK_DICTIONARY_AUTOMATIC,
                              &made, nullptr),
            MOJAK_OK);
  const Owned<mojak_check> of_bytes(made);
  ASSERT_EQ(mojak_check_dictionary(path.c_str(), MOJAK_DICTIONARY_AUTOMATIC, &made, nullptr),
            MOJAK_OK);
  const Owned<mojak_check> of_file(made);
  // The file goes before either report is read, so a report must hold its texts itself and not go
  // back to the file.
  std::remove(path.c_str());
  for (const mojak_check* check : {of_bytes.get(), of_file.get()}) {
    ASSERT_EQ(mojak_check_problem_count(check), 8u);
    EXPECT_EQ(mojak_check_predicate_count(check), 0u);
    const char* text = nullptr;
    std::size_t size = 0;
    EXPECT_EQ(mojak_check_problem(check, 0, &text, &size), 2);
    EXPECT_EQ(std::string(text, size), "MX set again (first at line 1): this line counts");
    EXPECT_EQ(mojak_check_problem(check, 7, &text, &size), 9);
    EXPECT_EQ(std::string(text, size), "section 7 (sentence-end phrases) holds no phrase");
    EXPECT_EQ(mojak_check_problem(check, 8, &text, &size), 0);
    EXPECT_EQ(std::string(text, size), "");
  }

  // Every predicate of the shipped dictionary with its joined form, as the library gives them.
  const std::string shipped = read_file(MOJAK_SHIPPED_DICTIONARY);
  ASSERT_EQ(mojak_check_bytes(shipped.data(), shipped.size(), "s.mj1", MOJAK_DICTIONARY_AUTOMATIC,
                              &made, nullptr),
            MOJAK_OK);
  const Owned<mojak_check> check(made);
  mojak::CheckOptions options;
  options.name = "s.mj1";
  const CheckReport report = check_dictionary_bytes(shipped, options);
  // Without this the loop below could pass by comparing nothing, if neither side found a
  // predicate.
  ASSERT_FALSE(report.predicates.empty());
  ASSERT_EQ(mojak_check_predicate_count(check.get()), report.predicates.size());
  EXPECT_EQ(mojak_check_problem_count(check.get()), 0u);
  for (std::size_t i = 0; i < report.predicates.size(); ++i) {
    const char* text = nullptr;
    std::size_t size = 0;
    EXPECT_EQ(mojak_check_predicate(check.get(), i, &text, &size), report.predicates[i].line);
    EXPECT_EQ(std::string(text, size), report.predicates[i].message);
  }

  // A subject marker listed again is a note.
  const std::string weighted =
      testing::dictionary_file({"猫", "@", "は", "は", "@", "そっと", "@", "書く", "@", "猫だ", "@",
                                "ので、", "@", "らしい", "@"});
  ASSERT_EQ(mojak_check_bytes(weighted.data(), weighted.size(), nullptr, MOJAK_DICTIONARY_AUTOMATIC,
                              &made, nullptr),
            MOJAK_OK);
  const Owned<mojak_check> noted(made);
  // Notes are kept apart from problems: a repeated marker leaves the problem count at 0 and raises
  // only the note count.
  EXPECT_EQ(mojak_check_problem_count(noted.get()), 0u);
  ASSERT_EQ(mojak_check_note_count(noted.get()), 1u);
  const char* text = nullptr;
  std::size_t size = 0;
  EXPECT_EQ(mojak_check_note(noted.get(), 0, &text, &size), 4);
  EXPECT_EQ(std::string(text, size),
            "the same subject marker as line 3: listed again, it is drawn more often");
  EXPECT_EQ(mojak_check_note(noted.get(), 1, &text, &size), 0);
}

TEST(CInterface, RefusesNullHandles) {
  const Owned<mojak_text> text(mojak_text_new());
  mojak_dictionary* dictionary = nullptr;
  mojak_composer* composer = nullptr;
  mojak_paragraphs* paragraphs = nullptr;
  mojak_lines* lines = nullptr;
  mojak_check* check = nullptr;
  mojak_manuscript* manuscript = nullptr;
  mojak_sheet_count count{};
  // Each call given a NULL where a handle or a place belongs.
  const std::function<mojak_code(mojak_error**)> calls[] = {
      [&](mojak_error** e) {
        return mojak_dictionary_parse("", 0, "w", MOJAK_DICTIONARY_AUTOMATIC, nullptr, e);
      },
      [&](mojak_error** e) { return mojak_composer_new(nullptr, 1, &composer, e); },
      [&](mojak_error** e) { return mojak_composer_sentence(nullptr, MOJAK_UTF8, text.get(), e); },
      [&](mojak_error** e) { return mojak_composer_paragraph(nullptr, MOJAK_UTF8, text.get(), e); },
      [&](mojak_error** e) {
        return mojak_compose(nullptr, MOJAK_CHARS, 1, 1, MOJAK_UTF8, text.get(), e);
      },
      [&](mojak_error** e) {
        return mojak_paragraphs_new(nullptr, MOJAK_CHARS, 1, 1, MOJAK_UTF8, &paragraphs, e);
      },
      [&](mojak_error** e) { return mojak_paragraphs_next(nullptr, text.get(), e); },
      [&](mojak_error** e) { return mojak_wrap(nullptr, 1, 4, 0, MOJAK_UTF8, &lines, e); },
      [&](mojak_error** e) { return mojak_wrap("a", 1, 4, 0, MOJAK_UTF8, nullptr, e); },
      [&](mojak_error** e) {
        return mojak_check_dictionary(nullptr, MOJAK_DICTIONARY_AUTOMATIC, &check, e);
      },
      [&](mojak_error** e) {
        // Null bytes come with a size of 1 here, as they do for the wrapping, manuscript and
        // counting calls: a null pointer that claims to have something to read.
        return mojak_check_bytes(nullptr, 1, "w", MOJAK_DICTIONARY_AUTOMATIC, &check, e);
      },
      [&](mojak_error** e) {
        return mojak_manuscript_new(nullptr, 1, 20, 20, MOJAK_UTF8, &manuscript, e);
      },
      [&](mojak_error** e) { return mojak_manuscript_new("a", 1, 20, 20, MOJAK_UTF8, nullptr, e); },
      [&](mojak_error** e) {
        return mojak_count_sheets(nullptr, 1, 20, 20, MOJAK_UTF8, &count, e);
      },
      [&](mojak_error** e) { return mojak_count_sheets("a", 1, 20, 20, MOJAK_UTF8, nullptr, e); },
      [&](mojak_error** e) {
        return mojak_compose_lines(nullptr, 1, 1, 20, MOJAK_UTF8, text.get(), e);
      },
  };
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    // The number counts from 0 in the order of the list above, so a failure can be traced to its
    // call.
    SCOPED_TRACE("call " + std::to_string(i));
    mojak_error* made = nullptr;
    EXPECT_EQ(calls[i](&made), MOJAK_INVALID_ARGUMENT);
    const Owned<mojak_error> error(made);
    // If a call left no error behind, this would still report it as a mismatch and not crash,
    // because the code of a null error is MOJAK_OK.
    EXPECT_EQ(mojak_error_code(error.get()), MOJAK_INVALID_ARGUMENT);
  }
  EXPECT_EQ(dictionary, nullptr);
  // These were passed as places to calls that refused for another argument. They must still be
  // null, so that a caller who frees them after a failure frees nothing.
  EXPECT_EQ(composer, nullptr);
  EXPECT_EQ(paragraphs, nullptr);
  EXPECT_EQ(lines, nullptr);
  EXPECT_EQ(check, nullptr);
  EXPECT_EQ(manuscript, nullptr);

  // What reads a handle gives nothing of a NULL one.
  const char* line = nullptr;
  // Starts at 1, so that the zero found after reading a warning from a null handle shows the size
  // was written and not just left alone.
  std::size_t size = 1;
  // No error reads as success, in line with a place that stays null when a call succeeds.
  EXPECT_EQ(mojak_error_code(nullptr), MOJAK_OK);
  EXPECT_STREQ(mojak_error_text(nullptr), "");
  EXPECT_STREQ(mojak_text_data(nullptr), "");
  EXPECT_EQ(mojak_text_size(nullptr), 0u);
  EXPECT_EQ(mojak_dictionary_phrase_count(nullptr), 0);
  EXPECT_EQ(mojak_dictionary_warning_count(nullptr), 0u);
  EXPECT_EQ(mojak_dictionary_warning(nullptr, 0, &line, &size), 0);
  EXPECT_EQ(size, 0u);
  // A null reader counts as done, so a loop that runs until the reader is done ends at once.
  EXPECT_EQ(mojak_paragraphs_done(nullptr), 1);
  EXPECT_EQ(mojak_lines_count(nullptr), 0u);
  EXPECT_STREQ(mojak_lines_line(nullptr, 0, nullptr), "");
  EXPECT_EQ(mojak_check_problem_count(nullptr), 0u);
  // The size may be left out while the text is still asked for; the text is then an empty string
  // and not null, so it can be printed or compared as it is.
  EXPECT_EQ(mojak_check_predicate(nullptr, 0, &line, nullptr), 0);
  EXPECT_STREQ(line, "");
  EXPECT_EQ(mojak_manuscript_line_count(nullptr), 0u);
  EXPECT_STREQ(mojak_manuscript_line(nullptr, 0, &size), "");
  EXPECT_EQ(mojak_manuscript_square_count(nullptr, 0), 0u);
  EXPECT_STREQ(mojak_manuscript_square_marks(nullptr, 0, 0, nullptr), "");
  EXPECT_EQ(mojak_manuscript_square_half_width(nullptr, 0, 0), 0);
}

TEST(CInterface, WarningsGiveTheirLineAndText) {
  std::string bytes = read_file(MOJAK_SHIPPED_DICTIONARY);
  bytes = "/xx1\r\n-mn-3\r\n" + bytes;
  const Owned<mojak_dictionary> dictionary = parsed(bytes);
  ASSERT_EQ(mojak_dictionary_warning_count(dictionary.get()), 2u);
  const char* text = nullptr;
  std::size_t size = 0;
  EXPECT_EQ(mojak_dictionary_warning(dictionary.get(), 0, &text, &size), 1);
  EXPECT_EQ(std::string(text, size), "/xx1");
  EXPECT_EQ(mojak_dictionary_warning(dictionary.get(), 1, &text, &size), 2);
  EXPECT_EQ(std::string(text, size), "-mn-3");
  // A warning of the whole dictionary is on line 0.
  const Owned<mojak_dictionary> marks = parsed("@\n@\n@\n@\n@\n@\n@\n");
  ASSERT_EQ(mojak_dictionary_warning_count(marks.get()), 1u);
  EXPECT_EQ(mojak_dictionary_warning(marks.get(), 0, &text, &size), 0);
  EXPECT_EQ(std::string(text, size),
            "every phrase that a sentence can hold is empty or missing: each sentence is only its "
            "marks");
}

// A manuscript's squares as "body|marks", "*" after a half-width body, a line a vector.
std::vector<std::vector<std::string>> squares_of(const mojak_manuscript* manuscript) {
  std::vector<std::vector<std::string>> lines;
  for (std::size_t i = 0; i < mojak_manuscript_line_count(manuscript); ++i) {
    // emplace_back returns a reference to the new line; it stays valid while the squares are
    // added, since the outer vector does not grow again until the next turn.
    std::vector<std::string>& line = lines.emplace_back();
    for (std::size_t j = 0; j < mojak_manuscript_square_count(manuscript, i); ++j) {
      std::size_t body = 0, marks = 0;
      const char* b = mojak_manuscript_square_body(manuscript, i, j, &body);
      const char* m = mojak_manuscript_square_marks(manuscript, i, j, &marks);
      // The sizes are used and not the terminators. Examples are "う|。」" for a character with marks
      // hung on it, "|、" for a mark in a square of its own, and "ab|*" for two half-width letters
      // sharing a square.
      line.push_back(std::string(b, body) + "|" + std::string(m, marks) +
                     (mojak_manuscript_square_half_width(manuscript, i, j) ? "*" : ""));
    }
  }
  return lines;
}

// Reads the lines' texts through the C calls and checks on the way that a NUL follows each one.
// texts_of gives the same list from the C++ layout, so the two can be compared directly.
std::vector<std::string> line_texts(const mojak_manuscript* manuscript) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < mojak_manuscript_line_count(manuscript); ++i) {
    std::size_t size = 0;
    const char* line = mojak_manuscript_line(manuscript, i, &size);
    EXPECT_EQ(line[size], '\0');
    texts.emplace_back(line, size);
  }
  return texts;
}

std::vector<std::string> texts_of(const std::vector<ManuscriptLine>& lines) {
  std::vector<std::string> texts;
  for (const ManuscriptLine& line : lines) texts.push_back(line.text);
  return texts;
}

// The C++ counterpart of the overload above. Both must write a square in the same form,
// "body|marks" with "*" for half width, because the tests compare their results as strings; a
// change to one has to be made in the other.
std::vector<std::vector<std::string>> squares_of(const std::vector<ManuscriptLine>& lines) {
  std::vector<std::vector<std::string>> squares;
  for (const ManuscriptLine& line : lines) {
    std::vector<std::string>& got = squares.emplace_back();
    for (const ManuscriptSquare& square : line.squares)
      got.push_back(square.body + "|" + square.marks + (square.half_width ? "*" : ""));
  }
  return squares;
}

TEST(CInterface, LaysTextOutOnManuscriptSheets) {
  // Five squares a line: the indent and four characters, 。」 hung after う in the last square;
  // then え, the comma in a square of its own, and ab sharing one.
  struct Case {
    const char* name;
    std::string text;
    mojak_encoding encoding;
    std::vector<std::vector<std::string>> squares;
  } cases[] = {
      {"UTF-8",
       "「あいう。」え、ab",
       MOJAK_UTF8,
       {{"　|", "「|", "あ|", "い|", "う|。」"}, {"え|", "|、", "ab|*"}}},
      {"Shift-JIS",
       "\x81\x75\x82\xa0\x82\xa2\x82\xa4\x81\x42\x81\x76\x82\xa6\x81\x41"
       "ab",  // 「あいう。」え、ab
       MOJAK_SHIFT_JIS,
       {{"\x81\x40|", "\x81\x75|", "\x82\xa0|", "\x82\xa2|",
         "\x82\xa4|\x81\x42\x81\x76"},         // 　 「 あ い う。」
        {"\x82\xa6|", "|\x81\x41", "ab|*"}}},  // え 、 ab
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mojak_manuscript* made = nullptr;
    // Five squares a line and twenty lines a sheet. The sheet's height does not change how the
    // lines break, and matters to the count further down.
    ASSERT_EQ(mojak_manuscript_new(c.text.data(), c.text.size(), 5, 20, c.encoding, &made, nullptr),
              MOJAK_OK);
    const Owned<mojak_manuscript> manuscript(made);
    EXPECT_EQ(squares_of(manuscript.get()), c.squares);
    std::vector<std::string> texts;
    for (const std::vector<std::string>& line : c.squares) {
      // The expected text of a line is made from its expected squares by taking the "|" and "*"
      // out again and joining the rest, indent included. This relies on the text holding neither
      // byte. In Shift-JIS 0x7C, the byte of "|", may be the second half of a character, so a new
      // case must avoid such characters; the ones used here have none.
      std::string joined;
      for (const std::string& square : line) {
        std::string bytes = square;
        bytes.erase(std::remove(bytes.begin(), bytes.end(), '|'), bytes.end());
        bytes.erase(std::remove(bytes.begin(), bytes.end(), '*'), bytes.end());
        joined += bytes;
      }
      texts.push_back(joined);
    }
    EXPECT_EQ(line_texts(manuscript.get()), texts);
    // Beyond the last line or square: nothing.
    std::size_t size = 1;
    // The lines are 0 and 1, so 2 is the first past the end. The second line has squares 0 to 2,
    // which makes square 3 the first past its end.
    EXPECT_STREQ(mojak_manuscript_line(manuscript.get(), 2, &size), "");
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(mojak_manuscript_square_count(manuscript.get(), 2), 0u);
    EXPECT_STREQ(mojak_manuscript_square_body(manuscript.get(), 1, 3, nullptr), "");

    // 10 characters in 2 lines: on sheets of one line, 2 sheets and 2 squares left after ab;
    // on 5 x 20, one sheet and 100 - 5 - 3 squares left.
    mojak_sheet_count count{};
    ASSERT_EQ(mojak_count_sheets(c.text.data(), c.text.size(), 5, 1, c.encoding, &count, nullptr),
              MOJAK_OK);
    // Counts 「あいう。」え、ab by character: marks hung in another's square count, a and b count one each
    // although they share a square, and the indent is left out.
    EXPECT_EQ(count.characters, 10u);
    EXPECT_EQ(count.lines, 2u);
    EXPECT_EQ(count.sheets, 2u);
    // The second line uses three of its five squares, for え, the comma and ab, so two are left on
    // the last sheet.
    EXPECT_EQ(count.squares_left, 2u);
    ASSERT_EQ(mojak_count_sheets(c.text.data(), c.text.size(), 5, 20, c.encoding, &count, nullptr),
              MOJAK_OK);
    EXPECT_EQ(count.sheets, 1u);
    EXPECT_EQ(count.squares_left, 92u);
  }

  // A sheet the library cannot lay out, and an encoding it does not lay out in.
  mojak_manuscript* none = nullptr;
  mojak_error* made = nullptr;
  EXPECT_EQ(mojak_manuscript_new("a", 1, 1, 20, MOJAK_UTF8, &none, &made), MOJAK_INVALID_ARGUMENT);
  Owned<mojak_error> error(made);
  // The message gives the refused sheet as columns x lines, so one column and twenty lines read
  // "1x20". A single column is too few, even though the text is one letter.
  EXPECT_NE(std::string(mojak_error_message(error.get())).find("1x20"), std::string::npos);
  mojak_sheet_count count{};
  // A sheet without lines is refused by the counting call too.
  EXPECT_EQ(mojak_count_sheets("a", 1, 20, 0, MOJAK_UTF8, &count, nullptr), MOJAK_INVALID_ARGUMENT);
  EXPECT_EQ(mojak_manuscript_new("a\0", 2, 20, 20, MOJAK_UTF16, &none, nullptr),
            MOJAK_UNSUPPORTED_ENCODING);
  // Neither refused call wrote to the place.
  EXPECT_EQ(none, nullptr);
}

TEST(CInterface, ComposesExactlySoManyManuscriptLines) {
  const std::string bytes = read_file(MOJAK_SHIPPED_DICTIONARY);
  const Owned<mojak_dictionary> dictionary = parsed(bytes);
  const Dictionary same = Dictionary::parse(bytes, {"w.mj1"});
  const Owned<mojak_text> text(mojak_text_new());
  struct Case {
    std::uint64_t lines;
    int columns;
    std::uint32_t seed;
    mojak_encoding encoding;
  } cases[] = {{1, 20, 42, MOJAK_UTF8}, {41, 20, 7, MOJAK_SHIFT_JIS}, {13, 7, 9, MOJAK_UTF16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines of " + std::to_string(c.columns));
    // After the number of lines comes the seed and then the columns; both are plain integers, so
    // swapping them would compile.
    ASSERT_EQ(mojak_compose_lines(dictionary.get(), c.lines, c.seed, c.columns, c.encoding,
                                  text.get(), nullptr),
              MOJAK_OK);
    // The sheet's encoding is that of the text being laid out. The UTF-16 row gets UTF-8 here,
    // because the sheet then serves only to work out how many characters fill the lines.
    const ManuscriptOptions sheet{
        c.columns, 20, c.encoding == MOJAK_SHIFT_JIS ? Encoding::shift_jis : Encoding::utf8};
    if (c.encoding == MOJAK_UTF16) {
      // Shows what composing by lines comes down to: the number of characters that fills so many
      // lines is found for this dictionary and seed, and an ordinary text of that length is
      // composed with the same seed. The encoding changes the bytes but not the characters chosen.
      EXPECT_EQ(bytes_of(text.get()),
                compose(same, Length::chars(characters_for_lines(same, c.lines, c.seed, sheet)),
                        c.seed, Encoding::utf16));
      continue;  // the manuscript is not laid out in UTF-16
    }
    std::string expected;
    // The library hands over one paragraph at a time, while the C call returns them joined, so the
    // blank line between them is put in here. An empty string so far marks the first paragraph,
    // which gets no break before it.
    compose_lines(same, c.lines, c.seed, sheet, [&](std::string_view paragraph) {
      if (!expected.empty()) expected += "\n\n";
      expected += paragraph;
    });
    const std::string whole = bytes_of(text.get());
    EXPECT_EQ(whole, expected);
    // Its layout and count are the library's, and it takes exactly so many lines.
    mojak_manuscript* made = nullptr;
    ASSERT_EQ(
        mojak_manuscript_new(whole.data(), whole.size(), c.columns, 20, c.encoding, &made, nullptr),
        MOJAK_OK);
    // Named laid because a variable called manuscript would hide the library function of that
    // name, which is called just below.
    const Owned<mojak_manuscript> laid(made);
    // Laying the finished text out again is the real test of the promise: it must take exactly the
    // lines asked for, neither fewer nor more.
    EXPECT_EQ(mojak_manuscript_line_count(laid.get()), c.lines);
    EXPECT_EQ(squares_of(laid.get()), squares_of(manuscript(whole, sheet)));
    EXPECT_EQ(line_texts(laid.get()), texts_of(manuscript(whole, sheet)));
    mojak_sheet_count count{};
    ASSERT_EQ(
        mojak_count_sheets(whole.data(), whole.size(), c.columns, 20, c.encoding, &count, nullptr),
        MOJAK_OK);
    const SheetCount counted = count_sheets(whole, sheet);
    EXPECT_EQ(count.characters, counted.characters);
    // Compared with the number asked for and not with the C++ count. For the second row, 41 lines
    // at 20 a sheet run on to a third sheet.
    EXPECT_EQ(count.lines, c.lines);
    EXPECT_EQ(count.sheets, counted.sheets);
    EXPECT_EQ(count.squares_left, counted.squares_left);
  }
  // Zero lines is an error, as a length of zero is for the other ways of composing, and not an
  // empty text.
  EXPECT_EQ(mojak_compose_lines(dictionary.get(), 0, 1, 20, MOJAK_UTF8, text.get(), nullptr),
            MOJAK_INVALID_ARGUMENT);
}

TEST(CInterface, ComposesAndLaysOutRuby) {
  // Starts at a value that is no form, so the check after the call shows that the form was
  // written.
  int form = -1;
  EXPECT_EQ(mojak_ruby_form("aozora", &form, nullptr), MOJAK_OK);
  EXPECT_EQ(form, MOJAK_RUBY_AOZORA);
  EXPECT_EQ(mojak_ruby_form("furigana", &form, nullptr), MOJAK_INVALID_ARGUMENT);
  std::vector<std::string> names;
  // The names are numbered from 0 without gaps, and a null name ends the list, so a caller can
  // list the forms without knowing how many there are.
  for (int i = 0; mojak_ruby_form_name(i); ++i) names.push_back(mojak_ruby_form_name(i));
  EXPECT_EQ(names, (std::vector<std::string>{"none", "html", "aozora", "paren"}));
  // This call reports by its code alone whether a level can be read; a grade of 3 is accepted and
  // a grade of 9 is not.
  EXPECT_EQ(mojak_ruby_level("grade:3", nullptr), MOJAK_OK);
  EXPECT_EQ(mojak_ruby_level("grade:9", nullptr), MOJAK_INVALID_ARGUMENT);

  // A malformed table is refused with its line.
  const std::string bad = "0\t雨\n0\t雪《\n";
  mojak_readings* made = nullptr;
  mojak_error* raw_error = nullptr;
  EXPECT_EQ(mojak_readings_parse(bad.data(), bad.size(), "t.readings", &made, &raw_error),
            MOJAK_INVALID_ARGUMENT);
  const Owned<mojak_error> error(raw_error);
  EXPECT_EQ(mojak_error_line(error.get()), 2);
  EXPECT_STREQ(mojak_error_file(error.get()), "t.readings");

  // Every sentence of this dictionary is 東京都は本を読み、本を読む。
  const Owned<mojak_dictionary> plain = parsed(testing::dictionary_file(
      {"/mn2",   "/mx2",   "/sn1", "/rc0", "/bm0", "/sc100", "/sh100", "/sz0",
       "/jt100", "東京都", "@",    "は",   "@",    "毎日",   "@",      "本を読む",
       "@",      "静かだ", "@",    "ので", "@",    "のだ",   "@"}));
  // The fields of a row are parted by tabs, and its first field tells where the phrase belongs: 0
  // for the section with 東京都 and 3 for the one with 本を読む, counting from zero. The + marks the
  // joined form, 本を読み、, which the dictionary does not list but a clause followed by another one
  // uses.
  const std::string table =
      "0\t東京都《とうきょうと》\n3\t本《ほん》\tを\t読む《よむ》\n"
      "3+\t本《ほん》\tを\t読み《よみ》\t、\n";
  ASSERT_EQ(mojak_readings_parse(table.data(), table.size(), nullptr, &made, nullptr), MOJAK_OK);
  const Owned<mojak_readings> readings(made);
  EXPECT_EQ(mojak_readings_size(readings.get()), 3u);
  mojak_dictionary* with = nullptr;
  // Makes a second dictionary and leaves the first as it was, which is why plain still has no
  // readings below and can serve for the failing case.
  ASSERT_EQ(mojak_dictionary_with_readings(plain.get(), readings.get(), &with, nullptr), MOJAK_OK);
  const Owned<mojak_dictionary> given(with);
  EXPECT_EQ(mojak_dictionary_has_readings(plain.get()), 0);
  EXPECT_EQ(mojak_dictionary_has_readings(given.get()), 1);

  const Owned<mojak_text> text(mojak_text_new());
  // Null is accepted for the level. The table gives 読む《よむ》, but the text has ｜読《よ》む: the kana that
  // phrase and reading share at the end are left outside the ruby. Likewise 読み《よみ》 becomes ｜読《よ》み.
  ASSERT_EQ(mojak_compose_ruby(given.get(), MOJAK_SENTENCES, 1, 5, MOJAK_UTF8, MOJAK_RUBY_AOZORA,
                               nullptr, text.get(), nullptr),
            MOJAK_OK);
  EXPECT_EQ(bytes_of(text.get()),
            "｜東京都《とうきょうと》は｜本《ほん》を｜読《よ》み、｜本《ほん》を｜読《よ》む。");
  mojak_paragraphs* reader = nullptr;
  // The length counts base characters and not their readings: 東京都は。 is five, although the text
  // with its ruby is longer. The cut still closes with a full stop.
  ASSERT_EQ(mojak_paragraphs_new_ruby(given.get(), MOJAK_CHARS, 5, 5, MOJAK_UTF8, MOJAK_RUBY_PAREN,
                                      "all", &reader, nullptr),
            MOJAK_OK);
  const Owned<mojak_paragraphs> paragraphs(reader);
  ASSERT_EQ(mojak_paragraphs_next(paragraphs.get(), text.get(), nullptr), MOJAK_OK);
  EXPECT_EQ(bytes_of(text.get()), "東京都（とうきょうと）は。");
  EXPECT_EQ(mojak_paragraphs_done(paragraphs.get()), 1);
  // Without readings: not available; a form out of range: refused.
  EXPECT_EQ(mojak_compose_ruby(plain.get(), MOJAK_SENTENCES, 1, 5, MOJAK_UTF8, MOJAK_RUBY_HTML,
                               nullptr, text.get(), nullptr),
            MOJAK_NOT_AVAILABLE);
  // The forms are numbered 0 to 3, so 4 is the first number past them. It is refused although this
  // dictionary has readings.
  EXPECT_EQ(mojak_compose_ruby(given.get(), MOJAK_SENTENCES, 1, 5, MOJAK_UTF8, 4, nullptr,
                               text.get(), nullptr),
            MOJAK_INVALID_ARGUMENT);

  // Laid out by the base: 東京都は本を読む。 four to a line.
  const std::string aozora = "｜東京都《とうきょうと》は｜本《ほん》を読む。";
  mojak_lines* lines = nullptr;
  ASSERT_EQ(mojak_wrap_ruby(aozora.data(), aozora.size(), 4, 0, MOJAK_UTF8, MOJAK_RUBY_AOZORA,
                            &lines, nullptr),
            MOJAK_OK);
  const Owned<mojak_lines> wrapped(lines);
  // The base text has nine characters. 東京都は fills the first line, 本を読む the second, and the full
  // stop hangs there, so there is no third line. The ruby marks and readings take no width, yet
  // they stay in the text of the line.
  ASSERT_EQ(mojak_lines_count(wrapped.get()), 2u);
  EXPECT_STREQ(mojak_lines_line(wrapped.get(), 0, nullptr), "｜東京都《とうきょうと》は");
  mojak_manuscript* sheet = nullptr;
  ASSERT_EQ(mojak_manuscript_new_ruby(aozora.data(), aozora.size(), 4, 2, MOJAK_UTF8,
                                      MOJAK_RUBY_AOZORA, &sheet, nullptr),
            MOJAK_OK);
  const Owned<mojak_manuscript> manuscript(sheet);
  // Square 0 is the indent, so 東京都 begins in square 1. The reading belongs to the whole word and
  // is given on its first square, along with the number of squares it spans, 3. The next square,
  // for 京, gives an empty reading, so a caller drawing the sheet does not draw it twice.
  EXPECT_STREQ(mojak_manuscript_square_ruby(manuscript.get(), 0, 1, nullptr), "とうきょうと");
  EXPECT_EQ(mojak_manuscript_square_ruby_squares(manuscript.get(), 0, 1), 3);
  EXPECT_STREQ(mojak_manuscript_square_ruby(manuscript.get(), 0, 2, nullptr), "");
  EXPECT_STREQ(mojak_manuscript_square_ruby(manuscript.get(), 9, 0, nullptr), "");
  mojak_sheet_count count{};
  ASSERT_EQ(mojak_count_sheets_ruby(aozora.data(), aozora.size(), 4, 2, MOJAK_UTF8,
                                    MOJAK_RUBY_AOZORA, &count, nullptr),
            MOJAK_OK);
  EXPECT_EQ(count.characters, 9u);
  // The kanji are 東, 京, 都, 本 and 読. The readings are kana and are left out of both counts.
  EXPECT_EQ(count.kanji, 5u);
  EXPECT_EQ(mojak_kanji_count(aozora.data(), aozora.size(), MOJAK_UTF8, MOJAK_RUBY_AOZORA), 5u);
  // This call returns a bare count and takes no place for an error, so an encoding it does not
  // handle gives 0, the same as a text without kanji.
  EXPECT_EQ(mojak_kanji_count(aozora.data(), aozora.size(), MOJAK_UTF16, MOJAK_RUBY_AOZORA), 0u);
  EXPECT_EQ(mojak_kanji_levels_built(), kanji_levels_built() ? 1 : 0);
  // The grade and joyo lookups can be checked only where the library was built with the kanji
  // levels; elsewhere the test ends with the comparison above. Both take a single code point, not
  // encoded bytes.
  if (mojak_kanji_levels_built()) {
    EXPECT_EQ(mojak_kanji_grade(U'窓'), 6);
    EXPECT_EQ(mojak_joyo_kanji(U'剥'), 1);
  }
}

}  // namespace
}  // namespace mojak
