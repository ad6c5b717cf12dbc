// The C interface against the C++ API it wraps: the same texts, and each failure handed back as
// its code, file, line and message rather than thrown.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "mojak/mojak.h"
#include "mojak/mojak_c.h"

namespace mojak {
namespace {

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Free {
  void operator()(mojak_dictionary* d) const { mojak_dictionary_free(d); }
  void operator()(mojak_composer* c) const { mojak_composer_free(c); }
  void operator()(mojak_text* t) const { mojak_text_free(t); }
  void operator()(mojak_error* e) const { mojak_error_free(e); }
};
template <typename T>
using Owned = std::unique_ptr<T, Free>;

std::string bytes_of(const mojak_text* text) {
  return std::string(mojak_text_data(text), mojak_text_size(text));
}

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
  EXPECT_EQ(mojak_seed_from_time(0x12345), 0x2345u);
  const std::uint32_t before = clock_seed();
  const std::uint32_t seed = mojak_clock_seed();
  EXPECT_TRUE(seed == before || seed == clock_seed());  // unless a second passed in between
  // The names list every value of each enumeration, and nothing beyond them.
  struct Names {
    const char* (*name)(int);
    std::vector<std::string> names;
  } tables[] = {
      {mojak_unit_name, {"paragraphs", "sentences", "chars"}},
      {mojak_encoding_name, {"utf-8", "shift_jis", "utf-16le"}},
      {mojak_dictionary_encoding_name, {"automatic", "utf-8", "shift_jis"}},
  };
  for (const Names& table : tables) {
    EXPECT_EQ(table.name(-1), nullptr);
    for (std::size_t i = 0; i < table.names.size(); ++i) {
      EXPECT_STREQ(table.name(static_cast<int>(i)), table.names[i].c_str());
    }
    EXPECT_EQ(table.name(static_cast<int>(table.names.size())), nullptr);
  }
  EXPECT_STREQ(mojak_unit_name(MOJAK_CHARS), "chars");
  EXPECT_STREQ(mojak_encoding_name(MOJAK_SHIFT_JIS), "shift_jis");
  EXPECT_STREQ(mojak_dictionary_encoding_name(MOJAK_DICTIONARY_UTF8), "utf-8");
}

TEST(CInterface, ComposesWhatTheLibraryComposes) {
  const std::string bytes = read_file(MOJAK_SHIPPED_DICTIONARY);
  const Owned<mojak_dictionary> dictionary = parsed(bytes);
  ASSERT_TRUE(dictionary);
  const Dictionary same = Dictionary::parse(bytes, "w.mj1");
  EXPECT_EQ(mojak_dictionary_phrase_count(dictionary.get()), same.phrase_count());
  EXPECT_EQ(mojak_dictionary_sentences_per_paragraph(dictionary.get()),
            same.sentences_per_paragraph());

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
    SCOPED_TRACE(mojak_unit_name(c.unit) + std::to_string(c.length.count()));
    ASSERT_EQ(mojak_compose(dictionary.get(), c.unit, c.length.count(), c.seed, c.encoding,
                            text.get(), nullptr),
              MOJAK_OK);
    EXPECT_EQ(bytes_of(text.get()),
              compose(same, c.length, c.seed, static_cast<Encoding>(c.encoding)));
  }

  // A composer goes on where it stands, in either encoding, and outlives its dictionary handle.
  mojak_composer* made = nullptr;
  ASSERT_EQ(mojak_composer_new(dictionary.get(), 7, &made, nullptr), MOJAK_OK);
  const Owned<mojak_composer> composer(made);
  Composer expected(same, 7);
  EXPECT_EQ(mojak_composer_sentence(composer.get(), MOJAK_UTF8, text.get(), nullptr), MOJAK_OK);
  EXPECT_EQ(bytes_of(text.get()), expected.sentence());
  EXPECT_EQ(mojak_composer_paragraph(composer.get(), MOJAK_SHIFT_JIS, text.get(), nullptr),
            MOJAK_OK);
  EXPECT_EQ(bytes_of(text.get()), expected.paragraph(Encoding::shift_jis));
  Owned<mojak_dictionary> gone = parsed(bytes);
  mojak_composer* alone = nullptr;
  ASSERT_EQ(mojak_composer_new(gone.get(), 8, &alone, nullptr), MOJAK_OK);
  gone.reset();
  EXPECT_EQ(mojak_composer_paragraph(alone, MOJAK_UTF8, text.get(), nullptr), MOJAK_OK);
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
         return mojak_dictionary_load(missing.c_str(), MOJAK_DICTIONARY_AUTOMATIC, &d, e);
       },
       MOJAK_CANNOT_READ, missing, 0, "No such file or directory"},
      {"a length of nothing",
       [&](mojak_error** e) {
         const Owned<mojak_dictionary> d = parsed(shipped);
         const Owned<mojak_text> t(mojak_text_new());
         return mojak_compose(d.get(), MOJAK_CHARS, 0, 1, MOJAK_UTF8, t.get(), e);
       },
       MOJAK_INVALID_ARGUMENT, "", 0, "a text's length must be at least 1"},
      {"no dictionary",
       [](mojak_error** e) {
         mojak_composer* c = nullptr;
         return mojak_composer_new(nullptr, 1, &c, e);
       },
       MOJAK_INVALID_ARGUMENT, "", 0, "mojak_composer_new takes a dictionary and a place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mojak_error* made = nullptr;
    ASSERT_EQ(c.call(&made), c.code);
    const Owned<mojak_error> error(made);
    ASSERT_TRUE(error);
    EXPECT_EQ(mojak_error_code(error.get()), c.code);
    EXPECT_EQ(mojak_error_file(error.get()), c.file);
    EXPECT_EQ(mojak_error_line(error.get()), c.line);
    // The bytes of a UTF-8 fault are named in a message of the reader's own.
    if (!c.message.empty()) {
      EXPECT_EQ(mojak_error_message(error.get()), c.message);
    }
    std::string where = c.file.empty() ? "" : c.file + ":";
    if (c.line > 0) where += std::to_string(c.line) + ":";
    EXPECT_EQ(mojak_error_text(error.get()),
              (where.empty() ? "" : where + " ") + mojak_error_message(error.get()));
    // Without a place for the error, only the code comes back.
    EXPECT_EQ(c.call(nullptr), c.code);
  }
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

}  // namespace
}  // namespace mojak
