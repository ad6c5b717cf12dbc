// mojak-text --check on fixtures whose reports are worked out by hand: one of every kind of
// report, the faults of a UTF-8 file, the largest dictionary passed, a clean dictionary and the
// shipped one; --verbose, several files, the statuses and the usage errors; the words of a word
// list found in phrases, the notes, and the list's format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "fake_platform.h"
#include "mojak/mojak.h"
#include "program_run.h"

namespace mojak {
namespace {

using testing::Finished;
using testing::ProgramSetup;
using testing::sjis;

using Arguments = std::vector<std::string>;

// A file from lines of Shift-JIS bytes, each ended by CR LF.
std::string file_of(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::string repeated(std::string_view text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

// One of every report, a line each, numbered as in the file.
const std::vector<std::string> kEveryReport = {
    sjis("' every report once"),                                // 1
    "/MX3",                                                     // 2
    "/mx4",                                                     // 3  MX again
    "/ZZ1",                                                     // 4  no such setting
    "/",                                                        // 5  too short
    "/SN-2",                                                    // 6  a negative number
    sjis("/KT\"。\"  ' the full stop of every sentence here"),  // 7  47 bytes and the LF
    sjis("/TT、"),                                              // 8  no quotes
    sjis("猫"),                                                 // 9
    sjis("古い時計"),                                           // 10
    sjis("猫"),                                                 // 11 line 9 again
    sjis(repeated("あ", 110)),                                  // 12 220 bytes
    std::string(239, 'x') + "tail",                             // 13 a line of two pieces
    "\x1b[31m" + sjis("赤") + "\x1b[0m",                        // 14 control bytes
    "ab\x82",                                                   // 15 a lone lead byte
    "\x85\x40",                                                 // 16 no character there
    "x\xfd",                                                    // 17 nor here
    std::string("ab\0cd", 5),                                   // 18
    sjis("@名詞"),                                              // 19
    sjis("@主語"),                                              // 20 an empty section
    sjis("ゆっくりと"),                                         // 21
    "@",                                                        // 22
    sjis("走る"),                                               // 23 no continuative form
    sjis("高い"),                                               // 24 高いし、 reads well
    sjis("手紙を書く"),                                         // 25
    "@",                                                        // 26
    sjis("だ"),                                                 // 27 だし、 reads well
    sjis("猫だ"),                                               // 28
    sjis("高い"),                                               // 29 in another section: no repeat
    "@",                                                        // 30
    sjis("けれど、"),                                           // 31
    "@",                                                        // 32
};

const std::vector<std::string> kEveryReportFound = {
    "every.mj1:3: MX set again (first at line 2): this line counts",
    "every.mj1:4: setting ignored: no setting is named 'ZZ'",
    "every.mj1:5: setting ignored: too short to name a setting",
    "every.mj1:6: setting ignored: SN takes no number below 0",
    "every.mj1:7: setting ignored: a KT line holds at most 40 bytes, its line feed counted "
    "(this one 48)",
    "every.mj1:8: setting ignored: the TT mark stands between two double quotes",
    "every.mj1:11: the same phrase as line 9",
    "every.mj1:12: phrase longer than 199 bytes in Shift-JIS: only its first 199 are kept, the "
    "last of them half a character",
    "every.mj1:13: phrase longer than 199 bytes in Shift-JIS: only its first 199 are kept",
    "every.mj1:13: line longer than 239 bytes: from byte 240 on it is read as a line of its own",
    "every.mj1:14: control byte 0x1B in the line",
    "every.mj1:15: lead byte 0x82 without a trail byte",
    "every.mj1:16: bytes 0x85 0x40 form no Shift-JIS character",
    "every.mj1:17: byte 0xFD forms no Shift-JIS character",
    "every.mj1:18: a NUL byte after byte 2 ends the line's text",
    "every.mj1:20: section 2 (subject markers) holds no phrase",
    "every.mj1:23: no continuative form fits the ending of 走る: joined, it reads 走るし、",
    "every.mj1:33: the file ends in this line without a line feed: its last byte is dropped",
    "every.mj1:33: the dictionary ends with 6 of its seven sections closed by a line beginning "
    "with @",
};

// A dictionary with nothing to report; its comma mark is a full-width one.
const std::vector<std::string> kClean = {
    "' a small dictionary",
    "/MX3",
    "/TT\"，\"",
    "猫",
    "古い時計",
    "@nouns",
    "は",
    "が",
    "@",
    "ゆっくりと",
    "@",
    "窓を閉める",
    "手紙を書く",
    "@",
    "に見える",
    "猫だ",
    "@",
    "けれど、",
    "@",
    "らしい",
    "@",
};

std::string lines_of(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class Check : public testing::ProgramTest {
 protected:
  Finished check(const Arguments& arguments) {
    ProgramSetup setup;
    setup.binary = MOJAK_TEXT_BINARY;
    Arguments all{"--check"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return run(all, setup);
  }
};

TEST_F(Check, ReportsWhatWasWorkedOutByHand) {
  // The last line, section 7's only phrase, has no line end.
  put_file("every.mj1", file_of(kEveryReport) + sjis("らしい"));
  put_file("clean.mj1", testing::dictionary_file(kClean));
  // Two characters that Shift-JIS cannot hold on line 3: only the first is told. Lines 4 and 5
  // would read alike once converted, and lines 11 and 13 as predicates with no continuative form:
  // a line's fault is all that is told of it.
  put_file("faults.mj1",
           "\xef\xbb\xbf猫\n😀の絵\n𠮷野家😀\n\xe3\x81\n\xff\n"
           "@\nが\n@\nそっと\n@\n扉を叩く😀\n@\nに見える\xe3\n@\nので、\n@\nらしい\n@\n");
  // The 2500th phrase, on line 2500, is one too many.
  std::string crowded;
  for (int i = 1; i <= 2500; ++i) crowded += "p" + std::to_string(i) + "\n";
  put_file("crowded.mj1", crowded + "@\n@\n@\n@\n@\n@\n@\n");
  // A line that the LF alone goes past, and one whose 239th byte is a lead byte: its trail
  // byte begins the next piece, and no lead byte is alone.
  put_file("edge.mj1", file_of({std::string(239, 'x'), std::string(238, 'y') + sjis("猫"), "@",
                                sjis("が"), "@", sjis("そっと"), "@", sjis("扉を叩く"), "@",
                                sjis("に見える"), "@", sjis("ので、"), "@", sjis("らしい"), "@"}));
  struct Case {
    Arguments arguments;
    std::vector<std::string> report;
  } cases[] = {
      {{"every.mj1"}, kEveryReportFound},
      {{"edge.mj1"},
       {"edge.mj1:1: phrase longer than 199 bytes in Shift-JIS: only its first 199 are kept",
        "edge.mj1:2: phrase longer than 199 bytes in Shift-JIS: only its first 199 are kept",
        "edge.mj1:2: line longer than 239 bytes: from byte 240 on it is read as a line of its "
        "own"}},
      {{"clean.mj1"}, {}},
      {{"faults.mj1"},
       {"faults.mj1:2: character U+1F600 cannot be written in Shift-JIS (CP932)",
        "faults.mj1:3: character U+20BB7 cannot be written in Shift-JIS (CP932)",
        "faults.mj1:4: bytes 0xE3 0x81 form no UTF-8 character",
        "faults.mj1:5: byte 0xFF forms no UTF-8 character",
        "faults.mj1:11: character U+1F600 cannot be written in Shift-JIS (CP932)",
        "faults.mj1:13: byte 0xE3 forms no UTF-8 character"}},
      {{"crowded.mj1"}, {"crowded.mj1:2500: more than 2499 phrases"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Finished f = check(c.arguments);
    std::string expected;
    for (const std::string& line : c.report) expected += line + "\n";
    EXPECT_EQ(f.out, expected);
    EXPECT_EQ(f.err, "");
    EXPECT_EQ(f.status, c.report.empty() ? 0 : 1);
  }
}

// The seven sections, one phrase each, with nothing to report.
const std::vector<std::string> kSections = {
    "a", "@", "b", "@", "c", "@", sjis("書く"), "@", sjis("猫だ"), "@", "d", "@", "e", "@",
};

std::vector<std::string> then(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

std::string cr_ended(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r";
  return bytes;
}

TEST_F(Check, TellsWhatTheLoaderPassesOverSilently) {
  // Old Mac line ends: the loader sees a single line of 80 short phrases and the sections, and
  // nothing of that line but its CR bytes is told.
  std::vector<std::string> short_phrases;
  for (int i = 10; i < 90; ++i) short_phrases.push_back("p" + std::to_string(i));
  put_file("mac.mj1", cr_ended(then(short_phrases, kSections)));
  // CR LF ends are DOS text; a CR inside a line joins its two halves.
  put_file("stray.mj1", file_of(then({"x\ry"}, kSections)));
  // Line 2 ends at the 0x1A: the rest of the file is never read.
  put_file("cut.mj1", file_of(then({"a",
                                    "bc\x1a"
                                    "de"},
                                   kSections)));
  // After the seventh section: what is neither a comment nor empty; five such lines, three told.
  put_file("after.mj1", file_of(then(kSections, {"more", "' a note", "", "@", "/MX3", "x", "y"})));
  // Comments, empty lines and a 0x1A after the seventh section, and what follows a 0x1A there,
  // are no loss.
  put_file("quiet.mj1", file_of(then(kSections, {"' the end", ""})) +
                            "\x1a"
                            "after the mark\n");
  // A line meant as a comment and one meant as a section's end, in a noun section and among the
  // predicates (where no continuative form is looked for).
  put_file("meant.mj1",
           file_of({"a", "# a note", sjis("＠名詞"), "@", "b", "@", "c", "@", sjis("書く"),
                    "# verbs", "@", sjis("猫だ"), "@", "d", "@", "e", "@"}));
  // UTF-8 characters that code page 932 holds only as others, or not at all (a tag character);
  // each once a line, and the yen sign, on five lines, told three times.
  put_file("variants.txt",
           "\xef\xbb\xbf"
           "猫\\犬¥\n"
           "—‖−〜\n"
           "¢£¬‾\n"
           "a\U000E0041b\n"
           "¥¥1\n¥2\n¥3\n¥4\n"
           "@\nb\n@\nc\n@\n書く\n@\n猫だ\n@\nd\n@\ne\n@\n");
  // One line of a million bytes: 2500 pieces of 239 bytes are read as phrases before there are
  // too many; each kind of report is given three times.
  put_file("long.mj1", file_of(then({std::string(1000000, 'x')}, kSections)));
  const std::string cut = "phrase longer than 199 bytes in Shift-JIS: only its first 199 are kept";
  const std::string same = "the same phrase as line 1";
  struct Case {
    std::string file;
    std::vector<std::string> report;
  } cases[] = {
      {"mac.mj1",
       {"1: CR line ends: convert to LF or CR LF",
        "1: the dictionary ends with 0 of its seven sections closed by a line beginning with @"}},
      {"stray.mj1", {"1: CR line ends: convert to LF or CR LF"}},
      {"cut.mj1",
       {"2: 0x1A ends the file here: the lines after it are never read",
        "2: the dictionary ends with 0 of its seven sections closed by a line beginning with @"}},
      {"after.mj1",
       {"15: this line comes after the seventh section and is never read",
        "18: this line comes after the seventh section and is never read",
        "19: this line comes after the seventh section and is never read",
        "19: … and 2 more lines like it"}},
      {"quiet.mj1", {}},
      {"meant.mj1",
       {"2: a line beginning with # is a phrase: comments begin with '",
        "3: a full-width ＠ does not end a section",
        "10: a line beginning with # is a phrase: comments begin with '"}},
      {"variants.txt",
       {"1: U+00A5 is read as 0x5C '\\'", "2: U+2014 is read as 0x81 0x5C '―'",
        "2: U+2016 is read as 0x81 0x61 '∥'", "2: U+2212 is read as 0x81 0x7C '－'",
        "2: U+301C is read as 0x81 0x60 '～'", "3: U+00A2 is read as 0x81 0x91 '￠'",
        "3: U+00A3 is read as 0x81 0x92 '￡'", "3: U+00AC is read as 0x81 0xCA '￢'",
        "3: U+203E is read as 0x7E '~'", "4: U+E0041 is dropped", "5: U+00A5 is read as 0x5C '\\'",
        "6: U+00A5 is read as 0x5C '\\'", "6: … and 2 more lines like it"}},
      {"long.mj1",
       {"1: " + cut,
        "1: line longer than 239 bytes: from byte 240 on it is read as a line of its own",
        "1: " + cut, "1: " + same,
        "1: line longer than 239 bytes: from byte 479 on it is read as a line of its own",
        "1: " + cut, "1: … and 2,497 more lines like it", "1: " + same,
        "1: line longer than 239 bytes: from byte 718 on it is read as a line of its own",
        "1: … and 2,496 more lines like it", "1: " + same, "1: … and 2,496 more lines like it",
        "1: more than 2499 phrases"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Finished f = check({c.file});
    std::string expected;
    for (const std::string& line : c.report) expected += c.file + ":" + line + "\n";
    EXPECT_EQ(f.out, expected);
    EXPECT_EQ(f.status, c.report.empty() ? 0 : 1);
  }
}

TEST_F(Check, VerboseShowsEveryPredicateJoined) {
  put_file("clean.mj1", testing::dictionary_file(kClean));
  put_file("every.mj1", file_of(kEveryReport) + sjis("らしい"));
  const Finished clean = check({"--verbose", "clean.mj1"});
  // The comma mark is the file's.
  EXPECT_EQ(clean.out,
            "clean.mj1:12: 窓を閉める → 窓を閉め，\n"
            "clean.mj1:13: 手紙を書く → 手紙を書き，\n"
            "clean.mj1:15: に見える → に見え，\n"
            "clean.mj1:16: 猫だ → 猫で，\n");
  EXPECT_EQ(clean.status, 0) << "a listing is no report";
  // Among the reports, in the order of the lines, after a report of the same line.
  const Finished every = check({"every.mj1", "--verbose"});
  std::vector<std::string> lines = kEveryReportFound;
  const auto after_23 =
      std::find_if(lines.begin(), lines.end(),
                   [](const std::string& line) { return line.starts_with("every.mj1:23:"); }) +
      1;
  lines.insert(after_23, {"every.mj1:23: 走る → 走るし、", "every.mj1:24: 高い → 高いし、",
                          "every.mj1:25: 手紙を書く → 手紙を書き、", "every.mj1:27: だ → だし、",
                          "every.mj1:28: 猫だ → 猫で、", "every.mj1:29: 高い → 高いし、"});
  std::string expected;
  for (const std::string& line : lines) expected += line + "\n";
  EXPECT_EQ(every.out, expected);
  EXPECT_EQ(every.status, 1);
}

TEST_F(Check, OurShippedDictionaryReportsNothing) {
  std::ifstream in(MOJAK_SHIPPED_DICTIONARY, std::ios::binary);
  const std::string shipped(std::istreambuf_iterator<char>(in), {});
  put_file("shipped.mj1", shipped);
  const Finished built = check({"shipped.mj1"});
  EXPECT_EQ(built.out, "");
  EXPECT_EQ(built.status, 0);
  // Its source, which is UTF-8 without the mark.
  const Finished source =
      check({"--dictionary-encoding=utf-8", MOJAK_SOURCE_DIR "/data/mojak.txt"});
  EXPECT_EQ(source.out, "");
  EXPECT_EQ(source.status, 0);
}

TEST_F(Check, ChecksEveryFileGivenOrTheDictionary) {
  put_file("clean.mj1", testing::dictionary_file(kClean));
  put_file("mojak.mj1", testing::dictionary_file(kClean));
  std::vector<std::string> twice = kClean;
  twice.insert(twice.begin() + 4, "猫");  // line 5: the noun of line 4 again
  put_file("twice.mj1", testing::dictionary_file(twice));
  // A file that cannot be read is told on standard error, and the others are still checked.
  const Finished f = check({"missing.mj1", "twice.mj1", "clean.mj1"});
  EXPECT_EQ(f.out, "twice.mj1:5: the same phrase as line 4\n");
  EXPECT_TRUE(f.err.starts_with("mojak-text: missing.mj1: ")) << f.err;
  EXPECT_EQ(f.err.find('\n'), f.err.size() - 1) << f.err;
  EXPECT_EQ(f.status, 1);
  const Finished unreadable = check({"missing.mj1", "clean.mj1"});
  EXPECT_EQ(unreadable.out, "");
  EXPECT_EQ(unreadable.status, 1);
  // Without a FILE: the dictionary that composing would read, named as -i names it.
  const Finished dictionary = check({"-i", "twice"});
  EXPECT_EQ(dictionary.out, "twice.mj1:5: the same phrase as line 4\n");
  const Finished by_default = check({});
  EXPECT_EQ(by_default.out, "");
  EXPECT_EQ(by_default.status, 0);
  // The files are read in the encoding asked for: here UTF-8 without the mark.
  put_file("plain.txt", lines_of(twice));
  EXPECT_EQ(check({"--dictionary-encoding=utf-8", "plain.txt"}).out,
            "plain.txt:5: the same phrase as line 4\n");
}

TEST_F(Check, TellsOfTheEncodingItFinds) {
  put_file("clean.mj1", testing::dictionary_file(kClean));
  // UTF-8 without the mark, as editors save it: read as UTF-8, nothing to report.
  put_file("plain.txt", lines_of(kClean));
  const Finished plain = check({"plain.txt"});
  EXPECT_EQ(plain.out, "");
  EXPECT_EQ(plain.status, 0);
  // Half-width kana whose bytes are UTF-8 too (ﾃｽ, C3 BD, is ½): Shift-JIS, and how to say
  // otherwise. The rest are the empty sections.
  put_file("kana.mj1", "' kana\nneko\n\xc3\xbd\n@\nwa\n@\n@\n@\n@\n@\n@\n");
  const Finished kana = check({"kana.mj1"});
  EXPECT_EQ(kana.out,
            "kana.mj1:3: read as Shift-JIS, yet the file is valid UTF-8 too: if it was saved as "
            "UTF-8, say so (use --dictionary-encoding=utf-8)\n"
            "kana.mj1:7: section 3 (adverbial phrases) holds no phrase\n"
            "kana.mj1:8: section 4 (transitive predicates) holds no phrase\n"
            "kana.mj1:9: section 5 (noun predicates) holds no phrase\n"
            "kana.mj1:10: section 6 (conjunctive phrases) holds no phrase\n"
            "kana.mj1:11: section 7 (sentence-end phrases) holds no phrase\n");
  EXPECT_EQ(kana.status, 1);
  // A UTF-16 file is told on standard error, and the next file is still checked.
  put_file("u16.mj1", "\xff\xfe" + testing::utf16_from_utf8(lines_of(kClean)));
  const Finished u16 = check({"u16.mj1", "kana.mj1"});
  EXPECT_EQ(u16.err,
            "mojak-text: u16.mj1: the file is UTF-16 (its byte-order mark says so: "
            "little-endian, FF FE), which is not read: save it as UTF-8 or Shift-JIS\n");
  EXPECT_EQ(u16.out, kana.out);
  EXPECT_EQ(u16.status, 1);
}

TEST_F(Check, RefusesWhatCheckingDoesNotTake) {
  put_file("clean.mj1", testing::dictionary_file(kClean));
  struct Case {
    Arguments arguments;
    std::string message;
  } cases[] = {
      {{"-p", "2", "clean.mj1"}, "--paragraphs does not go with --check"},
      {{"--chars=5", "clean.mj1"}, "--chars does not go with --check"},
      {{"--seed=1", "clean.mj1"}, "--seed does not go with --check"},
      {{"-e", "sjis", "clean.mj1"}, "--encoding does not go with --check"},
      {{"-f", "html", "clean.mj1"}, "--format does not go with --check"},
      {{"-w", "8", "clean.mj1"}, "--width does not go with --check"},
      {{"--indent", "clean.mj1"}, "--indent does not go with --check"},
      {{"-o", "out.txt", "clean.mj1"}, "--output does not go with --check"},
      {{"-i", "clean", "clean.mj1"}, "--check takes either --dictionary or FILE arguments"},
      {{"--dictionary-encoding=ebcdic", "clean.mj1"}, "unknown dictionary encoding 'ebcdic'"},
      {{"--check=1"}, "option '--check' doesn't allow an argument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Finished f = check(c.arguments);
    EXPECT_EQ(f.status, 2);
    EXPECT_EQ(f.out, "");
    EXPECT_EQ(f.err,
              "mojak-text: " + c.message + "\nTry 'mojak-text --help' for more information.\n");
    EXPECT_EQ(listing(), std::vector<std::string>{"clean.mj1"}) << "no output file";
  }
}

// A phrase with a listed word in every section, one of each category of our list, and a subject
// marker listed again.
const std::vector<std::string> kListed = {
    "殺人者の手紙",      // 1  violence; 手紙 is a word of mine.words
    "詐欺の話",          // 2  crime
    "古い時計",          // 3  時計 is a word of mine.words, without a category
    "@",                 // 4
    "は",                // 5
    "が",                // 6
    "は",                // 7  line 5 again: a weighted marker
    "@",                 // 8
    "不倫のあとで",      // 9  sexuality
    "選挙の前に",        // 10 politics
    "@",                 // 11
    "差別を書く",        // 12 discrimination
    "大地震の話を書く",  // 13 disaster: a word inside a longer one
    "@",                 // 14
    "競馬だ",            // 15 vice
    "梅毒だ",            // 16 disease
    "@",                 // 17
    "借金のせいで、",    // 18 money
    "@",                 // 19
    "らしい",            // 20
    "@",                 // 21
};

std::string listed(int line, const std::string& word, const std::string& category) {
  return ":" + std::to_string(line) + ": " + word +
         " is on the list of words to keep out of filler" +
         (category.empty() ? "" : " (" + category + ")");
}

TEST_F(Check, ReportsPhrasesThatHoldAListedWord) {
  put_file("listed.mj1", testing::dictionary_file(kListed));
  put_file("mine.words", "# my own words\n手紙\tclient\r\n\n 時計 \n");
  // 地震 is 0x92 0x6E 0x90 0x6B: in 白n震 (0x94 0x92, n, 0x90 0x6B) its bytes stand from the
  // trail byte of 白 on, which is no word of the phrase. A phrase listed again in its section
  // is a problem, as it is in every section but the subject markers'.
  put_file("boundary.mj1",
           testing::dictionary_file({"白n震", "@", "が", "@", "そっと", "@", "書く", "@", "猫だ",
                                     "@", "白n震", "白n震", "@", "らしい", "@"}));
  put_file("weighted.mj1",
           testing::dictionary_file({"猫", "@", "は", "が", "は", "は", "@", "そっと", "@", "書く",
                                     "@", "猫だ", "@", "ので、", "@", "らしい", "@"}));
  put_file("bad.words", "猫\tanimal\n絵文字😀\n");
  const std::vector<std::string> ours = {
      listed(1, "殺人者", "violence"),
      listed(2, "詐欺", "crime"),
      ":7: note: the same subject marker as line 5: listed again, it is drawn more often",
      listed(9, "不倫", "sexuality"),
      listed(10, "選挙", "politics"),
      listed(12, "差別", "discrimination"),
      listed(13, "地震", "disaster"),
      listed(15, "競馬", "vice"),
      listed(16, "梅毒", "disease"),
      listed(18, "借金", "money"),
  };
  std::vector<std::string> with_mine = ours;
  with_mine.insert(with_mine.begin() + 1, listed(1, "手紙", "client"));
  with_mine.insert(with_mine.begin() + 3, listed(3, "時計", ""));
  struct Case {
    Arguments arguments;
    std::vector<std::string> out;  // each without the file's name, when it begins with ":"
    std::string err;
    int status;
  } cases[] = {
      {{"listed.mj1"}, ours, "", 1},
      {{"--avoid", "mine.words", "listed.mj1"}, with_mine, "", 1},
      {{"boundary.mj1"}, {":12: the same phrase as line 11"}, "", 1},
      // Notes alone: nothing to mend.
      {{"weighted.mj1"},
       {":5: note: the same subject marker as line 3: listed again, it is drawn more often",
        ":6: note: the same subject marker as line 3: listed again, it is drawn more often"},
       "",
       0},
      // A list that cannot be read, or breaks the format, stops the check.
      {{"--avoid=missing.words", "weighted.mj1"},
       {},
       "mojak-text: missing.words: No such file or directory\n",
       1},
      {{"--avoid=bad.words", "weighted.mj1"},
       {},
       "mojak-text: bad.words:2: 絵文字😀 cannot be written in Shift-JIS (CP932)\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Finished f = check(c.arguments);
    std::string expected;
    for (const std::string& line : c.out)
      expected += (line.starts_with(':') ? c.arguments.back() : "") + line + "\n";
    EXPECT_EQ(f.out, expected);
    EXPECT_EQ(f.err, c.err);
    EXPECT_EQ(f.status, c.status);
  }
}

TEST_F(Check, OurDictionariesHoldNoListedWord) {
  // As the build makes them, with the list that the build put beside them.
  for (const char* built : {MOJAK_SHIPPED_DICTIONARY, MOJAK_POLITE_DICTIONARY}) {
    SCOPED_TRACE(built);
    const Finished f = check({built});
    // Nothing but the notes of subject markers listed again to weigh them.
    std::istringstream lines(f.out);
    for (std::string line; std::getline(lines, line);)
      EXPECT_NE(line.find(": note: the same subject marker as line "), std::string::npos) << line;
    EXPECT_EQ(f.err, "");
    EXPECT_EQ(f.status, 0);
  }
}

TEST(WordList, OursIsFoundBesideTheDictionariesAndKeepsToItsCategories) {
  const std::string path = installed_word_list_path();
  EXPECT_EQ(std::filesystem::path(path).parent_path(),
            std::filesystem::path(Dictionary::installed_path()).parent_path());
  const std::vector<AvoidedWord> words = read_word_list(path);
  ASSERT_FALSE(words.empty());
  const std::set<std::string> categories = {"violence",  "crime",    "disease",
                                            "sexuality", "politics", "discrimination",
                                            "disaster",  "vice",     "money"};
  std::set<std::string> seen;
  for (const AvoidedWord& w : words) {
    EXPECT_TRUE(categories.contains(w.category)) << w.word << " is listed as " << w.category;
    EXPECT_TRUE(seen.insert(w.word).second) << w.word << " is listed twice";
    // A single character is found inside too many harmless words.
    const auto characters = std::count_if(w.word.begin(), w.word.end(), [](char b) {
      return (static_cast<unsigned char>(b) & 0xc0) != 0x80;
    });
    EXPECT_GE(characters, 2) << w.word;
  }
}

TEST(WordList, ReadsItsFormatOrTellsTheLineThatBreaksIt) {
  const std::vector<AvoidedWord> words =
      parse_word_list("# a comment\n\n  \t \n殺す\tviolence\r\n 時計 \n手紙\t client \nlast");
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[0].word, "殺す");
  EXPECT_EQ(words[0].category, "violence");
  EXPECT_EQ(words[1].word, "時計");
  EXPECT_EQ(words[1].category, "");
  EXPECT_EQ(words[2].category, "client");
  EXPECT_EQ(words[3].word, "last");
  struct Case {
    std::string text;
    Error::Code code;
    int line;
    std::string message;
  } cases[] = {
      {"a\n\xe3\x81\n", Error::Code::invalid_utf8, 2,
       "the line holds bytes that form no UTF-8 character"},
      {"# x\n😀\tfun\n", Error::Code::not_shift_jis, 2, "😀 cannot be written in Shift-JIS (CP932)"},
      {" \tviolence\n", Error::Code::invalid_argument, 1, "a category with no word before it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse_word_list(c.text, "w.words");
      ADD_FAILURE() << "read";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), c.code);
      EXPECT_EQ(e.file(), "w.words");
      EXPECT_EQ(e.line(), c.line);
      EXPECT_EQ(e.message(), c.message);
    }
  }
}

TEST(CheckLibrary, FindingsNameTheFileAndTheLineApart) {
  const std::string path = ::testing::TempDir() + "check-library.mj1";
  {
    std::ofstream out(path, std::ios::binary);
    out << testing::dictionary_file({"/MX3", "/MX4", "@", "@", "@", "@", "@", "@", "@"});
  }
  const CheckReport report = check_dictionary(path);
  ASSERT_EQ(report.problems.size(), 8u);
  EXPECT_EQ(report.problems[0].file, path);
  EXPECT_EQ(report.problems[0].line, 2);
  EXPECT_EQ(report.problems[0].message, "MX set again (first at line 1): this line counts");
  EXPECT_EQ(report.problems[7].message, "section 7 (sentence-end phrases) holds no phrase");
  EXPECT_TRUE(report.predicates.empty());
  try {
    check_dictionary(path + ".missing");
    ADD_FAILURE() << "a missing file is checked";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), Error::Code::cannot_read);
  }
  std::remove(path.c_str());
}

}  // namespace
}  // namespace mojak
