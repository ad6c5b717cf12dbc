// The Analyzer: MeCab's morphemes with IPADIC's fields, and what it says when MeCab or its
// dictionary is missing. The cases that need MeCab skip on a machine without it.
#include "mojak/analysis.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/kana.h"
#include "analysis/reading_fixes.h"
#include "core/encoding.h"
#include "core/prepared_access.h"
#include "machine_analyzer.h"
#include "mojak/mojak.h"

namespace mojak {
namespace {

struct Expected {
  std::string surface, pos, pos_detail1, pos_detail2, conjugation_type, conjugation_form, base,
      reading;
  bool unknown = false;
};

TEST(Analyzer, GivesIpadicFieldsOfEachMorpheme) {
  NEED_ANALYZER(analyzer);
  // Worked out with `mecab -d /var/lib/mecab/dic/ipadic-utf8`.
  const struct {
    std::string text;
    std::vector<Expected> morphemes;
  } cases[] = {
      {"私は本を読んだ。",
       {{"私", "名詞", "代名詞", "一般", "", "", "私", "ワタシ"},
        {"は", "助詞", "係助詞", "", "", "", "は", "ハ"},
        {"本", "名詞", "一般", "", "", "", "本", "ホン"},
        {"を", "助詞", "格助詞", "一般", "", "", "を", "ヲ"},
        {"読ん", "動詞", "自立", "", "五段・マ行", "連用タ接続", "読む", "ヨン"},
        {"だ", "助動詞", "", "", "特殊・タ", "基本形", "だ", "ダ"},
        {"。", "記号", "句点", "", "", "", "。", "。"}}},
      // A joined predicate: 得 reads え here.
      {"あり得て、",
       {{"あり", "動詞", "自立", "", "五段・ラ行", "連用形", "ある", "アリ"},
        {"得", "動詞", "非自立", "", "一段", "連用形", "得る", "エ"},
        {"て", "助詞", "接続助詞", "", "", "", "て", "テ"},
        {"、", "記号", "読点", "", "", "", "、", "、"}}},
      {"東京都",
       {{"東京", "名詞", "固有名詞", "地域", "", "", "東京", "トウキョウ"},
        {"都", "名詞", "接尾", "地域", "", "", "都", "ト"}}},
      // A kanji IPADIC does not hold: no reading, its base is its surface.
      {"彁", {{"彁", "名詞", "固有名詞", "組織", "", "", "彁", "", true}}},
      // White space is left out.
      {"漢字 漢字",
       {{"漢字", "名詞", "一般", "", "", "", "漢字", "カンジ"},
        {"漢字", "名詞", "一般", "", "", "", "漢字", "カンジ"}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = analyzer->parse(c.text);
    ASSERT_EQ(got.size(), c.morphemes.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      const Expected& e = c.morphemes[i];
      SCOPED_TRACE(e.surface);
      EXPECT_EQ(got[i].surface, e.surface);
      EXPECT_EQ(got[i].pos, e.pos);
      EXPECT_EQ(got[i].pos_detail1, e.pos_detail1);
      EXPECT_EQ(got[i].pos_detail2, e.pos_detail2);
      EXPECT_EQ(got[i].conjugation_type, e.conjugation_type);
      EXPECT_EQ(got[i].conjugation_form, e.conjugation_form);
      EXPECT_EQ(got[i].base, e.base);
      EXPECT_EQ(got[i].reading, e.reading);
      EXPECT_EQ(got[i].unknown, e.unknown);
    }
  }
  // The fourth part-of-speech field, which the cases above leave empty.
  const auto tokyo = analyzer->parse("東京");
  ASSERT_EQ(tokyo.size(), 1u);
  EXPECT_EQ(tokyo[0].pos_detail3, "一般");
}

TEST(Analyzer, MovedFromSaysSo) {
  NEED_ANALYZER(analyzer);
  Analyzer taken = std::move(*analyzer);
  EXPECT_EQ(taken.parse("本").size(), 1u);
  try {
    (void)analyzer->parse("本");  // NOLINT(bugprone-use-after-move): what the case is about
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), Error::Code::moved_from);
  }
}

// Whatever is missing, the message says which part and what to install.
TEST(Analyzer, MissingPartsSayWhatToInstall) {
  AnalysisOptions options;
  options.mecab_dictionary = "/nonexistent/ipadic-utf8";
  try {
    Analyzer analyzer(options);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), Error::Code::not_available);
    const std::string message = e.what();
    if (!analysis_built()) {
      EXPECT_NE(message.find("built without MeCab"), std::string::npos) << message;
      return;
    }
    EXPECT_NE(message.find("install libmecab2 and mecab-ipadic-utf8"), std::string::npos)
        << message;
    // Either the library is missing here, or the dictionary named.
    EXPECT_TRUE(message.find("libmecab.so.2") != std::string::npos ||
                message.find("/nonexistent/ipadic-utf8") != std::string::npos)
        << message;
  }
}

