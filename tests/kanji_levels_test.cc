// The kanji tables made at build time: their sizes, the grades and the Jōyō list on a few
// kanji, the stand-ins of code page 932, and the kanji of a text.
#include <gtest/gtest.h>
#include <mojak/mojak.h>

#include <array>
#include <string>

#include "fake_platform.h"

namespace mojak {
namespace {

TEST(KanjiLevels, TablesHoldTheGradesAndTheJoyoList) {
  if (!kanji_levels_built()) GTEST_SKIP() << "built without kanjidic and Unihan";
  std::array<int, 7> per_grade{};
  int joyo = 0;
  for (char32_t c = 0; c < 0x40000; ++c) {
    ++per_grade[kanji_grade(c)];
    if (joyo_kanji(c)) ++joyo;
    if (kanji_grade(c) != 0) {
      EXPECT_TRUE(joyo_kanji(c)) << std::hex << static_cast<unsigned>(c);
    }
  }
  // The kanji of the six school grades, as the curriculum lists them.
  EXPECT_EQ(per_grade[1] + per_grade[2] + per_grade[3] + per_grade[4] + per_grade[5] + per_grade[6],
            1026);
  EXPECT_EQ((std::array<int, 6>{per_grade[1], per_grade[2], per_grade[3], per_grade[4],
                                per_grade[5], per_grade[6]}),
            (std::array<int, 6>{80, 160, 200, 202, 193, 191}));
  // 2,136 Jōyō kanji, and the four forms of code page 932 that stand for four of them.
  EXPECT_EQ(joyo, 2136 + 4);
}

TEST(KanjiLevels, GradesAndJoyoOfSomeKanji) {
  if (!kanji_levels_built()) GTEST_SKIP() << "built without kanjidic and Unihan";
  const struct {
    char32_t kanji;
    int grade;
    bool joyo;
  } cases[] = {
      {U'一', 1, true},
      {U'読', 2, true},
      {U'都', 3, true},
      {U'静', 4, true},
      {U'窓', 6, true},
      {U'鬱', 0, true},
      {U'猫', 0, true},
      {U'薔', 0, false},
      {U'々', 0, false},
      {U'あ', 0, false},
      {U'A', 0, false},
      // Code page 932 lacks 𠮟 塡 剝 頰; its 叱 填 剥 頬 count as those.
      {U'𠮟', 0, true},
      {U'叱', 0, true},
      {U'塡', 0, true},
      {U'填', 0, true},
      {U'剝', 0, true},
      {U'剥', 0, true},
      {U'頰', 0, true},
      {U'頬', 0, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kanji_grade(c.kanji), c.grade) << std::hex << static_cast<unsigned>(c.kanji);
    EXPECT_EQ(joyo_kanji(c.kanji), c.joyo) << std::hex << static_cast<unsigned>(c.kanji);
  }
}

TEST(KanjiCount, CountsTheKanjiOfTheBase) {
  const struct {
    const char* text;
    RubyForm form;
    std::uint64_t kanji;
  } cases[] = {
      {"", RubyForm::none, 0},
      {"東京都は人々の町だ。", RubyForm::none, 6},  // 々 among them
      {"ケーキとR&D。", RubyForm::none, 0},
      {"｜東京都《とうきょうと》は｜本《ほん》を｜読《よ》む。", RubyForm::aozora, 5},
      // Without the form, the markup's own characters are text: none of them kanji, but
      // a reading in kanji would be.
      {"｜東京《漢字》", RubyForm::none, 4},
      {"｜東京《漢字》", RubyForm::aozora, 2},
      {"東京（漢字）は", RubyForm::paren, 2},
      {"<ruby>部<rp>（</rp><rt>漢</rt><rp>）</rp></ruby>&amp;<", RubyForm::html, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kanji_count(c.text, Encoding::utf8, c.form), c.kanji) << c.text;
    EXPECT_EQ(kanji_count(testing::sjis(c.text), Encoding::shift_jis, c.form), c.kanji) << c.text;
  }
  EXPECT_THROW(kanji_count("ab", Encoding::utf16), Error);
}

}  // namespace
}  // namespace mojak
