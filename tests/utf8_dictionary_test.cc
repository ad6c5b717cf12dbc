// UTF-8 dictionaries: a file with the byte-order mark, or whose bytes are UTF-8 and no code page
// 932 (or any file, when asked) is read as the Shift-JIS file holding the same text would be,
// line by line, and a line that cannot be converted ends the load in each of the three faces;
// a UTF-16 file is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "console/run.h"
#include "core/decoded_source.h"
#include "core/loader.h"
#include "fake_platform.h"
#include "mojak/mojak.h"
#include "program_run.h"

namespace mojak {
namespace {

using testing::FakePlatform;
using testing::sjis;
using testing::StringSource;
using testing::utf8_from_sjis;

const std::string kMark = "\xef\xbb\xbf";
const std::string kSevenEnds = "@\n@\n@\n@\n@\n@\n@\n";

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string repeated(std::string_view text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

std::string without_cr(std::string text) {
  std::erase(text, '\r');
  return text;
}

std::string with_crlf(std::string_view text) { return testing::crlf(text); }

// One of every kind of line, in UTF-8 with LF ends: comments, settings (one refused, so that
// its warning shows), labels after the section ends, half-width kana, a phrase cut inside a
// character and a line that goes on past a piece; then a 0x1A end.
const std::string kEveryKindOfLine =
    "' 注釈の行\n"
    "/MX2 ' 節は二つまで\n"
    "-sn3\n"
    "/KT\"！\"\n"
    "/QQ9 ' 知らない設定\n"
    "\n"
    "猫\n"
    "ｶﾗｽの群れ\n" +
    repeated("あ", 110) + "\n" + repeated("い", 125) + "\n" +
    "@名詞の節\n"
    "が\n"
    "@\n"
    "そっと\n"
    "@副詞\n"
    "扉を叩く\n"
    "手紙を書く\n"
    "@\n"
    "に見える\n"
    "@\n"
    "ので、\n"
    "@\n"
    "らしい\n"
    "@終わり\n";

struct Composed {
  int status;
  std::string out, console, file;
};

Composed compose_with_mojak(const std::string& dictionary, int paragraphs) {
  FakePlatform platform;
  platform.clock = 4242;
  platform.disk["dict.mj1"] = dictionary;
  Composed c;
  c.status = console::run_program(platform,
                                  {"mojak", "-idict", "-oout", "-s" + std::to_string(paragraphs)});
  c.out = platform.out;
  c.console = platform.console;
  c.file = platform.disk["out"];
  return c;
}

// The faces that read a dictionary file, each given the UTF-8 twin of a Shift-JIS file.
class Utf8DictionaryInEveryFace : public testing::ProgramTest {
 protected:
  // What mojak-text prints and warns of from \a dictionary under one name, for a few lengths
  // and both of its encodings.
  std::vector<std::string> mojak_text_output(const std::string& dictionary) {
    put_file("words.mj1", dictionary);
    std::vector<std::string> output;
    for (const std::vector<std::string>& length :
         {std::vector<std::string>{"-p", "3"}, {"-c", "300", "-e", "shift_jis"}, {"-S", "7"}}) {
      std::vector<std::string> arguments = {"-i", "words.mj1", "--seed", "77"};
      arguments.insert(arguments.end(), length.begin(), length.end());
      testing::ProgramSetup setup;
      setup.binary = MOJAK_TEXT_BINARY;
      const testing::Finished f = run(arguments, setup);
      EXPECT_EQ(f.status, 0) << f.err;
      output.push_back(f.out);
      output.push_back(f.err);
    }
    return output;
  }
};

TEST_F(Utf8DictionaryInEveryFace, ComposesWhatItsShiftJisFormComposes) {
  const std::string shipped = read_file(MOJAK_SHIPPED_DICTIONARY);
  // After the 0x1A end nothing is read: neither these bytes nor the ones that are no UTF-8.
  const std::string fixture_sjis = with_crlf(sjis(kEveryKindOfLine)) + "\x1a\x82\xa0@@\r\n";
  const std::string fixture_utf8 = kEveryKindOfLine + "\x1a\xff\xfe\xe3\x81@@\n";
  struct Case {
    const char* name;
    std::string shift_jis;  // the file as it is today
    std::string utf8;       // the same text as UTF-8 with the mark
    int paragraphs;
  } cases[] = {
      {"shipped, CR LF", shipped, kMark + utf8_from_sjis(shipped), 5},
      {"shipped, LF", shipped, kMark + without_cr(utf8_from_sjis(shipped)), 5},
      {"every kind of line, LF", fixture_sjis, kMark + fixture_utf8, 4},
      {"every kind of line, CR LF", fixture_sjis, kMark + with_crlf(fixture_utf8), 4},
      // Without the mark the bytes tell: they are UTF-8 and no code page 932.
      {"shipped, no mark", shipped, utf8_from_sjis(shipped), 5},
      {"every kind of line, no mark", fixture_sjis, fixture_utf8, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Composed expected = compose_with_mojak(c.shift_jis, c.paragraphs);
    ASSERT_EQ(expected.status, 0);
    const Composed got = compose_with_mojak(c.utf8, c.paragraphs);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, expected.out) << "the count report and the warnings";
    EXPECT_EQ(got.console, expected.console);
    EXPECT_EQ(got.file, expected.file);
    // The library, at a seed of its own.
    EXPECT_EQ(compose(Dictionary::parse(c.utf8), Length::paragraphs(3), 77),
              compose(Dictionary::parse(c.shift_jis), Length::paragraphs(3), 77));
    EXPECT_EQ(mojak_text_output(c.utf8), mojak_text_output(c.shift_jis));
  }
  // The fixture reaches what it is there for: the refused setting, a phrase cut to 199 bytes
  // inside a character, a line read on as a line of its own.
  const Dictionary fixture = Dictionary::parse(kMark + fixture_utf8);
  ASSERT_EQ(fixture.warnings().size(), 1u);
  EXPECT_EQ(fixture.warnings()[0].text, "/QQ9 ' 知らない設定");
  EXPECT_EQ(fixture.phrase_count(), 12);
  EXPECT_EQ(fixture.full_stop(), "！");
}

std::vector<std::string> phrases(const core::Dictionary& d) {
  std::vector<std::string> result;
  for (int i = 0; i < d.item_count; ++i) result.emplace_back(d.item(i));
  return result;
}

TEST(Utf8Dictionary, LinesAreConvertedBeforeTheyAreRead) {
  struct Case {
    const char* what;
    std::string bytes;
    DictionaryEncoding encoding;
    std::vector<std::string> phrases;  // as stored, in Shift-JIS
  } cases[] = {
      {"the mark, CR LF",
       kMark + "猫\r\n古い時計\r\n" + kSevenEnds,
       DictionaryEncoding::automatic,
       {sjis("猫"), sjis("古い時計")}},
      {"CR bytes are dropped, a lone one too",
       kMark + "ab\r\nc\rd\r\n" + kSevenEnds,
       DictionaryEncoding::automatic,
       {"ab", "cd"}},
      {"no mark, read as UTF-8 when asked",
       "猫\n" + kSevenEnds,
       DictionaryEncoding::utf8,
       {sjis("猫")}},
      {"the mark is skipped when UTF-8 is asked for",
       kMark + "猫\n" + kSevenEnds,
       DictionaryEncoding::utf8,
       {sjis("猫")}},
      {"no mark, and valid code page 932 too: Shift-JIS as it is",
       "\xe7\x8c\xab\n" + kSevenEnds,
       DictionaryEncoding::automatic,
       {"\xe7\x8c\xab"}},
      {"Shift-JIS when asked: the mark is a phrase's bytes",
       kMark + "abc\n" + kSevenEnds,
       DictionaryEncoding::shift_jis,
       {"\xef\xbb\xbf"
        "abc"}},
      // Lengths count in Shift-JIS: 297 bytes of UTF-8 are 198 of Shift-JIS.
      {"99 kana are kept whole",
       kMark + repeated("あ", 99) + "\n" + kSevenEnds,
       DictionaryEncoding::automatic,
       {sjis(repeated("あ", 99))}},
      {"100 kana are cut to 199 bytes, inside the last one",
       kMark + repeated("あ", 100) + "\n" + kSevenEnds,
       DictionaryEncoding::automatic,
       {sjis(repeated("あ", 99)) + "\x82"}},
      {"half-width kana are one byte each",
       kMark + repeated("ｱ", 200) + "\n" + kSevenEnds,
       DictionaryEncoding::automatic,
       {std::string(199, '\xb1')}},
      // 4095 + 2 + 1 bytes of Shift-JIS: 17 pieces of 239 bytes, each cut to 199, then 35.
      {"a character across the converter's 4096-byte steps",
       kMark + std::string(4095, 'x') + "猫\n" + kSevenEnds, DictionaryEncoding::automatic,
       [] {
         std::vector<std::string> p(17, std::string(199, 'x'));
         p.push_back(std::string(32, 'x') + sjis("猫"));
         return p;
       }()},
      {"a NUL byte ends a line's text",
       kMark + std::string("猫\0犬\n", 8) + kSevenEnds,
       DictionaryEncoding::automatic,
       {sjis("猫")}},
      {"nothing after the seventh end is converted",
       kMark + kSevenEnds + "😀\xff\n",
       DictionaryEncoding::automatic,
       {}},
      {"nothing after 0x1A is converted",
       kMark + "猫\n@\n@\n@\n@\n@\n@\n@\x1a\xff\xfe\n",
       DictionaryEncoding::automatic,
       {sjis("猫")}},
  };
  for (const Case& c : cases) {
    // In pieces of one byte the mark itself arrives in three reads.
    for (std::size_t chunk : {1u, 2u, 3u, 4096u}) {
      SCOPED_TRACE(std::string(c.what) + ", chunk " + std::to_string(chunk));
      StringSource source(c.bytes, chunk);
      core::LoadedDictionary loaded;
      ASSERT_NO_THROW(loaded = core::load_dictionary(
                          source, [](const core::DirectiveWarning&) {}, c.encoding));
      EXPECT_EQ(phrases(loaded.dictionary), c.phrases);
    }
  }
}

TEST(Utf8Dictionary, ALineThatCannotBeConvertedEndsTheLoad) {
  using Code = Error::Code;
  struct Case {
    const char* what;
    std::string bytes;
    DictionaryEncoding encoding;
    Code code;
    int line;
    std::string character;
    std::string message;
  } cases[] = {
      {"an emoji", kMark + "猫\n@\n😀の絵\n" + kSevenEnds, DictionaryEncoding::automatic,
       Code::not_shift_jis, 3, "U+1F600",
       "character U+1F600 cannot be written in Shift-JIS (CP932)"},
      {"a character outside the code page", kMark + "𠮷野家\n" + kSevenEnds,
       DictionaryEncoding::automatic, Code::not_shift_jis, 1, "U+20BB7",
       "character U+20BB7 cannot be written in Shift-JIS (CP932)"},
      {"a mark inside the file", kMark + "猫\n" + kMark + "犬\n" + kSevenEnds,
       DictionaryEncoding::automatic, Code::not_shift_jis, 2, "U+FEFF",
       "character U+FEFF cannot be written in Shift-JIS (CP932)"},
      {"in a comment, CR LF", kMark + "猫\r\n' 😀\r\n" + kSevenEnds, DictionaryEncoding::automatic,
       Code::not_shift_jis, 2, "U+1F600",
       "character U+1F600 cannot be written in Shift-JIS (CP932)"},
      {"no mark, UTF-8 asked for", "猫\n犬\n😀\n" + kSevenEnds, DictionaryEncoding::utf8,
       Code::not_shift_jis, 3, "U+1F600",
       "character U+1F600 cannot be written in Shift-JIS (CP932)"},
      {"no mark, UTF-8 by its bytes, after lines of ASCII",
       "neko\r\n' c\r\n古い時計 😀\r\n" + kSevenEnds, DictionaryEncoding::automatic,
       Code::not_shift_jis, 3, "U+1F600",
       "character U+1F600 cannot be written in Shift-JIS (CP932)"},
      {"across the converter's 4096-byte steps",
       kMark + std::string(4094, 'x') + "😀\n" + kSevenEnds, DictionaryEncoding::automatic,
       Code::not_shift_jis, 1, "U+1F600",
       "character U+1F600 cannot be written in Shift-JIS (CP932)"},
      {"a byte that begins nothing", kMark + "猫\n\xff\n" + kSevenEnds,
       DictionaryEncoding::automatic, Code::invalid_utf8, 2, "0xFF",
       "byte 0xFF forms no UTF-8 character"},
      {"a character cut short by the line feed", kMark + "猫\xe3\x81\n" + kSevenEnds,
       DictionaryEncoding::automatic, Code::invalid_utf8, 1, "0xE3 0x81",
       "bytes 0xE3 0x81 form no UTF-8 character"},
      {"a character cut short by the end of the file", kMark + "@\n@\n\xe3\x81",
       DictionaryEncoding::automatic, Code::invalid_utf8, 3, "0xE3 0x81",
       "bytes 0xE3 0x81 form no UTF-8 character"},
      {"an overlong form", kMark + "\xc0\xaf\n" + kSevenEnds, DictionaryEncoding::automatic,
       Code::invalid_utf8, 1, "0xC0", "byte 0xC0 forms no UTF-8 character"},
      {"a surrogate", kMark + "\xed\xa0\x80\n" + kSevenEnds, DictionaryEncoding::automatic,
       Code::invalid_utf8, 1, "0xED", "byte 0xED forms no UTF-8 character"},
      {"a Shift-JIS file with the mark", kMark + sjis("猫") + "\n" + kSevenEnds,
       DictionaryEncoding::automatic, Code::invalid_utf8, 1, "0x94",
       "byte 0x94 forms no UTF-8 character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The core tells what the console program needs to word it.
    StringSource source(c.bytes);
    try {
      core::load_dictionary(
          source, [](const core::DirectiveWarning&) {}, c.encoding);
      ADD_FAILURE() << "loads";
    } catch (const core::ConversionError& e) {
      EXPECT_EQ(e.fault().code, c.code);
      EXPECT_EQ(e.fault().line, c.line);
      EXPECT_EQ(e.fault().character, c.character);
    }
    // The library.
    try {
      Dictionary::parse(c.bytes, {.name = "bad.mj1", .encoding = c.encoding});
      ADD_FAILURE() << "parses";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), c.code);
      EXPECT_EQ(e.line(), c.line);
      EXPECT_EQ(std::string(e.what()), "bad.mj1:" + std::to_string(c.line) + ": " + c.message);
    }
    // The console program, which reads the mark only: its message, status 1, no output file.
    if (c.encoding != DictionaryEncoding::automatic) continue;
    FakePlatform platform;
    platform.disk["bad.mj1"] = c.bytes;
    EXPECT_EQ(console::run_program(platform, {"mojak", "-ibad", "-oout", "-s1"}), 1);
    const std::string what =
        c.code == Code::not_shift_jis ? "Shift-JISで書けない文字" : "UTF-8でないバイト";
    EXPECT_TRUE(
        platform.out.ends_with(sjis("\nError:辞書ファイル(bad.mj1)の" + std::to_string(c.line) +
                                    "行目に" + what + "があります(" + c.character + ")") +
                               "\a\n"))
        << platform.out;
    EXPECT_FALSE(platform.disk.count("out")) << "no output file";
    EXPECT_EQ(platform.console, "") << "no text";
  }
}

// Records how the load settled the encoding; sees nothing else.
class EncodingSeen : public core::LoadObserver {
 public:
  void piece(int, std::string_view) override {}
  void phrase(int, std::string_view) override {}
  void directive(int, std::string_view) override {}
  void section_end(int) override {}
  void fault(const core::ConversionFault& f) override { ADD_FAILURE() << f.message(); }
  void encoding(const core::EncodingFound& found) override { this->found = found; }
  core::EncodingFound found;
};

// A pipe whose writer keeps it open after \a bytes: a read past them would wait for ever.
class OpenPipe : public core::ByteSource {
 public:
  OpenPipe(std::string bytes, std::size_t chunk) : bytes_(std::move(bytes)), chunk_(chunk) {}
  long read(char* buffer, std::size_t size) override {
    if (position_ == bytes_.size()) {
      ADD_FAILURE() << "read past what was written";
      return 0;
    }
    const std::size_t n = std::min({size, chunk_, bytes_.size() - position_});
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return static_cast<long>(n);
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t position_ = 0;
};

TEST(Utf8Dictionary, WithoutTheMarkTheHeadTellsTheEncoding) {
  const std::string kana = "\xc3\xbd";  // ﾃｽ in Shift-JIS, ½ in UTF-8
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> phrases;  // as stored, in Shift-JIS
    bool utf8;
    int could_be_utf8_at;  // the line of the first byte above 0x7F; 0: it could not be UTF-8
  } cases[] = {
      {"UTF-8 kanji and kana",
       "猫\n古い時計\n" + kSevenEnds,
       {sjis("猫"), sjis("古い時計")},
       true,
       0},
      {"UTF-8 after lines of ASCII, CR LF",
       "' words\r\n/MX2\r\nneko\r\n古い時計\r\n" + kSevenEnds,
       {"neko", sjis("古い時計")},
       true,
       0},
      {"UTF-8 in the last section end's label",
       "neko\n@\n@\n@\n@\n@\n@\n@終わり\n",
       {"neko"},
       true,
       0},
      {"what follows the seventh end is not looked at",
       "古い時計\n" + kSevenEnds + "\xff\n",
       {sjis("古い時計")},
       true,
       0},
      {"Shift-JIS", sjis("猫\n古い時計\n") + kSevenEnds, {sjis("猫"), sjis("古い時計")}, false, 0},
      {"no UTF-8 and no code page 932 either: Shift-JIS",
       "a\x80\xff\n" + kSevenEnds,
       {"a\x80\xff"},
       false,
       0},
      {"half-width kana that are UTF-8 too",
       "neko\n" + kana + "\n" + kSevenEnds,
       {"neko", kana},
       false,
       2},
      {"UTF-8 (猫) that is code page 932 too",
       "\n\n\xe7\x8c\xab\n" + kSevenEnds,
       {"\xe7\x8c\xab"},
       false,
       3},
      {"UTF-8 that is no code page 932 after the seventh end only",
       kana + "\n" + kSevenEnds + "古い\n",
       {kana},
       false,
       1},
      {"nothing above 0x7F", "neko\n" + kSevenEnds, {"neko"}, false, 0},
  };
  for (const Case& c : cases) {
    // In pieces of one byte every step of the reading waits for the next.
    for (std::size_t chunk : {1u, 2u, 3u, 5u, 4096u}) {
      SCOPED_TRACE(std::string(c.what) + ", chunk " + std::to_string(chunk));
      StringSource source(c.bytes, chunk);
      EncodingSeen seen;
      core::LoadedDictionary loaded;
      ASSERT_NO_THROW(
          loaded = core::load_dictionary(
              source, [](const core::DirectiveWarning&) {}, DictionaryEncoding::automatic, &seen));
      EXPECT_EQ(phrases(loaded.dictionary), c.phrases);
      EXPECT_EQ(seen.found.utf8, c.utf8);
      EXPECT_EQ(seen.found.could_be_utf8, c.could_be_utf8_at > 0);
      EXPECT_EQ(seen.found.line, c.could_be_utf8_at);
    }
  }
}

TEST(Utf8Dictionary, AnOpenPipeIsReadNoFurtherThanTheSeventhEnd) {
  for (const std::string& bytes : {"' comment\n猫\n古い時計\n" + kSevenEnds,
                                   sjis("猫\n古い時計\n") + kSevenEnds, "neko\n" + kSevenEnds}) {
    for (std::size_t chunk : {1u, 4096u}) {
      SCOPED_TRACE(bytes + ", chunk " + std::to_string(chunk));
      OpenPipe pipe(bytes, chunk);
      EXPECT_NO_THROW(core::load_dictionary(pipe, [](const core::DirectiveWarning&) {}));
    }
  }
}

TEST(Utf8Dictionary, AUtf16FileIsRefusedByItsMark) {
  const std::string little = testing::utf16_from_utf8("猫\n" + kSevenEnds);
  std::string big;
  for (std::size_t i = 0; i + 1 < little.size(); i += 2) big += {little[i + 1], little[i]};
  struct Case {
    std::string bytes;
    std::string message;
  } cases[] = {
      {"\xff\xfe" + little,
       "u16.mj1: the file is UTF-16 (its byte-order mark says so: little-endian, FF FE), which is "
       "not read: save it as UTF-8 or Shift-JIS"},
      {"\xfe\xff" + big,
       "u16.mj1: the file is UTF-16 (its byte-order mark says so: big-endian, FE FF), which is not "
       "read: save it as UTF-8 or Shift-JIS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      Dictionary::parse(c.bytes, {"u16.mj1"});
      ADD_FAILURE() << "parses";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), Error::Code::unsupported_encoding);
      EXPECT_EQ(e.line(), 0);
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    // Read as Shift-JIS when asked: its NUL bytes end it.
    try {
      Dictionary::parse(c.bytes, {"u16.mj1", DictionaryEncoding::shift_jis});
      ADD_FAILURE() << "parses";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), Error::Code::too_few_sections);
    }
    // The console program tells it as a dictionary that ends too soon, as it always has.
    FakePlatform platform;
    platform.disk["u16.mj1"] = c.bytes;
    EXPECT_EQ(console::run_program(platform, {"mojak", "-iu16", "-oout", "-s1"}), 1);
    EXPECT_TRUE(
        platform.out.ends_with(sjis("Error:辞書ファイルの項目数が足らないみたいです") + "\a\n"))
        << platform.out;
  }
}

}  // namespace
}  // namespace mojak
