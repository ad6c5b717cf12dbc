// mojak-text run as a child process on fixtures small enough to work its text out by hand: the
// lengths, encodings, formats and wrapping, the seed, the dictionary lookup, every error, and
// how it ends when its reader goes away.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fake_platform.h"
#include "mojak/mojak.h"
#include "program_run.h"

namespace mojak {
namespace {

using testing::dictionary_file;
using testing::Finished;
using testing::ProgramSetup;
using testing::sjis;

using Arguments = std::vector<std::string>;

// One phrase a section, and settings under which every sentence is the same: one clause, its
// subject written (a first clause always has it), no adverbial, a transitive predicate and no
// sentence end. So every sentence is NOUN が 扉を叩く。 and three of them make a paragraph.
std::vector<std::string> same_sentence(const std::string& noun = "青い鳥") {
  // The order of the lines matters: settings first, then seven sections, each closed by its line
  // beginning with @. The noun is line index 8, which the crowded dictionary below relies on. The
  // phrases for adverbials, noun predicates, conjunctives and sentence ends appear in no expected
  // text, so a wrong draw from those sections shows up as a mismatch.
  return {"' every sentence the same",
          "/MN1",
          "/MX1",
          "/SN3",
          "/SH100",
          "/JT100",
          "/BM0",
          "/RC0",
          noun,
          "@nouns",
          "が",
          "@subject markers",
          "そっと",
          "@adverbials",
          "扉を叩く",
          "@transitive predicates",
          "を待っている",
          "@noun predicates",
          "ので、",
          "@conjunctive phrases",
          "らしい",
          "@sentence-end phrases"};
}

// Each character takes three bytes in UTF-8, so the sentence is 9 characters but 27 bytes. Widths
// and counts below are in characters, while substr and size work in bytes.
const std::string kSentence = "青い鳥が扉を叩く。";  // nine characters
// Must stay below kSentence: globals of one source file are initialized in the order they are
// written, and this one is built from the other. Three sentences because the fixture says /SN3, so
// 27 characters.
const std::string kParagraph = kSentence + kSentence + kSentence;
const std::string kIndent = "　";  // U+3000

// Must agree with the fixed part of same_sentence(): the subject marker が, the predicate and the
// full stop. With 青い鳥 it gives kSentence.
std::string sentence_of(const std::string& noun) { return noun + "が扉を叩く。"; }

// Characters of a UTF-8 text, line feeds not counted.
std::size_t characters(std::string_view text) {
  // Counts the bytes that start a character, by leaving out continuation bytes, whose top two bits
  // are 10. For "。\n", bytes e3 80 82 0a, only e3 is counted, so the result is 1. The text is
  // taken to be well-formed UTF-8.
  std::size_t n = 0;
  for (char c : text) {
    // Unsigned, so that the mask works on the plain byte value whether or not char is signed.
    const auto b = static_cast<unsigned char>(c);
    if (c != '\n' && (b & 0xc0) != 0x80) ++n;
  }
  return n;
}

// Appends to what is already in out. The ranges are tested from the lowest up, so each code gets
// its shortest form: one byte below 0x80, two below 0x800, three below 0x10000, otherwise four.
void append_utf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xe0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    // U+1F600 comes here: the lead byte is f0 | 0, then the six-bit groups 1f, 18 and 00 give 9f
    // 98 80. Shifts bind tighter than & and |, which is why the shifted values need no parentheses
    // of their own.
    out += static_cast<char>(0xf0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3f));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
}

// A strict reader of what the json format promises: an array of strings, then a line feed.
// Anything else, a raw control character inside a string included, gives nothing.
class StringArrayReader {
 public:
  // Keeps a view and copies nothing, so the text must outlive the reader.
  explicit StringArrayReader(std::string_view json) : in_(json) {}

  // Consumes the input as it goes, so a reader is good for one call. An empty array gives an empty
  // vector, which is not the same as the nullopt of a malformed text.
  std::optional<std::vector<std::string>> read() {
    std::vector<std::string> strings;
    skip_space();
    if (!take('[')) return std::nullopt;
    skip_space();
    // The closing bracket is tried before the first string, which lets an empty array through.
    // Once inside the loop a string has to follow each comma, so a trailing comma as in ["a",] is
    // refused.
    if (!take(']')) {
      for (;;) {
        std::string s;
        if (!string(s)) return std::nullopt;
        // Reached only for a complete string; a string that breaks off ends the whole read, and
        // nothing read so far is returned.
        strings.push_back(s);
        skip_space();
        if (take(']')) break;
        if (!take(',')) return std::nullopt;
        skip_space();
      }
    }
    // No space is skipped after the closing bracket: exactly one line feed must be left. A missing
    // line feed, a second one or a blank before it all fail.
    if (in_ != "\n") return std::nullopt;
    return strings;
  }