// A dictionary of another kind opens in MeCab too, but its fields are not IPADIC's: UniDic has
// a word's kanji where IPADIC has its reading, so every reading would be the kanji.
TEST(Analyzer, RefusesADictionaryWithoutIpadicFields) {
  constexpr const char* kUnidic = "/var/lib/mecab/dic/unidic";
  if (!analysis_built()) GTEST_SKIP() << "built without MeCab";
  if (!std::ifstream(std::string(kUnidic) + "/dicrc")) GTEST_SKIP() << "no UniDic here";
  AnalysisOptions options;
  options.mecab_dictionary = kUnidic;
  try {
    Analyzer analyzer(options);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), Error::Code::not_available);
    const std::string message = e.what();
    if (message.find("libmecab.so.2") != std::string::npos) GTEST_SKIP() << message;
    EXPECT_NE(message.find(std::string("dictionary ") + kUnidic + " is not IPADIC"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("mecab-ipadic-utf8"), std::string::npos) << message;
  }
}

// A word as the table form writes it: surface《reading》.
std::string written(const std::vector<Word>& words) {
  std::string out;
  for (const Word& w : words) {
    out += "[" + w.surface;
    if (!w.reading.empty()) out += "《" + w.reading + "》";
    out += "]";
  }
  return out;
}

// A text of a section (or its joined form), and its words as written() writes them.
struct ReadCase {
  int section;
  bool joined;
  std::string text, words;
};

void expect_read(const Readings& readings, const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<Word>* words = readings.find(c.section, c.joined, c.text);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(written(*words), c.words);
  }
}

TEST(ReadPhrases, ReadsEachTextInItsSectionsContext) {
  NEED_ANALYZER(analyzer);
  const Dictionary dictionary = Dictionary::parse(
      "白鳥\n東京都\n白い 猫\n彁\n猫《ねこ》\n@\n"
      "たちは\n@\n夕方から\n@\n太鼓を叩く\n@\nと向き合う\n@\nので、\n@\nに違いない\n@\n",
      {"readings.mj1", DictionaryEncoding::utf8});
  const Readings readings = read_phrases(dictionary);
  // Worked out with `mecab -d /var/lib/mecab/dic/ipadic-utf8` on each text in its sentence.
  const std::vector<ReadCase> cases = {
      // Alone, IPADIC takes 白鳥 for a family name (しらとり); as a subject it is the bird.
      {0, false, "白鳥", "[白鳥《はくちょう》]"},
      // A suffix reads as one word with its noun.
      {0, false, "東京都", "[東京都《とうきょうと》]"},
      {0, false, "白い 猫", "[白い《しろい》][ ][猫《ねこ》]"},
      // A kanji that IPADIC does not know: no reading.
      {0, false, "彁", "[彁]"},
      {1, false, "たちは", "[たち][は]"},
      {2, false, "夕方から", "[夕方《ゆうがた》][から]"},
      {3, false, "太鼓を叩く", "[太鼓《たいこ》][を][叩く《たたく》]"},
      // Read alone, the joined form takes 叩き for はたき: it keeps the plain form's reading.
      {3, true, "太鼓を叩き、", "[太鼓《たいこ》][を][叩き《たたき》][、]"},
      {4, false, "と向き合う", "[と][向き合う《むきあう》]"},
      {4, true, "と向き合い、", "[と][向き合い《むきあい》][、]"},
      {5, false, "ので、", "[ので][、]"},
      {6, false, "に違いない", "[に][違い《ちがい》][ない]"},
  };
  expect_read(readings, cases);
  // A text that the table form cannot hold is left out, and nothing else is read.
  EXPECT_EQ(readings.find(0, false, "猫《ねこ》"), nullptr);
  EXPECT_EQ(readings.size(), cases.size());
}

