// mojak-dict: the steps of building that need no analyser (ruby, sentences, source runs), the
// phrases found in analysed sentences, build_dictionary() on small fixtures of our own, its
// guards, and the program's options and report. Cases that need MeCab skip without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>

#include "analysis/build_dictionary.h"
#include "core/encoding.h"
#include "machine_analyzer.h"
#include "mojak/analysis.h"
#include "mojak_dict_checks.h"
#include "program_run.h"

namespace mojak {
namespace {

using analysis::Candidate;
using analysis::Section;

std::string fixture(const std::string& name) {
  std::ifstream file(std::string(MOJAK_DICT_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file) << "cannot read fixture " << name;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

int total(const BuildReport& r) {
  int n = 0;
  for (int k : r.phrases) n += k;
  return n;
}
int skipped(const BuildReport& r, std::string_view reason_start) {
  for (const BuildReport::Skipped& s : r.skipped)
    if (s.reason.starts_with(reason_start)) return s.count;
  ADD_FAILURE() << "no reason " << reason_start;
  return -1;
}

TEST(DictRuby, IsStrippedWhereItFollowsKanji) {
  struct Case {
    const char* line;
    const char* stripped;
  } cases[] = {
      {"漢字《かんじ》を書く", "漢字を書く"},
      {"｜日本語《にほんご》の文", "日本語の文"},
      {"漢字(かんじ)と仮名", "漢字と仮名"},
      {"漢字（かんじ）と仮名", "漢字と仮名"},
      // Brackets after kana, or around more than kana, are the text's own.
      {"ファイル(かんじ)", "ファイル(かんじ)"},
      {"設定(デフォルトは空)", "設定(デフォルトは空)"},
      {"名前 (1)", "名前 (1)"},
      // An unclosed 《 is left as it is.
      {"漢字《かんじ", "漢字《かんじ"},
  };
  for (const Case& c : cases) EXPECT_EQ(analysis::strip_ruby(c.line), c.stripped) << c.line;
}

TEST(DictLines, MostlyJapaneseByCharactersThatAreNotBlanks) {
  struct Case {
    const char* line;
    bool japanese;
  } cases[] = {
      {"ファイルを読み込む。", true},
      {"-a, --all", false},
      {"See https://example.org/kame for more.", false},
      {"-l と合わせて使用する", true},      // 5 of 9
      {"int main(void) { 戻る; }", false},  // code with a word of Japanese
      {"　　", false},                      // nothing but blanks
  };
  for (const Case& c : cases) EXPECT_EQ(analysis::mostly_japanese(c.line), c.japanese) << c.line;
}

TEST(DictLines, SentencesJoinWrappedLinesAndEndAtTheirMark) {
  const analysis::Sentences s = analysis::split_sentences(
      "名前\n"
      "       かめ - 甲羅を\n"  // set in further: a paragraph of its own
      "       整える。次の文\n"
      "       -q, --quiet\n"  // not Japanese: ends the paragraph
      "       です。\n"
      "\n"
      "表の列    二つ目の列\n"  // columns part sentences
      "\xff\n");                // not UTF-8
  const std::vector<std::string> expected = {
      "名前", "かめ - 甲羅を整える。", "次の文", "です。", "表の列", "二つ目の列"};
  EXPECT_EQ(s.sentences, expected);
  EXPECT_EQ(s.lines, 8);
  EXPECT_EQ(s.foreign_lines, 1);
  EXPECT_EQ(s.invalid_lines, 1);
}

// Source sentences of one-letter morphemes, and the phrases left out so that no run of more
// than 8 of them can be put together from phrases that the composer writes side by side.
TEST(DictSourceRuns, LeavesOutTheLowestRankedPhraseOfEachRun) {
  using analysis::Piece;
  auto letters = [](std::string_view text) {
    std::vector<std::string> out;
    for (char c : text) out.emplace_back(1, c);
    return out;
  };
  struct Phrase {
    const char* text;
    Piece piece;
    bool removable = true;
  };
  constexpr Piece noun = Piece::noun, adverbial = Piece::adverbial, predicate = Piece::predicate,
                  noun_predicate = Piece::noun_predicate, conjunctive = Piece::conjunctive;
  struct Case {
    const char* what;
    std::vector<const char*> sources;
    std::vector<Phrase> phrases;
    std::vector<std::size_t> left_out;
  } cases[] = {
      {"a noun and its predicate make 9",
       {"abcdefghi"},
       {{"abcde", noun}, {"fghi", noun_predicate}},
       {1}},
      {"8 is allowed", {"abcdefghi"}, {{"abcd", noun}, {"efgh", noun_predicate}}, {}},
      {"two nouns never stand side by side", {"abcdefghi"}, {{"abcde", noun}, {"fghi", noun}}, {}},
      {"a gap between them", {"abcdefghi"}, {{"abcd", noun}, {"fghi", noun_predicate}}, {}},
      {"they overlap", {"abcdefghi"}, {{"abcde", noun}, {"efghi", noun_predicate}}, {}},
      {"a tail and a head make 9",
       {"abcdefghi"},
       {{"zabcde", predicate}, {"fghiz", conjunctive}},
       {1}},
      {"three pieces",
       {"abcdefghi"},
       {{"abc", adverbial}, {"def", noun}, {"ghi", noun_predicate}},
       {2}},
      {"only what may go goes",
       {"abcdefghi"},
       {{"abcde", noun}, {"fghi", noun_predicate, false}},
       {0}},
      {"nothing may go",
       {"abcdefghi"},
       {{"abcde", noun, false}, {"fghi", noun_predicate, false}},
       {}},
      {"runs stop at a sentence's end",
       {"abcde", "fghi"},
       {{"abcde", noun}, {"fghi", noun_predicate}},
       {}},
      {"one removal ends two runs",
       {"abcdefghi", "xyzdefghi"},
       {{"abc", adverbial}, {"xyz", adverbial}, {"defghi", predicate}},
       {2}},
  };
  for (const Case& c : cases) {
    analysis::SourceRuns runs;
    for (const char* s : c.sources) runs.add(letters(s));
    std::vector<std::vector<std::string>> phrases;
    std::vector<Piece> pieces;
    std::vector<bool> removable;
    for (const Phrase& p : c.phrases) {
      phrases.push_back(letters(p.text));
      pieces.push_back(p.piece);
      removable.push_back(p.removable);
    }
    EXPECT_EQ(runs.copied(phrases, pieces, removable), c.left_out) << c.what;
  }
}

TEST(DictStyles, EveryPoliteSentenceEndsPolitely) {
  const analysis::StylePhrases& polite = analysis::style_phrases("polite");
  for (const std::string& end : polite.sentence_ends) {
    EXPECT_TRUE(end.ends_with("ます") || end.ends_with("です") || end.ends_with("ません") ||
                end.ends_with("ください") || end.ends_with("でしょう"))
        << end;
  }
  // A sentence without an end phrase would end plain: every polite sentence takes one.
  EXPECT_NE(std::find_if(polite.settings.begin(), polite.settings.end(),
                         [](const std::string& s) { return s.starts_with("/BM100 "); }),
            polite.settings.end());
  EXPECT_THROW(analysis::style_phrases("casual"), Error);
}

// Each sentence, analysed, gives these phrases and none of those after "but not".
TEST(DictPhrases, EverySectionHasItsRule) {
  NEED_ANALYZER(analyzer);
  struct Case {
    const char* sentence;
    std::vector<std::pair<Section, const char*>> given;
    std::vector<const char*> not_given;
  } cases[] = {
      // Nouns with their modifiers, an object with を and a verb.
      {"新しい甲羅ファイルを作成する。",
       {{analysis::kNoun, "甲羅ファイル"},
        {analysis::kNoun, "新しい甲羅ファイル"},
        {analysis::kTransitivePredicate, "甲羅ファイルを作成する"}},
       {"作成"}},
      // A polite verb is written in its plain form; ている stays.
      {"ログを表示します。", {{analysis::kTransitivePredicate, "ログを表示する"}}, {}},
      {"サーバーが応答を返している。",
       {{analysis::kTransitivePredicate, "応答を返している"}},
       {"応答を返す"}},
      // Negated or passive verbs would turn round in their plain form.
      {"ファイルを削除しない。", {}, {"ファイルを削除する"}},
      {"古いファイルを削除させる。", {}, {"古いファイルを削除する"}},
      // A verb that takes no object is a misreading after を.
      {"コマンドをあるディレクトリに置く。", {}, {"コマンドをある"}},
      // After a noun: が and a な-adjective with だ, a pointing determiner left off.
      {"このオプションが必要です。",
       {{analysis::kNoun, "オプション"}, {analysis::kNounPredicate, "が必要だ"}},
       {"このオプション"}},
      {"出力が正しい。", {{analysis::kNounPredicate, "が正しい"}}, {}},
      {"結果の名前です。",
       {{analysis::kNoun, "結果の名前"}, {analysis::kNounPredicate, "の名前だ"}},
       {}},
      // Adverbs, a な-adjective with に, a noun with に or から.
      {"かめは常に標準出力に書く。",
       {{analysis::kAdverbial, "常に"}, {analysis::kAdverbial, "標準出力に"}},
       {}},
      {"ディレクトリから自動的に読み込む。",
       {{analysis::kAdverbial, "ディレクトリから"}, {analysis::kAdverbial, "自動的に"}},
       {}},
      // Words that MeCab does not know, or of Latin letters, make no phrase.
      {"FILEを指定する。", {}, {"FILEを指定する", "FILE"}},
  };
  for (const Case& c : cases) {
    const std::vector<Candidate> found = analysis::find_phrases(analyzer->parse(c.sentence));
    std::set<std::pair<Section, std::string>> got;
    std::set<std::string> texts;
    for (const Candidate& f : found) {
      got.insert({f.section, f.text});
      texts.insert(f.text);
      std::string joined;
      for (const std::string& m : f.morphemes) joined += m;
      EXPECT_EQ(joined, f.text) << c.sentence;
    }
    for (const auto& [section, text] : c.given)
      EXPECT_TRUE(got.count({section, text})) << c.sentence << ": " << text;
    for (const char* text : c.not_given)
      EXPECT_FALSE(texts.count(text)) << c.sentence << ": " << text;
  }
}

class DictBuild : public ::testing::Test {
 protected:
  std::string build(const std::vector<std::string>& names, const BuildOptions& options = {}) {
    std::vector<Source> sources;
    for (const std::string& name : names) sources.push_back({name, fixture(name)});
    return build_dictionary(sources, options, &report);
  }
  BuildReport report;
};

TEST_F(DictBuild, WritesWhatTheReportCountsAndPassesTheChecker) {
  NEED_ANALYZER(analyzer);
  const std::string text = build({"manual.txt"});
  ASSERT_TRUE(text.starts_with("\xef\xbb\xbf' mojak-dict"));
  EXPECT_NE(text.find("\n' 元の文書: manual.txt\n"), std::string::npos);
  const std::vector<std::vector<std::string>> sections = testing::sections_of(text);
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(static_cast<int>(sections[k].size()), report.phrases[k]) << "section " << k;
    EXPECT_GT(report.phrases[k], 0) << "section " << k;
  }
  EXPECT_EQ(sections[6], analysis::style_phrases("plain").sentence_ends);
  EXPECT_TRUE(report.check.problems.empty())
      << report.check.problems.front().line << ": " << report.check.problems.front().message;
  EXPECT_EQ(report.lines, 20);
  EXPECT_EQ(skipped(report, "lines mostly not Japanese"), 2);  // -q, --quiet and its English
  // 結果を書き出す: no join row fits す.
  EXPECT_EQ(skipped(report, "predicates that the join"), 1);
  // Ruby is gone; the phrases under it stay.
  for (const char* ruby : {"《", "｜", "(こうら)", "こうら"})
    EXPECT_EQ(text.find(ruby), std::string::npos) << ruby;
  for (const char* phrase : {"\n甲羅を展開する\n", "\n亀の甲羅を磨く\n", "\n甲羅を数える\n"})
    EXPECT_NE(text.find(phrase), std::string::npos) << phrase;
  // Ranked by how often: 甲羅ファイル stands in four sentences, 甲羅 alone in three, ファイル
  // and 名前 in two (in the order of their Shift-JIS bytes). かめ, of hiragana alone, and 結果
  // alone, a noun of time or order, are left out.
  ASSERT_GE(sections[0].size(), 4u);
  EXPECT_EQ(std::vector<std::string>(sections[0].begin(), sections[0].begin() + 4),
            (std::vector<std::string>{"甲羅ファイル", "甲羅", "ファイル", "名前"}));
  for (const char* left_out : {"かめ", "結果"})
    EXPECT_EQ(std::find(sections[0].begin(), sections[0].end(), left_out), sections[0].end());

  EXPECT_EQ(build({"manual.txt"}), text) << "the same sources give other bytes";
}

TEST_F(DictBuild, KeepsToTheLimitAndTheWordsToAvoid) {
  NEED_ANALYZER(analyzer);
  BuildOptions options;
  options.limit = 20;
  options.avoid = {{"甲羅", ""}};
  const std::string text = build({"manual.txt"}, options);
  EXPECT_EQ(total(report), 20);
  for (int k = 0; k < 7; ++k) EXPECT_GT(report.phrases[k], 0) << "section " << k;
  EXPECT_EQ(text.find("甲羅"), std::string::npos);
  EXPECT_GT(skipped(report, "phrases with a word of the word list"), 0);
  EXPECT_GT(skipped(report, "phrases over the limit"), 0);
  EXPECT_TRUE(report.check.problems.empty());

  options = {};
  options.style = "polite";
  const std::string polite = build({"manual.txt"}, options);
  EXPECT_EQ(testing::sections_of(polite)[6], analysis::style_phrases("polite").sentence_ends);
  EXPECT_NE(polite.find("\n/BM100 "), std::string::npos);
}

TEST_F(DictBuild, RefusesWhatCannotMakeADictionary) {
  NEED_ANALYZER(analyzer);
  struct Case {
    const char* what;
    std::string style;
    int limit;
    std::string text;
  } cases[] = {
      {"an unknown style", "casual", 2499, fixture("manual.txt")},
      {"a limit below the seven sections", "plain", 6, fixture("manual.txt")},
      {"a limit above the format's", "plain", 2500, fixture("manual.txt")},
      {"no Japanese", "plain", 2499, "int main(void) { return 0; }\n"},
  };
  for (const Case& c : cases) {
    BuildOptions options;
    options.style = c.style;
    options.limit = c.limit;
    try {
      build_dictionary({{"x", c.text}}, options);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), Error::Code::invalid_argument) << c.what;
    }
  }
}

// A source whose sentences recur so often that their phrases rank first: side by side, they
// would give its sentences back whole.
TEST_F(DictBuild, ComposesNoRunOfMoreThanEightMorphemesOfASource) {
  NEED_ANALYZER(analyzer);
  const std::string text = build({"recurring.txt"});
  EXPECT_GT(skipped(report, "phrases that would give back"), 0);
  ASSERT_TRUE(report.check.problems.empty());
  const testing::ComposedFindings found =
      testing::check_composed(*analyzer, text, {fixture("recurring.txt")}, 1000, 1);
  EXPECT_GT(found.morphemes, 10000);
  EXPECT_EQ(found.shared_runs, 0) << found.first_shared;
  EXPECT_LE(found.unknown * 100, found.morphemes);

  const testing::JoinFindings joins = testing::check_joins(*analyzer, text);
  EXPECT_EQ(joins.continuative, joins.predicates)
      << (joins.others.empty() ? "" : joins.others.front());
}

class DictProgram : public testing::ProgramTest {
 protected:
  testing::Finished dict(const std::vector<std::string>& arguments,
                         testing::ProgramSetup setup = {}) {
    setup.binary = MOJAK_DICT_BINARY;
    return run(arguments, setup);
  }
};

TEST_F(DictProgram, UsageErrorsSayWhatAndExitTwo) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{}, "missing command: build"},
      {{"make", "a.txt", "-o", "x.mj1"}, "unknown command 'make': the command is build"},
      {{"build", "-o", "x.mj1"}, "build: no document given"},
      {{"build", "a.txt"}, "build: no output given (-o OUT)"},
      {{"build", "a.txt", "-o", "x.mj1", "--style=casual"},
       "invalid style 'casual': plain or polite"},
      {{"build", "a.txt", "-o", "x.mj1", "--limit=6"}, "invalid limit '6': it is 7 to 2499"},
      {{"build", "a.txt", "-o", "x.mj1", "--limit=12x"}, "invalid limit '12x': it is 7 to 2499"},
      {{"build", "a.txt", "-o", "x.mj1", "-e", "latin1"},
       "invalid encoding 'latin1': utf-8 or shift_jis"},
      {{"build", "a.txt", "-o"}, "option '-o' requires an argument"},
      {{"build", "a.txt", "--bogus"}, "unrecognized option '--bogus'"},
  };
  for (const Case& c : cases) {
    const testing::Finished f = dict(c.arguments);
    EXPECT_EQ(f.status, 2) << c.message;
    EXPECT_EQ(f.err, "mojak-dict: " + std::string(c.message) +
                         "\nTry 'mojak-dict --help' for more information.\n");
    EXPECT_EQ(f.out, "");
  }
  const testing::Finished help = dict({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: mojak-dict build FILE... -o OUT [OPTION]...\n"));
  const testing::Finished version = dict({"--version"});
  EXPECT_EQ(version.out, "mojak-dict " + std::string(mojak::version()) + "\n");
}

TEST_F(DictProgram, BuildsFromShiftJisOnStandardInputAndReports) {
  NEED_ANALYZER(analyzer);
  const std::string utf8 = fixture("manual.txt");
  const std::optional<std::string> sjis = core::utf8_to_shift_jis(utf8);
  ASSERT_TRUE(sjis);
  put_file("manual.txt", utf8);
  put_file("in.sjis", *sjis);
  const testing::Finished from_file = dict({"build", "manual.txt", "-o", "a.mj1"});
  ASSERT_EQ(from_file.status, 0) << from_file.err;
  EXPECT_TRUE(from_file.err.starts_with("mojak-dict: wrote a.mj1: "));
  EXPECT_TRUE(from_file.err.ends_with("\ncheck: no problem\n")) << from_file.err;

  // Standard input, as the shell hands it: the file's bytes through a redirection.
  testing::ProgramSetup shell;
  shell.binary = "/bin/sh";
  const testing::Finished piped =
      run({"-c", "exec \"$0\" build -e sjis - -o b.mj1 < in.sjis", MOJAK_DICT_BINARY}, shell);
  ASSERT_EQ(piped.status, 0) << piped.err;
  const std::string a = file("a.mj1"), b = file("b.mj1");
  EXPECT_NE(b.find("\n' 元の文書: 標準入力\n"), std::string::npos);
  EXPECT_EQ(a.substr(a.find("\n/MN")), b.substr(b.find("\n/MN")));

  const testing::Finished missing = dict({"build", "nosuch.txt", "-o", "c.mj1"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "mojak-dict: nosuch.txt: cannot read it\n");
  EXPECT_EQ(listing(), (std::vector<std::string>{"a.mj1", "b.mj1", "in.sjis", "manual.txt"}));
}

// The bash completion offers every long option that --help lists.
TEST_F(DictProgram, CompletionOffersEveryOptionOfTheHelp) {
  std::ifstream file(std::string(MOJAK_SOURCE_DIR) + "/completion/mojak-dict");
  const std::string completion(std::istreambuf_iterator<char>(file), {});
  ASSERT_FALSE(completion.empty());
  std::istringstream help(dict({"--help"}).out);
  int options = 0;
  for (std::string line; std::getline(help, line);) {
    const std::size_t at = line.find(", --");
    if (at == std::string::npos) continue;
    std::string option = line.substr(at + 2, line.find_first_of(" =", at + 2) - at - 2);
    if (line[at + 2 + option.size()] == '=') option += '=';
    ++options;
    EXPECT_NE(completion.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(options, 7);
}

}  // namespace
}  // namespace mojak
