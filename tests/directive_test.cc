// Dictionary directives: each line's effect on the settings or its warning, the spans that the
// last rc decides, and whole runs whose text a dictionary's own directives shape.
#include "core/directive.h"

#include <gtest/gtest.h>

#include <sstream>

#include "console/files.h"
#include "console/run.h"
#include "fake_platform.h"

namespace mojak::core {
namespace {

using testing::crlf;
using testing::dictionary_file;
using testing::FakePlatform;
using testing::file_banner;
using testing::screen_banner;
using testing::sjis;
using testing::StringSource;

const std::string kSevenEnds = "@\n@\n@\n@\n@\n@\n@\n";

std::string describe(const Settings& s) {
  std::ostringstream text;
  text << "mn=" << s.mn << " mx=" << s.mx << " sn=" << s.sn << " rc=" << s.rc << " bm=" << s.bm
       << " sc=" << s.sc << " sh=" << s.sh << " sz=" << s.sz << " jt=" << s.jt << " kt=[" << s.kt
       << "] tt=[" << s.tt << "]";
  return text.str();
}

struct DirectiveCase {
  std::string line;           // the line as the loader hands it over, Shift-JIS
  void (*change)(Settings&);  // what it does to the default settings; null: refused
};

TEST(Directive, LinesSetSettingsOrAreRefused) {
  const std::string x34(34, 'x'), x35(35, 'x');
  const DirectiveCase cases[] = {
      // Either prefix; the key in any case.
      {"/MN5\n", [](Settings& s) { s.mn = 5; }},
      {"-mn5\n", [](Settings& s) { s.mn = 5; }},
      {"/Mn 5\n", [](Settings& s) { s.mn = 5; }},
      {"/mN+5\n", [](Settings& s) { s.mn = 5; }},
      // No digits read as 0, which the range raises to 1 without a warning.
      {"/mn0\n", [](Settings& s) { s.mn = 1; }},
      {"/mn\n", [](Settings& s) { s.mn = 1; }},
      {"/mn", [](Settings& s) { s.mn = 1; }},  // 3 bytes, no line feed
      {"/mnabc\n", [](Settings& s) { s.mn = 1; }},
      {"/mn=5\n", [](Settings& s) { s.mn = 1; }},   // '=' ends the number before its digits
      {"/mn+-5\n", [](Settings& s) { s.mn = 1; }},  // one sign only
      {"/mn--5\n", [](Settings& s) { s.mn = 1; }},  // a sign without digits is 0, not negative
      // Blanks and tabs before the number; whatever follows its digits is ignored.
      {"/mn\t 7 clauses\n", [](Settings& s) { s.mn = 7; }},
      {"/mn5 0\n", [](Settings& s) { s.mn = 5; }},
      // Every numeric key, and its range.
      {"/mn500\n", [](Settings& s) { s.mn = 100; }},
      {"-mx4\n", [](Settings& s) { s.mx = 4; }},
      {"/MX0\n", [](Settings& s) { s.mx = 1; }},
      {"/mx101\n", [](Settings& s) { s.mx = 100; }},
      {"/SN8\n", [](Settings& s) { s.sn = 8; }},
      {"/sn0\n", [](Settings& s) { s.sn = 1; }},
      {"/sn32000\n", [](Settings& s) { s.sn = 32000; }},
      {"/sn99999\n", [](Settings& s) { s.sn = 32000; }},
      {"/sn99999999999999999999999\n", [](Settings& s) { s.sn = 32000; }},
      {"/sn+000000000000000000000000000000000000008\n", [](Settings& s) { s.sn = 8; }},
      {"/RC5\n", [](Settings& s) { s.rc = 5; }},
      {"/rc11\n", [](Settings& s) { s.rc = 10; }},
      {"/rc-0\n", [](Settings& s) { s.rc = 0; }},
      {"/rc-0000\n", [](Settings& s) { s.rc = 0; }},
      {"/BM80\n", [](Settings& s) { s.bm = 80; }},
      {"/bm101\n", [](Settings& s) { s.bm = 100; }},
      {"/SC40\n", [](Settings& s) { s.sc = 40; }},
      {"/sc0\n", [](Settings& s) { s.sc = 0; }},
      {"/SH60\n", [](Settings& s) { s.sh = 60; }},
      {"/sh100\n", [](Settings& s) { s.sh = 100; }},
      {"/SZ30\n", [](Settings& s) { s.sz = 30; }},
      {"/sz99999\n", [](Settings& s) { s.sz = 100; }},
      {"/JT70\n", [](Settings& s) { s.jt = 70; }},
      {"/jt0\n", [](Settings& s) { s.jt = 0; }},
      // A negative number is refused, however large.
      {"/rc-1\n", nullptr},
      {"/mn -5\n", nullptr},
      {"/sn-99999999999999999999999\n", nullptr},
      {"/bm-00001\n", nullptr},
      // Lines without a known key.
      {"/\n", nullptr},   // 2 bytes
      {"-m\n", nullptr},  // the key ends in the line feed
      {"/xx5\n", nullptr},
      {"//mn5\n", nullptr},
      {"/m n5\n", nullptr},
      {sjis("/ＭＮ5\n"), nullptr},  // full-width letters are not the key
      // The marks: the text between the first two double quotes.
      {sjis("/KT\"．\"\n"), [](Settings& s) { s.kt = sjis("．"); }},
      {sjis("-TT\"，\"\n"), [](Settings& s) { s.tt = sjis("，"); }},
      {"/kt\"\"\n", [](Settings& s) { s.kt = ""; }},
      {sjis("/kt = \"！\" \n"), [](Settings& s) { s.kt = sjis("！"); }},
      {sjis("/tt\"・\" then words\n"), [](Settings& s) { s.tt = sjis("・"); }},
      {"/kt\"a\"b\"\n", [](Settings& s) { s.kt = "a"; }},
      {sjis("/kt-1\"。！\"\n"), [](Settings& s) { s.kt = sjis("。！"); }},         // number unused
      {"/kt\"" + x34 + "\"\n", [](Settings& s) { s.kt = std::string(34, 'x'); }},  // 40 bytes
      {"/kt\"" + x35 + "\"", [](Settings& s) { s.kt = std::string(35, 'x'); }},    // 40, no LF
      {"/kt\"" + x35 + "\"\n", nullptr},                                           // 41 bytes
      {sjis("/kt\"。\" ' a comment that runs past the forty\n"), nullptr},
      {sjis("/tt\"、\n"), nullptr},  // one double quote
      {sjis("/tt、\n"), nullptr},    // none
      // A line cut to 200 bytes has lost its line feed; the warning still ends the line.
      {"/zz" + std::string(197, 'z'), nullptr},
  };
  for (const DirectiveCase& c : cases) {
    SCOPED_TRACE(c.line);
    Settings settings;
    EXPECT_EQ(apply_directive(settings, c.line), c.change != nullptr);
    Settings expected;
    if (c.change) c.change(expected);
    EXPECT_EQ(describe(settings), describe(expected));
  }
}

TEST(Directive, WarningShowsTheDictionaryAndTheLineThenAnEmptyLine) {
  struct Case {
    std::string line;     // a line of the dictionary file, before its CR LF
    std::string warning;  // what the console shows for it
  } cases[] = {
      // The line keeps its line feed, so an empty line follows it.
      {"/rc-1",
       "Warning:"
       "\x89\xba\x8b\x4c\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93"  // 下記オプション
       "\x82\xcd\x96\xb3\x8c\xf8\x82\xc5\x82\xb7"                  // は無効です
       "(mojak.mj1)\n/rc-1\n\n"},
      // A line cut to 200 bytes has lost its line feed; the warning still ends the line.
      {"/zz" + std::string(217, 'z'), sjis("Warning:下記オプションは無効です(mojak.mj1)\n") +
                                          "/zz" + std::string(197, 'z') + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    FakePlatform platform;
    mojak::console::Run run(platform);
    run.settings.dictionary_path = "mojak.mj1";
    load_dictionary(run, std::make_unique<StringSource>(c.line + "\r\n" + kSevenEnds));
    EXPECT_EQ(run.settings.rc, 2) << "a refused line changes nothing";
    EXPECT_EQ(platform.out, c.warning + "0" + sjis("個の語句を読み込みました\n\n"));
    EXPECT_EQ(platform.console, "");
  }
}

// A dictionary whose seven categories hold 5 to 11 phrases, with \a first and \a last placed in
// its first and last sections.
std::string sized_dictionary(const std::vector<std::string>& first,
                             const std::vector<std::string>& last) {
  std::vector<std::string> lines = first;
  for (int k = 0; k < 7; ++k) {
    if (k == 6) lines.insert(lines.end(), last.begin(), last.end());
    for (int i = 0; i < 5 + k; ++i) {
      std::ostringstream phrase;
      phrase << 'p' << k << '.' << i;
      lines.push_back(phrase.str());
    }
    lines.push_back("@");
  }
  return dictionary_file(lines);
}

TEST(Directive, LastRcBeforeTheEndDecidesEverySpan) {
  struct Case {
    std::vector<std::string> first, last;
    std::array<int, 7> spans;  // for categories of 5 to 11 phrases
  } cases[] = {
      {{}, {}, {1, 1, 1, 1, 1, 2, 2}},           // the default rc 2
      {{}, {"/rc10"}, {5, 6, 7, 8, 9, 10, 11}},  // set in the last section
      {{}, {"/rc0"}, {0, 0, 0, 0, 0, 0, 0}},
      {{"/rc10"}, {"/RC3"}, {1, 1, 2, 2, 2, 3, 3}},     // the later one wins
      {{"/rc10"}, {"/rc-1"}, {5, 6, 7, 8, 9, 10, 11}},  // a refused one changes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last.empty() ? "no rc in the last section" : c.last[0]);
    FakePlatform platform;
    mojak::console::Run run(platform);
    run.settings.dictionary_path = "mojak.mj1";
    load_dictionary(run, std::make_unique<StringSource>(sized_dictionary(c.first, c.last)));
    for (int k = 0; k < 7; ++k)
      EXPECT_EQ(run.prepared->dictionary.cooldown_span[k], c.spans[k]) << "category " << k;
  }
}

TEST(Directive, LaterDirectiveForAKeyWins) {
  FakePlatform platform;
  mojak::console::Run run(platform);
  run.settings.dictionary_path = "mojak.mj1";
  load_dictionary(run, std::make_unique<StringSource>(
                           sized_dictionary({"/sn3", "/kt\"!\""}, {"/SN7", "/kt\"?\""})));
  EXPECT_EQ(run.settings.sn, 7);
  EXPECT_EQ(run.settings.kt, "?");
}

// One phrase per category, so that the text depends on the generator's draws alone. No phrase
// ends in "い" or holds a set expression, and with one clause per sentence and no sentence-end
// phrase neither a conjunctive nor a sentence-end phrase is ever picked: no filter can refuse a
// candidate.
const std::vector<std::string> kOnePhraseEach = {
    "猫", "@", "が", "@", "静かに", "@", "歌う", "@", "を呼ぶ", "@", "ので", "@", "そうだ",
};

// One clause a sentence, no sentence-end phrase, no full-stop mark, two sentences a paragraph.
const std::vector<std::string> kShapingDirectives = {
    "' one clause a sentence, nothing after the predicate",
    "/MN1",
    "-mx1",
    "/BM0",
    "/KT\"\"",
    "/SN2",
};

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Directive, WholeRunTakesItsShapeFromTheDictionary) {
  FakePlatform platform;
  platform.clock = 1;  // seed 1
  platform.typed = "dict\nout\n";
  platform.key_at_poll = 5;
  platform.disk["dict.mj1"] = dictionary_file(
      concat(concat(kShapingDirectives, {"//refused"}), concat(kOnePhraseEach, {"@"})));
  ASSERT_EQ(console::run_program(platform, {"mojak"}), 0);

  // Seed 1, in draw order (k, then the percent or the choice): sentence 1 draws its clause count
  // (16838), sh 17, sc 30 (the forced subject: two picks), sh 17, jt 70 (noun predicate: two
  // picks), bm 12, and reads 猫が猫を呼ぶ; sentence 2: 2749, sh 38, sc 27, sh 53, jt 76, bm 78.
  // Spans are 0 (one phrase, rc 2), so no pick is ever refused.
  const std::string sentences[] = {
      sjis("猫が猫を呼ぶ"),   sjis("猫が猫を呼ぶ"),   sjis("猫が静かに歌う"),
      sjis("静かに猫が歌う"), sjis("猫が静かに歌う"),
  };
  const std::string text = sentences[0] + sentences[1] + "\n\n" + sentences[2] + sentences[3] +
                           "\n\n" + sentences[4] + "\n\n";
  EXPECT_EQ(platform.console,
            sentences[0] + sentences[1] + sentences[2] + sentences[3] + sentences[4]);
  EXPECT_EQ(platform.screen, "\x1b[2J" + screen_banner() + sjis("辞書ファイル名＝") + "\n" +
                                 sjis("Warning:下記オプションは無効です(dict.mj1)\n") +
                                 "//refused\n\n" + "7" + sjis("個の語句を読み込みました\n\n") +
                                 sjis("出力ファイル名＝") + text);
  EXPECT_EQ(platform.disk["out"], file_banner(platform.banner_time, "dict.mj1") + crlf(text));
}

TEST(Directive, WholeRunRcInTheLastSectionGivesEveryPhraseASpan) {
  FakePlatform platform;
  platform.clock = 1;
  platform.typed = "dict\nout\n";
  platform.key_at_poll = 5;
  // The same dictionary, with rc 10 set after the sixth section end: every span is 1, so a
  // phrase picked twice in one sentence is refused once, and every such refusal takes a draw.
  platform.disk["dict.mj1"] =
      dictionary_file(concat(concat(kShapingDirectives, kOnePhraseEach), {"/rc10", "@"}));
  ASSERT_EQ(console::run_program(platform, {"mojak"}), 0);

  // Sentence 1 as without rc, until its second 猫: k 7419 finds it cooling and is refused, 16212
  // takes it, 4086 picks を呼ぶ. Sentence 2 then starts from k 12767, where it had started from
  // 2749: sh 27, sc 36, sh 76 (静かに), jt 76, a refused and a taken 猫, を呼ぶ, bm 62.
  const std::string sentences[] = {
      sjis("猫が猫を呼ぶ"),   sjis("猫が静かに猫を呼ぶ"),       sjis("猫が猫を呼ぶ"),
      sjis("猫が静かに歌う"), sjis("静かに猫が静かに猫を呼ぶ"),
  };
  const std::string text = sentences[0] + sentences[1] + "\n\n" + sentences[2] + sentences[3] +
                           "\n\n" + sentences[4] + "\n\n";
  EXPECT_EQ(platform.console,
            sentences[0] + sentences[1] + sentences[2] + sentences[3] + sentences[4]);
  EXPECT_EQ(platform.disk["out"], file_banner(platform.banner_time, "dict.mj1") + crlf(text));
}

}  // namespace
}  // namespace mojak::core