// The page and the npm package read the shipped dictionaries' readings back from their table:
// every text read must come back, the same.
TEST(ReadPhrases, ShippedDictionariesReadBackFromTheirTable) {
  NEED_ANALYZER(analyzer);
  for (const char* path : {MOJAK_SHIPPED_DICTIONARY, MOJAK_POLITE_DICTIONARY}) {
    SCOPED_TRACE(path);
    const Dictionary dictionary = Dictionary::load(path);
    const Readings readings = read_phrases(dictionary);
    const std::string table = readings.table();
    const Readings back = Readings::parse(table, path);
    EXPECT_EQ(back.size(), readings.size());
    EXPECT_EQ(back.table(), table);
    // Each phrase, and each predicate's joined form, has its words under its section.
    const core::PreparedDictionary& prepared = core::prepared_of(dictionary);
    const core::Dictionary& d = prepared.dictionary;
    for (int section = 0; section < core::kCategoryCount; ++section) {
      for (int k = 0; k < d.category_size[section]; ++k) {
        const auto id = static_cast<std::uint32_t>(d.category_first[section] + k);
        const std::string text = core::shift_jis_to_utf8(prepared.texts.text(id));
        EXPECT_NE(back.find(section, false, text), nullptr) << section << " " << text;
        if (section == 3 || section == 4) {
          const std::string joined =
              core::shift_jis_to_utf8(prepared.texts.text(prepared.texts.joined(id)));
          EXPECT_NE(back.find(section, true, joined), nullptr) << section << " " << joined;
        }
      }
    }
  }
}

// What IPADIC reads wrong is mended after it: a word it reads wrong wherever it stands, and one
// that reads otherwise only in its context.
TEST(ReadPhrases, MendsWhatMecabReadsWrong) {
  NEED_ANALYZER(analyzer);
  const Dictionary dictionary = Dictionary::parse(
      "アパートの管理人\n子猿\n果物の実\n@\n@\n実のところ\n@\n@\nの後をついていく\n@\n@\n@\n",
      {"mends.mj1", DictionaryEncoding::utf8});
  const Readings readings = read_phrases(dictionary);
  const std::vector<ReadCase> cases = {
      // 管理 and its suffix 人, read かんりじん.
      {0, false, "アパートの管理人", "[アパート][の][管理人《かんりにん》]"},
      // A prefix and its noun (こ, さる) become one word.
      {0, false, "子猿", "[子猿《こざる》]"},
      // 実 is じつ in 実のところ only.
      {0, false, "果物の実", "[果物《くだもの》][の][実《み》]"},
      {2, false, "実のところ", "[実《じつ》][の][ところ]"},
      {4, false, "の後をついていく", "[の][後《あと》][を][つい][て][いく]"},
      {4, true, "の後をついていき、", "[の][後《あと》][を][つい][て][いき][、]"},
  };
  expect_read(readings, cases);
}