 private:
  // Moves on only when the character matches. A failed take leaves the input as it was, so callers
  // can try one character and then another, as read() does with the bracket and the comma.
  bool take(char c) {
    if (in_.empty() || in_[0] != c) return false;
    in_.remove_prefix(1);
    return true;
  }
  // The four characters that JSON allows between tokens; others, such as the ideographic space,
  // stay in the input and make the next take fail.
  void skip_space() {
    while (!in_.empty() && (in_[0] == ' ' || in_[0] == '\t' || in_[0] == '\r' || in_[0] == '\n'))
      in_.remove_prefix(1);
  }
  // Reads exactly four hexadecimal digits of either case, and consumes them only when all four are
  // good. On failure code may hold a partial value, so callers must not use it.
  bool hex4(unsigned& code) {
    if (in_.size() < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = in_[i];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return false;
      // Each digit shifts the earlier ones up by four bits: 001b goes 0, 0, 1, 0x1b, which is the
      // escape byte. Four digits reach at most 0xffff, so there is no overflow.
      code = code * 16 + static_cast<unsigned>(digit);
    }
    in_.remove_prefix(4);
    return true;
  }
  // Appends the decoded string to out, which read() passes in empty. On failure out may hold the
  // part decoded before the error. Input that ends before the closing quotation mark is a failure
  // too.
  bool string(std::string& out) {
    if (!take('"')) return false;
    for (;;) {
      if (in_.empty()) return false;
      const char c = in_[0];
      in_.remove_prefix(1);
      if (c == '"') return true;
      // Without the cast, the bytes of a multibyte character would be negative where char is
      // signed, and would be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      // Other bytes are copied one at a time, so the UTF-8 of a Japanese phrase passes through
      // unchanged.
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last byte has nothing to escape; the check also keeps in_[0] within the
      // view.
      if (in_.empty()) return false;
      const char e = in_[0];
      in_.remove_prefix(1);
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned code;
          if (!hex4(code)) return false;
          if (code >= 0xd800 && code < 0xdc00) {
            unsigned low;
            if (!take('\\') || !take('u') || !hex4(low) || low < 0xdc00 || low >= 0xe000)
              return false;
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
          }
          append_utf8(out, code);
          break;
        }
        default:
          return false;
      }
    }
  }

  // What is still to be read. It shrinks from the front as the methods consume it, and it is the
  // only state they share.
  std::string_view in_;
};

// Adds to the base fixture what is particular to mojak-text. Tests put their files under cwd_ and
// name them by relative paths on the command line, so the child is expected to run in that folder.
class MojakText : public testing::ProgramTest {
 protected:
  // The setup is taken by value: filling in the binary leaves the caller's copy alone, so one
  // setup can serve several cases. The binary's path is a macro set outside this source.
  Finished text(const Arguments& arguments, ProgramSetup setup = {}) {
    setup.binary = MOJAK_TEXT_BINARY;
    return run(arguments, setup);
  }
  // Runs with \a arguments and then \a more, expecting success with nothing on standard
  // error; returns standard output.
  std::string output_of(Arguments arguments, const Arguments& more) {
    // The arguments of the case come first and the common ones after them. Where an option is
    // given twice the later one counts, so a case must not try to override something in more.
    arguments.insert(arguments.end(), more.begin(), more.end());
    const Finished f = text(arguments);
    // These checks do not stop the test: the output is returned even after a failure, and the
    // caller's own comparison still runs and reports.
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.err, "");
    return f.out;
  }
  // The file gets the bytes that dictionary_file makes of the UTF-8 lines. They must be readable
  // as Shift-JIS, since one test loads such a file with --dictionary-encoding=sjis. UTF-8
  // dictionaries are written with put_file instead.
  void put_dictionary(const std::string& name, const std::vector<std::string>& lines) {
    put_file(name, dictionary_file(lines));
  }
  // A wrong command line ends with status 2, while a failure while loading or writing ends with 1.
  // The whole of standard error is compared, so an extra line fails as well.
  void expect_usage_error(const Finished& f, const std::string& message) {
    EXPECT_EQ(f.status, 2);
    EXPECT_EQ(f.out, "");
    EXPECT_EQ(f.err,
              "mojak-text: " + message + "\nTry 'mojak-text --help' for more information.\n");
  }
};

// Sentences are dealt out in paragraphs of three, as /SN3 says, with the rest in a last shorter
// one: 7 makes 3 + 3 + 1. A blank line stands between paragraphs but not after the last, which
// ends in one line feed.
TEST_F(MojakText, WritesParagraphsOrSentences) {
  put_dictionary("mojak.mj1", same_sentence());  // the default dictionary
  const std::string& p = kParagraph;
  const std::string& s = kSentence;
  struct Case {
    Arguments arguments;
    std::string text;
  } cases[] = {
      {{}, p + "\n"},
      {{"-p", "2"}, p + "\n\n" + p + "\n"},
      {{"--paragraphs=3"}, p + "\n\n" + p + "\n\n" + p + "\n"},
      {{"--paragraphs", "2"}, p + "\n\n" + p + "\n"},
      {{"-p2"}, p + "\n\n" + p + "\n"},
      {{"-p", "3", "-p", "1"}, p + "\n"},  // the later one counts
      {{"--para=2"}, p + "\n\n" + p + "\n"},
      {{"-S", "1"}, s + "\n"},
      {{"-S", "3"}, p + "\n"},
      {{"--sentences=4"}, p + "\n\n" + s + "\n"},
      {{"--sentences", "6"}, p + "\n\n" + p + "\n"},
      {{"-S7"}, p + "\n\n" + p + "\n\n" + s + "\n"},
  };
  for (const Case& c : cases) {
    // The fixture is the same for every row, so a failure needs the arguments printed with it to
    // tell which row it was.
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Finished f = text(c.arguments);
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.err, "");
    EXPECT_EQ(f.out, c.text);
  }
}

