// The Analyzer: MeCab's morphemes with IPADIC's fields, and what it says when MeCab or its
// dictionary is missing. The cases that need MeCab skip on a machine without it.
#include "mojak/analysis.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mojak/mojak.h"

namespace mojak {
namespace {

// The machine's analyser, or nothing (the test then skips) when this build or this machine
// lacks MeCab or IPADIC.
std::optional<Analyzer> machine_analyzer(std::string* why) {
  try {
    return Analyzer();
  } catch (const Error& e) {
    if (e.code() != Error::Code::not_available) throw;
    *why = e.what();
    return std::nullopt;
  }
}

#define NEED_ANALYZER(name)           \
  std::string why;                    \
  auto name = machine_analyzer(&why); \
  if (!name) GTEST_SKIP() << why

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

}  // namespace
}  // namespace mojak