// The mending itself, on words as MeCab might give them: a fix replaces a run of whole words
// that spells it, and nothing else.
TEST(ReadingFixes, ReplaceRunsOfWholeWords) {
  const std::vector<analysis::ReadingFix> fixes = analysis::parse_reading_fixes(
      "# a comment, then an empty line\n\n子猿《こざる》\n実《じつ》\tの\tところ\r\n", "fixes.tsv");
  ASSERT_EQ(fixes.size(), 2u);
  const struct {
    std::vector<Word> words;
    std::string mended;
  } cases[] = {
      {{{"子", "こ"}, {"猿", "さる"}, {"が", ""}}, "[子猿《こざる》][が]"},
      {{{"実", "み"}, {"の", ""}, {"ところ", ""}, {"、", ""}}, "[実《じつ》][の][ところ][、]"},
      // Twice in one text.
      {{{"子", "こ"}, {"猿", "さる"}, {"と", ""}, {"子", "こ"}, {"猿", "さる"}},
       "[子猿《こざる》][と][子猿《こざる》]"},
      // Not in another context, nor inside a word, nor cut short.
      {{{"実", "み"}, {"の", ""}, {"ところで", ""}}, "[実《み》][の][ところで]"},
      {{{"子猿山", "こさるやま"}}, "[子猿山《こさるやま》]"},
      {{{"実", "み"}, {"の", ""}}, "[実《み》][の]"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    std::vector<Word> words = c.words;
    analysis::apply_reading_fixes(words, fixes);
    EXPECT_EQ(written(words), c.mended);
  }
}

TEST(ReadingFixes, MalformedRowsNameTheirLine) {
  const struct {
    std::string row, fault;
  } cases[] = {
      {"実", "a word with a kanji and no reading"},
      {"の《の》", "a reading on a word without a kanji"},
      {"実《じつ》\t\tところ", "an empty word"},
      {"実《じつ", "not closed"},
      {"実《》", "an empty reading"},
      {"実《じ》つ》", "a stray"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    try {
      (void)analysis::parse_reading_fixes("# first\n" + c.row + "\n", "fixes.tsv");
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), Error::Code::invalid_argument);
      const std::string message = e.what();
      EXPECT_EQ(message.rfind("fixes.tsv:2: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
  }
  // The table the library ships is read when the first dictionary is: it must be well formed.
  EXPECT_FALSE(analysis::shipped_reading_fixes().empty());
}

TEST(ReadPhrases, SaysWhatToInstall) {
  const Dictionary dictionary = Dictionary::parse("猫\n@\n@\n@\n@\n@\n@\n@\n");
  AnalysisOptions options;
  options.mecab_dictionary = "/nonexistent/ipadic-utf8";
  try {
    (void)read_phrases(dictionary, options);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), Error::Code::not_available);
    if (analysis_built()) {
      EXPECT_NE(std::string(e.what()).find("mecab-ipadic-utf8"), std::string::npos) << e.what();
    }
  }
}

TEST(Kana, KatakanaInHiraganaAndKanjiFound) {
  const struct {
    std::string text, hiragana;
    bool kanji;
  } cases[] = {
      {"ハムスター", "はむすたー", false},  // the long vowel mark stays
      {"ヴァイオリン", "ゔぁいおりん", false},
      {"ヵヶヽヾ", "ゕゖゝゞ", false},
      {"ヷ", "ヷ", false},  // no hiragana form
      {"ｶﾀ", "ｶﾀ", false},  // half-width kana stay as they are
      {"人々", "人々", true},
      {"〆切", "〆切", true},
      {"𠮟る", "𠮟る", true},       // beyond the Basic Multilingual Plane
      {"ab\xff", "ab\xff", false},  // bytes that are not UTF-8 are kept
      {"", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(analysis::to_hiragana(c.text), c.hiragana);
    EXPECT_EQ(analysis::has_kanji(c.text), c.kanji);
  }
}

}  // namespace
}  // namespace mojak