TEST_F(MojakText, FindsTheDictionaryByItsName) {
  // The folder has a dot in its name on purpose: dir.d/fix must still get .mj1 appended, because
  // only the last part of the path decides whether a name has an extension.
  std::filesystem::create_directory(cwd_ / "dir.d");
  put_dictionary("mojak.mj1", same_sentence("赤い魚"));
  put_dictionary("fix.mj1", same_sentence("白い猫"));
  put_dictionary("fix.txt", same_sentence("黒い犬"));
  // A decoy. A file named exactly fix exists, yet -i fix must open fix.mj1; each file has its own
  // noun, so the one sentence written tells which file was read.
  put_dictionary("fix", same_sentence("緑の亀"));
  put_dictionary("dir.d/fix.mj1", same_sentence("黄色い蝶"));
  struct Case {
    Arguments arguments;
    std::string noun;
  } cases[] = {
      {{}, "赤い魚"},
      {{"-i", "fix"}, "白い猫"},
      {{"--dictionary=fix"}, "白い猫"},
      {{"--dictionary", "./fix"}, "白い猫"},  // the dot of a directory does not count
      {{"-ifix.txt"}, "黒い犬"},
      {{"-i", "dir.d/fix"}, "黄色い蝶"},
      {{"-i", (cwd_ / "dir.d/fix.mj1").string()}, "黄色い蝶"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const std::string out = output_of(c.arguments, {"-S", "1"});
    EXPECT_EQ(out, sentence_of(c.noun) + "\n");
  }
}

TEST_F(MojakText, WritesUtf8OrTheDictionarysOwnBytes) {
  // A NEC special character, half-width katakana and a character that code page 932 maps
  // apart from JIS: the UTF-8 text must be converted as iconv converts CP932.
  const std::string noun = "①ｶﾗｽ～";
  put_dictionary("fix.mj1", same_sentence(noun));
  const std::string s = sentence_of(noun);
  const std::string utf8 = s + s + s + "\n\n" + s + s + s + "\n";
  // The expected bytes are converted from the finished UTF-8 text, line feeds included, so both
  // encodings must carry the same text.
  const std::string shift_jis = sjis(utf8);
  struct Case {
    Arguments arguments;
    // A reference to one of the two strings above, which outlive the table. A temporary must not
    // be bound here, unlike in the tables that hold a string by value.
    const std::string& text;
  } cases[] = {
      {{}, utf8},
      {{"-e", "utf-8"}, utf8},
      {{"--encoding=UTF-8"}, utf8},
      {{"-e", "utf8"}, utf8},
      {{"--encoding", "shift_jis"}, shift_jis},
      {{"-e", "Shift_JIS"}, shift_jis},
      {{"-e", "shift-jis"}, shift_jis},
      {{"-esjis"}, shift_jis},
      {{"-e", "CP932"}, shift_jis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const std::string out = output_of(c.arguments, {"-i", "fix", "-p", "2"});
    EXPECT_EQ(out, c.text);
  }
}

TEST_F(MojakText, ReadsUtf8Dictionaries) {
  std::string utf8;
  // Joined by hand rather than through dictionary_file, so that the bytes on disk stay UTF-8.
  for (const std::string& line : same_sentence()) utf8 += line + "\n";
  // The three bytes ef bb bf are the UTF-8 byte order mark. It must be recognised and dropped:
  // left in place, it would stand before the first line.
  put_file("marked.mj1", "\xef\xbb\xbf" + utf8);
  put_file("unmarked.txt", utf8);
  put_dictionary("fix.mj1", same_sentence());
  struct Case {
    Arguments arguments;
  } cases[] = {
      {{"-i", "marked"}},
      {{"-i", "marked", "--dictionary-encoding=auto"}},
      {{"-i", "marked", "--dictionary-encoding", "utf-8"}},
      {{"-i", "unmarked.txt", "--dictionary-encoding=utf-8"}},
      {{"-i", "unmarked.txt", "--dictionary-encoding=UTF8"}},
      {{"-i", "unmarked.txt"}},  // UTF-8 by its bytes
      {{"-i", "fix", "--dictionary-encoding=sjis"}},
      {{"-i", "fix", "--dictionary-encoding=auto"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Finished f = text(c.arguments);
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.err, "");
    EXPECT_EQ(f.out, kParagraph + "\n");
  }
  // Read as Shift-JIS when asked: other text.
  const Finished f = text({"-i", "unmarked.txt", "--dictionary-encoding=shift_jis"});
  EXPECT_EQ(f.status, 0);
  // Only the text is required to differ. The UTF-8 bytes still load under the wrong encoding, with
  // status 0, and what standard error holds is not checked.
  EXPECT_NE(f.out, kParagraph + "\n");
}

TEST_F(MojakText, HtmlEscapesItsSpecialCharacters) {
  put_dictionary("fix.mj1", same_sentence("<\"R&D\">"));
  const std::string s = "&lt;&quot;R&amp;D&quot;&gt;が扉を叩く。";
  // Each paragraph is an element on a line of its own, with no blank line between, so two
  // paragraphs are simply p + p.
  const std::string p = "<p>" + s + s + s + "</p>\n";
  struct Case {
    Arguments arguments;
    std::string text;
  } cases[] = {
      {{"-f", "html"}, p},
      {{"--format=html", "-p", "2"}, p + p},
      {{"--format", "html", "-S", "4"}, p + "<p>" + s + "</p>\n"},
      {{"-f", "html", "-e", "sjis"}, sjis(p)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const std::string out = output_of(c.arguments, {"-i", "fix"});
    EXPECT_EQ(out, c.text);
  }
}

TEST_F(MojakText, JsonReadsBackAsTheParagraphs) {
  // A quotation mark, a backslash, a tab and an escape byte: each must be escaped.
  const std::string noun = "\"a\\b\tc\x1b[0m\"";
  put_dictionary("fix.mj1", same_sentence(noun));
  const std::string s = sentence_of(noun);
  const std::string p = s + s + s;
  struct Case {
    Arguments arguments;
    std::vector<std::string> paragraphs;
  } cases[] = {
      {{"-f", "json"}, {p}},
      {{"--format=json", "-p", "3"}, {p, p, p}},
      {{"-f", "json", "-S", "4"}, {p, s}},
      {{"-f", "json", "-e", "utf-8"}, {p}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const std::string out = output_of(c.arguments, {"-i", "fix"});
    // The strings are compared after decoding, so any valid way of escaping them passes. A
    // malformed text reads as nullopt, which equals no vector, and fails with the raw output
    // shown.
    EXPECT_EQ(StringArrayReader(out).read(), c.paragraphs) << out;
  }
}

TEST_F(MojakText, IndentsAndWrapsPlainText) {
  put_dictionary("fix.mj1", same_sentence());
  const std::string& s = kSentence;
  const std::string& p = kParagraph;
  // The 27 characters of a paragraph at width 10 fall into lines of 10, 10 and 7. The string
  // already ends in a line feed, so one more between two copies makes the blank line.
  const std::string ten = "青い鳥が扉を叩く。青\nい鳥が扉を叩く。青い\n鳥が扉を叩く。\n";
  // At width 8 the line 青い鳥が扉を叩く is full and 。 may not begin the next one. Hanging, it becomes a
  // ninth character; with --no-hang, く moves down too and the lines hold 7, 8, 8 and 4 characters.
  struct Case {
    Arguments arguments;
    std::string text;
  } cases[] = {
      {{"--indent"}, kIndent + p + "\n"},
      {{"--indent", "-p", "2"}, kIndent + p + "\n\n" + kIndent + p + "\n"},
      {{"--indent", "-e", "sjis"}, sjis(kIndent + p + "\n")},
      {{"-w", "9"}, s + "\n" + s + "\n" + s + "\n"},
      // 。 hangs past the width.
      {{"--width=8"}, s + "\n" + s + "\n" + s + "\n"},
      {{"--width", "10"}, ten},
      {{"-w7"}, "青い鳥が扉を叩\nく。青い鳥が扉\nを叩く。青い鳥\nが扉を叩く。\n"},
      {{"-w", "10", "-p", "2"}, ten + "\n" + ten},
      // The ideographic space takes a place of the first line.
      {{"-w", "10", "--indent"}, kIndent + s + "\n" + "青い鳥が扉を叩く。青\nい鳥が扉を叩く。\n"},
      {{"-w", "8", "-e", "sjis"}, sjis(s + "\n" + s + "\n" + s + "\n")},
      {{"-w", "4", "-S", "1"}, "青い鳥が\n扉を叩く。\n"},
      {{"-w", "1000000000"}, p + "\n"},
      // く goes down with 。 instead of 。 hanging.
      {{"-w", "8", "--no-hang"}, "青い鳥が扉を叩\nく。青い鳥が扉を\n叩く。青い鳥が扉\nを叩く。\n"},
      {{"--no-hang", "-w", "9"}, s + "\n" + s + "\n" + s + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const std::string out = output_of(c.arguments, {"-i", "fix"});
    EXPECT_EQ(out, c.text);
  }
}

TEST_F(MojakText, WritesExactlyTheCharactersAskedFor) {
  put_dictionary("fix.mj1", same_sentence());
  // Neither line feeds nor indentation count towards --chars, but the full stop does: 1 leaves
  // room for 。 alone, and 9 is exactly the fixed sentence.
  struct Case {
    Arguments arguments;
    std::size_t chars;
    // Left empty where only the count and the final full stop are checked.
    std::optional<std::string> text;  // when the rules fix it
  } cases[] = {
      {{"-c", "1"}, 1, "。\n"},
      {{"--chars=2"}, 2, std::nullopt},
      {{"--chars", "9"}, 9, kSentence + "\n"},
      {{"-c9", "--indent"}, 9, kIndent + kSentence + "\n"},
      {{"-c", "9", "-w", "4"}, 9, "青い鳥が\n扉を叩く。\n"},
      {{"-c", "1000"}, 1000, std::nullopt},
      {{"-c", "1000", "--indent", "-w", "10"}, 1000, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const std::string out = output_of(c.arguments, {"-i", "fix"});
    if (c.text) {
      EXPECT_EQ(out, *c.text);
    }
    EXPECT_TRUE(out.ends_with("。\n")) << out;
    // The indentation is no part of the count; the fixture has no other ideographic space.
    std::string counted = out;
    // The loop has no step of its own: each pass erases one indentation and searches again from
    // the front until none is left. The erase is by bytes, three for U+3000.
    for (std::size_t at; (at = counted.find(kIndent)) != std::string::npos;)
      counted.erase(at, kIndent.size());
    EXPECT_EQ(characters(counted), c.chars) << out;
  }
}

// Several phrases a section, so that the seed decides the text.
std::vector<std::string> varied() {
  // The settings not given here are left at their defaults. The same seven sections in the same
  // order as in same_sentence(), but with more than one phrase in each, and two sentences a
  // paragraph.
  return {"/SN2",          "古い時計",    "駅前の本屋",   "小さな庭",   "冬の湖",
          "@nouns",        "は",          "が",           "だけが",     "@subject markers",
          "ゆっくりと",    "雨の日には",  "@adverbials",  "窓を閉める", "手紙を書く",
          "歌を歌う",      "@transitive", "を探している", "に見える",   "@noun predicates",
          "けれど、",      "ので、",      "@conjunctive", "らしい",     "かもしれない",
          "@sentence ends"};
}

TEST_F(MojakText, TheSeedDecidesTheText) {
  put_dictionary("fix.mj1", varied());
  const auto with_seed = [&](const Arguments& seed) {
    return output_of(seed, {"-i", "fix", "-p", "3"});
  };
  const std::string first = with_seed({"--seed=7"});
  EXPECT_EQ(with_seed({"--seed", "7"}), first);
  // Two seeds could in principle draw the same text; three paragraphs from these lists keep 7 and
  // 8 apart. A change to varied() can upset this without any fault in the program.
  EXPECT_NE(with_seed({"--seed=8"}), first);
  // The ends of the accepted range and the two values around the 16-bit boundary. Only success and
  // some output are asked of them.
  for (const char* seed : {"--seed=0", "--seed=65535", "--seed=65536", "--seed=4294967295"}) {
    SCOPED_TRACE(seed);
    EXPECT_NE(with_seed({seed}), "");
  }
  // Without a seed the clock's seconds start the generator (their low 16 bits).
  const std::time_t before = std::time(nullptr);
  const std::string unseeded = with_seed({});
  const std::time_t after = std::time(nullptr);
  bool found = false;
  // Usually one or two seconds to try; the loop stops at the first match. The mask does what the
  // program does to the clock: a time of 65537 would be tried as seed 1.
  for (std::time_t t = before; t <= after && !found; ++t)
    found = with_seed({"--seed=" + std::to_string(t & 0xffff)}) == unseeded;
  EXPECT_TRUE(found) << "the text of no second from " << before << " to " << after;
}

TEST_F(MojakText, WritesTheOutputFile) {
  put_dictionary("fix.mj1", same_sentence());
  // Longer than the new text, which is 81 + 2 + 81 + 1 = 165 bytes. If the old file were not
  // emptied, its remaining x characters would follow the text.
  put_file("old.txt", std::string(1000, 'x'));
  const std::string expected = kParagraph + "\n\n" + kParagraph + "\n";
  for (const Arguments& arguments : {Arguments{"-o", "new.txt"}, Arguments{"--output=old.txt"}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    Arguments all = arguments;
    all.insert(all.end(), {"-i", "fix", "-p", "2"});
    const Finished f = text(all);
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.err, "");
    EXPECT_EQ(f.out, "");
  }
  EXPECT_EQ(file("new.txt"), expected);
  EXPECT_EQ(file("old.txt"), expected) << "a file that was there is emptied first";
}

TEST_F(MojakText, RefusesToWriteOverItsDictionary) {
  put_dictionary("fix.mj1", same_sentence());
  // Kept to compare after every case. Opening the output empties an existing file, so the program
  // has to notice the clash before it opens anything for writing.
  const std::string bytes = file("fix.mj1");
  std::filesystem::create_directory(cwd_ / "dir.d");
  std::filesystem::create_symlink("fix.mj1", cwd_ / "link.txt");
  // A relative link target is resolved from the folder that holds the link, hence the ../ here and
  // none in the link above.
  std::filesystem::create_symlink("../fix.mj1", cwd_ / "dir.d/fix.mj1");
  // A hard link has a path of its own and no link to follow, so comparing names or resolved paths
  // cannot find this case; the files themselves have to be compared.
  std::filesystem::create_hard_link(cwd_ / "fix.mj1", cwd_ / "hard.txt");
  struct Case {
    Arguments arguments;
    std::string output;  // as the message names it
  } cases[] = {
      {{"-i", "fix", "-o", "fix.mj1"}, "fix.mj1"},
      {{"-i", "fix.mj1", "--output=./fix.mj1"}, "./fix.mj1"},
      {{"-i", "fix", "-o", (cwd_ / "fix.mj1").string()}, (cwd_ / "fix.mj1").string()},
      {{"-i", "fix", "-o", "link.txt"}, "link.txt"},      // a symbolic link to it
      {{"-i", "dir.d/fix", "-o", "fix.mj1"}, "fix.mj1"},  // the dictionary through a link
      {{"-i", "fix", "-o", "hard.txt"}, "hard.txt"},      // another name of the same file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Finished f = text(c.arguments);
    // The message names the dictionary as it was opened, with the extension added: dir.d/fix
    // becomes dir.d/fix.mj1. This relies on each row beginning with -i and the name.
    const std::string dictionary =
        c.arguments[1].ends_with(".mj1") ? c.arguments[1] : c.arguments[1] + ".mj1";
    EXPECT_EQ(f.status, 1);
    EXPECT_EQ(f.out, "");
    EXPECT_EQ(f.err, "mojak-text: cannot write " + c.output + ": it is the dictionary " +
                         dictionary + "\n");
    EXPECT_EQ(file("fix.mj1"), bytes) << "the dictionary is left as it was";
  }
  // The output must not have been put in the link's place either, which a comparison of the
  // dictionary's bytes would not show.
  EXPECT_TRUE(std::filesystem::is_symlink(cwd_ / "link.txt"));
}

TEST_F(MojakText, KeepsControlBytesInAPipe) {
  // On a terminal they are shown in caret form (a test of its own, in a terminal).
  put_dictionary("fix.mj1", same_sentence("猫\x1b[31m\x7f"));
  const std::string s = sentence_of("猫\x1b[31m\x7f");
  EXPECT_EQ(output_of({"-i", "fix"}, {}), s + s + s + "\n");
  EXPECT_EQ(output_of({"-i", "fix", "-e", "sjis"}, {}), sjis(s + s + s + "\n"));
}

TEST_F(MojakText, ReportsSettingsItCannotApply) {
  std::vector<std::string> lines = same_sentence();
  lines.insert(lines.begin(), {"/ZZ3 ' 謎の設定", "/QQ\x1b]0;title\a"});
  put_dictionary("fix.mj1", lines);
  const Finished f = text({"-i", "fix"});
  EXPECT_EQ(f.status, 0);
  // Unknown settings are only warned of: the status stays 0 and the text is unaffected. The line
  // is quoted whole, its note included, with control bytes in caret form: 0x1b is shown as ^[ and
  // 0x07 as ^G.
  EXPECT_EQ(f.err,
            "mojak-text: fix.mj1:1: setting ignored: /ZZ3 ' 謎の設定\n"
            "mojak-text: fix.mj1:2: setting ignored: /QQ^[]0;title^G\n");
  EXPECT_EQ(f.out, kParagraph + "\n");
}

TEST_F(MojakText, WarnsOfADictionaryOfMarksOnly) {
  // Adverbials that are never drawn, and every other section empty.
  put_file("marks.mj1", "/SH100\n@\n@\nsotto\n@\n@\n@\n@\n@\n");
  const Finished f = text({"-i", "marks", "-S", "2"});
  EXPECT_EQ(f.status, 0);
  // Compared whole: the warning comes once, though two sentences are written.
  EXPECT_EQ(f.err,
            "mojak-text: marks.mj1: every phrase that a sentence can hold is empty or missing: "
            "each sentence is only its marks\n");
  EXPECT_EQ(f.out.find("sotto"), std::string::npos) << f.out;
}

TEST_F(MojakText, RefusesAWrongCommandLine) {
  put_dictionary("fix.mj1", same_sentence());
  // The shared end of the messages for --paragraphs. The rows 0 and 1000000001 lie just outside
  // the range, and the long row of nines does not fit in 64 bits.
  const std::string paragraphs = "for --paragraphs (a number from 1 to 1000000000)";
  struct Case {
    Arguments arguments;
    std::string message;
  } cases[] = {
      {{"-p", "0"}, "invalid value '0' " + paragraphs},
      {{"--paragraphs=1000000001"}, "invalid value '1000000001' " + paragraphs},
      {{"-p", "99999999999999999999999"}, "invalid value '99999999999999999999999' " + paragraphs},
      {{"-p", "+1"}, "invalid value '+1' " + paragraphs},
      {{"-p", "-1"}, "invalid value '-1' " + paragraphs},
      {{"-p", " 1"}, "invalid value ' 1' " + paragraphs},
      {{"-p", "1 "}, "invalid value '1 ' " + paragraphs},
      {{"-p", "1x"}, "invalid value '1x' " + paragraphs},
      {{"-p", "0x10"}, "invalid value '0x10' " + paragraphs},
      {{"-p", ""}, "invalid value '' " + paragraphs},
      {{"-S", "0"}, "invalid value '0' for --sentences (a number from 1 to 1000000000)"},
      {{"--chars=abc"}, "invalid value 'abc' for --chars (a number from 1 to 1000000000)"},
      {{"-w", "0"}, "invalid value '0' for --width (a number from 1 to 1000000000)"},
      {{"--seed=4294967296"},
       "invalid value '4294967296' for --seed (a number from 0 to 4294967295)"},
      {{"--seed=-1"}, "invalid value '-1' for --seed (a number from 0 to 4294967295)"},
      {{"--seed="}, "invalid value '' for --seed (a number from 0 to 4294967295)"},
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"--bogus=1"}, "unrecognized option '--bogus'"},
      {{"-x"}, "invalid option -- 'x'"},
      {{"-p"}, "option requires an argument -- 'p'"},
      {{"--paragraphs"}, "option '--paragraphs' requires an argument"},
      {{"--para"}, "option '--paragraphs' requires an argument"},
      {{"--seed"}, "option '--seed' requires an argument"},
      {{"--indent=yes"}, "option '--indent' doesn't allow an argument"},
      {{"--help=1"}, "option '--help' doesn't allow an argument"},
      {{"--s=1"}, "option '--s' is ambiguous"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"stray", "-p", "1"}, "unexpected argument 'stray'"},
      {{"-"}, "unexpected argument '-'"},
      {{"--", "-p"}, "unexpected argument '-p'"},
      {{"-p", "1", "-S", "2"}, "--paragraphs, --sentences and --chars exclude each other"},
      {{"-S", "1", "--chars=5"}, "--paragraphs, --sentences and --chars exclude each other"},
      {{"-c", "3", "-p", "2"}, "--paragraphs, --sentences and --chars exclude each other"},
      {{"-f", "html", "-w", "5"}, "--width needs the plain format"},
      {{"-w", "5", "-f", "json"}, "--width needs the plain format"},
      {{"-f", "json", "--indent"}, "--indent needs the plain format"},
      {{"--no-hang"}, "--no-hang needs --width"},
      {{"--no-hang", "-f", "html"}, "--no-hang needs --width"},
      {{"-f", "json", "-e", "sjis"}, "--format=json needs the utf-8 encoding"},
      {{"-f", "xml"}, "unknown format 'xml'"},
      {{"-f", "HTML"}, "unknown format 'HTML'"},
      {{"-e", "latin1"}, "unknown encoding 'latin1'"},
      {{"--dictionary-encoding=latin1"}, "unknown dictionary encoding 'latin1'"},
      {{"--verbose"}, "--verbose needs --check"},
      {{"--avoid", "mine.words"}, "--avoid needs --check"},
      {{"--check", "--avoid="}, "empty file name for --avoid"},
      {{"-o", ""}, "empty file name for --output"},
      {{"--dictionary="}, "empty file name for --dictionary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    // A valid start, so that the row's own arguments are the only thing wrong. They go last, which
    // leaves a bare -p or --seed with nothing after it to take as its value.
    Arguments arguments{"-i", "fix", "-o", "out.txt"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    expect_usage_error(text(arguments), c.message);
    // The command line has to be checked to its end before the output is opened, or out.txt would
    // be listed here as well.
    EXPECT_EQ(listing(), std::vector<std::string>{"fix.mj1"}) << "no output file";
  }
}

TEST_F(MojakText, ReportsADictionaryItCannotLoad) {
  std::filesystem::create_directory(cwd_ / "dir.d");
  // Three sections closed of seven.
  const std::string short_bytes = dictionary_file({"猫", "@", "が", "@", "静かに", "@"});
  put_file("short.mj1", short_bytes);
  std::vector<std::string> crowded = same_sentence();
  // Index 8 is the fixture's own noun, so the new lines land in the first section and make 2500
  // nouns with it, which is more than the parser accepts.
  crowded.insert(crowded.begin() + 8, 2499, "犬");
  put_dictionary("crowded.mj1", crowded);
  put_file("emoji.mj1", "\xef\xbb\xbf猫\n@\n😀\n@\n");
  put_file("bytes.mj1", "\xef\xbb\xbf猫\n\xff\n");
  // Gets the expected message from the library itself, run in the test process, so its wording is
  // not repeated here. If the bytes load after all, the test fails and the message is empty.
  const auto parse_error = [](const std::string& bytes, const std::string& name) {
    try {
      Dictionary::parse(bytes, {name});
    } catch (const Error& e) {
      return std::string(e.what());
    }
    ADD_FAILURE() << name << " loads";
    return std::string();
  };
  struct Case {
    Arguments arguments;
    std::string message;  // the message, or its start when it ends with ": "
  } cases[] = {
      {{"-i", "missing"}, "missing.mj1: "},
      {{"-i", "dir.d"}, "dir.d: "},
      {{"-i", "short"}, parse_error(short_bytes, "short.mj1")},
      {{"-i", "crowded"}, parse_error(dictionary_file(crowded), "crowded.mj1")},
      {{"-i", "emoji"}, "emoji.mj1:3: character U+1F600 cannot be written in Shift-JIS (CP932)"},
      {{"-i", "bytes"}, "bytes.mj1:2: byte 0xFF forms no UTF-8 character"},
  };
  // These look rows up by their place in the table, so a row added above them shifts the indexes.
  // They check that the library's message really names the file, as comparing it with the
  // program's alone would not.
  EXPECT_TRUE(cases[2].message.starts_with("short.mj1")) << cases[2].message;
  EXPECT_TRUE(cases[3].message.starts_with("crowded.mj1:")) << cases[3].message;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Arguments arguments = c.arguments;
    arguments.insert(arguments.end(), {"-o", "out.txt"});
    const Finished f = text(arguments);
    EXPECT_EQ(f.status, 1);
    EXPECT_EQ(f.out, "");
    if (c.message.ends_with(": ")) {
      EXPECT_TRUE(f.err.starts_with("mojak-text: " + c.message)) << f.err;
      // The first line feed is also the last byte, so there is one line. An empty standard error
      // would slip through this test, but the one above it catches that.
      EXPECT_EQ(f.err.find('\n'), f.err.size() - 1) << "one line: " << f.err;
    } else {
      EXPECT_EQ(f.err, "mojak-text: " + c.message + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(cwd_ / "out.txt")) << "no output file";
  }
}

TEST_F(MojakText, WithoutADictionaryHereReadsTheInstalledOne) {
  const std::string installed = Dictionary::installed_path();
  // With a dictionary installed the program would succeed, and the failure could not be seen; the
  // test is then skipped, not failed.
  if (std::filesystem::exists(installed)) GTEST_SKIP() << "a dictionary is installed";
  // No -i, and nothing put in the folder: the search for the default dictionary has to fall
  // through to the installed path, and the error must name that path.
  const Finished f = text({"-o", "out.txt"});
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.out, "");
  EXPECT_TRUE(f.err.starts_with("mojak-text: " + installed + ": ")) << f.err;
  EXPECT_FALSE(std::filesystem::exists(cwd_ / "out.txt"));
}

// The list of the installed dictionaries is worked out in a test of its own, on an install.
TEST_F(MojakText, ReportsAnInstalledFolderItCannotList) {
  const std::string folder = Dictionary::installed_folder();
  if (std::filesystem::exists(folder)) GTEST_SKIP() << "dictionaries are installed";
  const Finished f = text({"--list-dictionaries"});
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.out, "");
  // The folder does not exist, so the reason is the system's text for ENOENT. It is taken from
  // strerror, as its wording can vary with the system and locale.
  EXPECT_EQ(f.err, "mojak-text: " + folder + ": " + std::strerror(ENOENT) + "\n");
}

TEST_F(MojakText, ReportsAFailedWrite) {
  put_dictionary("fix.mj1", same_sentence());
  std::filesystem::create_directory(cwd_ / "dir.d");
  const std::string full = std::strerror(ENOSPC);
  ProgramSetup closed;
  closed.output = ProgramSetup::Output::Closed;
  ProgramSetup on_full;
  on_full.output = ProgramSetup::Output::File;
  // On Linux each write to this device fails with ENOSPC, which stands in for a full disk.
  on_full.output_file = "/dev/full";
  // One paragraph is 82 bytes, while 2000 come to 165999, more than a usual stream buffer holds.
  // So the error can come at the final flush or in the middle of writing, and both must give the
  // same message and status 1.
  struct Case {
    Arguments arguments;
    ProgramSetup setup;
    std::string message;
  } cases[] = {
      {{"-i", "fix", "-o", "/dev/full"}, {}, "write error: /dev/full: " + full},
      {{"-i", "fix", "-p", "2000", "--output=/dev/full"}, {}, "write error: /dev/full: " + full},
      {{"-i", "fix"}, on_full, "write error: " + full},
      {{"-i", "fix", "-p", "2000"}, on_full, "write error: " + full},
      {{"--help"}, on_full, "write error: " + full},
      {{"--version"}, on_full, "write error: " + full},
      {{"-i", "fix"}, closed, "write error: " + std::string(std::strerror(EBADF))},
      {{"-i", "fix", "-o", "dir.d"},
       {},
       "cannot create dir.d: " + std::string(std::strerror(EISDIR))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Finished f = text(c.arguments, c.setup);
    EXPECT_EQ(f.status, 1);
    EXPECT_EQ(f.out, "");
    EXPECT_EQ(f.err, "mojak-text: " + c.message + "\n");
  }
}

TEST_F(MojakText, EndsAtOnceWhenItsReaderGoesAway) {
  put_dictionary("fix.mj1", same_sentence());
  for (const bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE at its default");
    ProgramSetup setup;
    // The reader takes a few bytes and then closes its end, as head does. The text asked for is
    // about 8.3 million bytes, far more than a pipe usually holds, so the program cannot finish
    // before it notices.
    setup.output = ProgramSetup::Output::ClosedEarly;
    setup.read_before_closing = 10;
    setup.sigpipe_ignored = ignored;
    const auto start = std::chrono::steady_clock::now();
    const Finished f = text({"-i", "fix", "-p", "100000"}, setup);
    const auto took = std::chrono::steady_clock::now() - start;
    // Expected in both rounds. With SIGPIPE ignored a write just fails with EPIPE, so the program
    // itself must still see to it that it dies of the signal, and silently.
    EXPECT_EQ(f.signal, SIGPIPE);
    EXPECT_EQ(f.err, "");
    // Ten bytes, not characters: the three of 青い鳥 take nine, and the tenth is the first byte of が.
    EXPECT_EQ(f.out, kSentence.substr(0, 10));
    // A generous limit: it is there to catch a program that goes on generating text after its
    // reader has gone.
    EXPECT_LT(took, std::chrono::seconds(5));
  }
}

TEST_F(MojakText, PrintsItsHelpAndVersion) {
  // No dictionary here: neither needs one, and nothing after them is read.
  for (const Arguments& arguments :
       {Arguments{"--help"}, Arguments{"-h"}, Arguments{"--he"}, Arguments{"-h", "--bogus"}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const Finished f = text(arguments);
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.err, "");
    // Only the first line is fixed here; the loop below asks that each option be mentioned
    // somewhere, in any order and with any description.
    EXPECT_TRUE(f.out.starts_with("Usage: mojak-text [OPTION]...\n")) << f.out;
    for (const char* option :
         {"-i, --dictionary=FILE", "-p, --paragraphs=N", "-S, --sentences=N", "-c, --chars=N",
          "--seed=N", "-e, --encoding=ENC", "-w, --width=N", "--indent", "-f, --format=FMT",
          "-o, --output=FILE", "--list-dictionaries", "--dictionary-encoding=ENC", "--check",
          "--verbose", "--no-hang", "--avoid=FILE", "-h, --help", "-V, --version"})
      EXPECT_NE(f.out.find(option), std::string::npos) << option;
  }
  // A stray argument is an error elsewhere, but after -V it is not reached.
  for (const Arguments& arguments : {Arguments{"--version"}, Arguments{"-V", "stray"}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const Finished f = text(arguments);
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.err, "");
    // The number comes from the library the test is linked with, so the program must have been
    // built from the same version.
    EXPECT_EQ(f.out, "mojak-text " + std::string(version()) + "\n");
  }
}

}  // namespace
}  // namespace mojak
