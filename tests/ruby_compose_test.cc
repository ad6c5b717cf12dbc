// Composing with ruby: where a reading goes over a word, texts worked out by hand on a
// dictionary whose every sentence is known, the levels, and over many seeds the text with its
// ruby taken away is the text composed without.
#include <gtest/gtest.h>
#include <mojak/mojak.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/ruby_text.h"
#include "fake_platform.h"

namespace mojak {
namespace {

std::string read_fixture(const std::string& name) {
  std::ifstream in(std::string(MOJAK_SOURCE_DIR) + "/tests/fixtures/ruby/" + name,
                   std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The word written in aozora form from place_ruby's parts.
std::string placed(const std::string& surface, const std::string& reading) {
  const std::vector<core::RubyPart> parts = core::place_ruby(surface, reading);
  if (parts.empty()) return surface;
  std::string out;
  std::size_t at = 0;
  for (const core::RubyPart& part : parts) {
    std::size_t size = 0;
    for (std::size_t n = 0; n < part.characters; ++n) {
      const unsigned char lead = static_cast<unsigned char>(surface[at + size]);
      size += lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    }
    const std::string base = surface.substr(at, size);
    at += size;
    out += part.reading.empty() ? base : "｜" + base + "《" + part.reading + "》";
  }
  return out;
}

TEST(RubyPlacement, ReadingGoesOverTheKanjiBetweenKana) {
  const struct {
    const char* surface;
    const char* reading;
    const char* written;
  } cases[] = {
      {"食べる", "たべる", "｜食《た》べる"},
      {"取り扱い", "とりあつかい", "｜取《と》り｜扱《あつか》い"},
      {"東京都", "とうきょうと", "｜東京都《とうきょうと》"},
      {"お茶", "おちゃ", "お｜茶《ちゃ》"},
      {"人々", "ひとびと", "｜人々《ひとびと》"},  // 々 is a kanji
      {"書き、", "かき、", "｜書《か》き、"},
      {"見セル", "みせる", "｜見《み》セル"},  // katakana matched as hiragana
      {"読む", "かく", "｜読む《かく》"},      // no match: the whole word
      {"読む", "む", "｜読む《む》"},          // the kanji would get nothing
      {"ケーキ", "けーき", "ケーキ"},          // no kanji: no ruby
      {"本", "", "本"},                        // no reading: no ruby
  };
  for (const auto& c : cases) EXPECT_EQ(placed(c.surface, c.reading), c.written) << c.surface;
}

// A dictionary whose every sentence is the same: a noun, its marker, the predicate joined,
// then the predicate again and the full stop (no adverbs, no subject after the first clause,
// always the transitive predicate and the continuative join, never a sentence end).
std::string fixed_dictionary(const std::string& noun) {
  return testing::dictionary_file({"/mn2",   "/mx2", "/sn1",   "/rc0",     "/bm0", "/sc100",
                                   "/sh100", "/sz0", "/jt100", noun,       "@",    "は",
                                   "@",      "毎日", "@",      "本を読む", "@",    "静かだ",
                                   "@",      "ので", "@",      "のだ",     "@"});
}

const char kFixedReadings[] =
    "0\t東京都《とうきょうと》\n"
    "0\tR&D\t部《ぶ》\n"
    "1\tは\n"
    "3\t本《ほん》\tを\t読む《よむ》\n"
    "3+\t本《ほん》\tを\t読み《よみ》\t、\n";

std::string fixed(const std::string& noun, Length length, RubyForm form,
                  Encoding encoding = Encoding::utf8) {
  const Dictionary dictionary =
      Dictionary::parse(fixed_dictionary(noun)).with_readings(Readings::parse(kFixedReadings));
  return compose(dictionary, length, 1, encoding, RubyOptions{form, {}});
}

TEST(RubyCompose, EachFormWritesTheWordsWorkedOutByHand) {
  // Without ruby: 東京都は本を読み、本を読む。
  EXPECT_EQ(fixed("東京都", Length::paragraphs(1), RubyForm::none), "東京都は本を読み、本を読む。");
  EXPECT_EQ(fixed("東京都", Length::paragraphs(2), RubyForm::aozora),
            "｜東京都《とうきょうと》は｜本《ほん》を｜読《よ》み、｜本《ほん》を｜読《よ》む。\n\n"
            "｜東京都《とうきょうと》は｜本《ほん》を｜読《よ》み、｜本《ほん》を｜読《よ》む。");
  EXPECT_EQ(fixed("東京都", Length::sentences(1), RubyForm::paren),
            "東京都（とうきょうと）は本（ほん）を読（よ）み、本（ほん）を読（よ）む。");
  // The html form escapes the text's own & < >.
  EXPECT_EQ(fixed("R&D部", Length::paragraphs(1), RubyForm::html),
            "R&amp;D<ruby>部<rp>（</rp><rt>ぶ</rt><rp>）</rp></ruby>は"
            "<ruby>本<rp>（</rp><rt>ほん</rt><rp>）</rp></ruby>を"
            "<ruby>読<rp>（</rp><rt>よ</rt><rp>）</rp></ruby>み、"
            "<ruby>本<rp>（</rp><rt>ほん</rt><rp>）</rp></ruby>を"
            "<ruby>読<rp>（</rp><rt>よ</rt><rp>）</rp></ruby>む。");
  // In Shift-JIS and UTF-16 the same text.
  EXPECT_EQ(
      fixed("東京都", Length::sentences(1), RubyForm::paren, Encoding::shift_jis),
      testing::sjis("東京都（とうきょうと）は本（ほん）を読（よ）み、本（ほん）を読（よ）む。"));
  const std::string utf16 =
      fixed("東京都", Length::sentences(1), RubyForm::aozora, Encoding::utf16);
  EXPECT_EQ(utf16.substr(0, 4), std::string("\x5c\xff\x71\x67", 4));  // ｜東
}

TEST(RubyCompose, CharactersCountTheBaseAndTheCutKeepsWholeWords) {
  // The base 東京都は本を読み、本を読む。 has 14 characters.
  const struct {
    std::uint64_t characters;
    const char* written;
  } cases[] = {
      {14, "｜東京都《とうきょうと》は｜本《ほん》を｜読《よ》み、｜本《ほん》を｜読《よ》む。"},
      // 東京都は + the full stop.
      {5, "｜東京都《とうきょうと》は。"},
      // Cut inside 読み: the word keeps no ruby.
      {8, "｜東京都《とうきょうと》は｜本《ほん》を読。"},
      {9, "｜東京都《とうきょうと》は｜本《ほん》を｜読《よ》み。"},
      // The comma would stand last before the full stop: it is left out, and 本 taken on.
      {10, "｜東京都《とうきょうと》は｜本《ほん》を｜読《よ》み｜本《ほん》。"},
      {2, "東。"},
      {1, "。"},
      // Two paragraphs, the second cut.
      {19,
       "｜東京都《とうきょうと》は｜本《ほん》を｜読《よ》み、｜本《ほん》を｜読《よ》む。\n\n"
       "｜東京都《とうきょうと》は。"},
      {17,
       "｜東京都《とうきょうと》は｜本《ほん》を｜読《よ》み、｜本《ほん》を｜読《よ》む。\n\n"
       "東京。"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fixed("東京都", Length::chars(c.characters), RubyForm::aozora), c.written)
        << c.characters;
}

TEST(RubyCompose, RefusesWhatItCannotDo) {
  const Dictionary plain = Dictionary::parse(fixed_dictionary("東京都"));
  // Form none needs no readings: it is the text without ruby.
  EXPECT_EQ(compose(plain, Length::paragraphs(3), 9, Encoding::utf8, RubyOptions{}),
            compose(plain, Length::paragraphs(3), 9));
  try {
    compose(plain, Length::paragraphs(1), 1, Encoding::utf8, RubyOptions{RubyForm::html, {}});
    FAIL() << "composed without readings";
  } catch (const Error& error) {
    EXPECT_EQ(error.code(), Error::Code::not_available);
  }
  const Dictionary given = plain.with_readings(Readings::parse(kFixedReadings));
  RubyOptions out_of_range{RubyForm::html, {RubyLevel::Kind::grade, 7}};
  EXPECT_THROW(compose(given, Length::paragraphs(1), 1, Encoding::utf8, out_of_range), Error);
  EXPECT_THROW(Paragraphs(given, Length::chars(0), 1, Encoding::utf8, {RubyForm::html, {}}), Error);
}

// --- The ruby taken away, by rules of this test's own ---------------------------------------

std::string utf8_of(const std::string& text, Encoding encoding) {
  if (encoding == Encoding::shift_jis) return testing::utf8_from_sjis(text);
  if (encoding == Encoding::utf8) return text;
  std::string out;  // UTF-16LE; the dictionaries hold nothing beyond U+FFFF
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const unsigned c = static_cast<unsigned char>(text[i]) | static_cast<unsigned char>(text[i + 1])
                                                                 << 8;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xc0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
      out += static_cast<char>(0xe0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return out;
}

// \a text without each run from \a open to the next \a close (both taken out too).
std::string erase_between(const std::string& text, const std::string& open,
                          const std::string& close) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t o; (o = text.find(open, at)) != std::string::npos;) {
    const std::size_t c = text.find(close, o + open.size());
    if (c == std::string::npos) break;
    out += text.substr(at, o - at);
    at = c + close.size();
  }
  return out + text.substr(at);
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

std::string without_ruby(std::string text, RubyForm form) {
  switch (form) {
    case RubyForm::none:
      return text;
    case RubyForm::aozora:
      return replace_all(erase_between(text, "《", "》"), "｜", "");
    case RubyForm::paren:
      return erase_between(text, "（", "）");
    case RubyForm::html:
      text = erase_between(text, "<rp>（</rp><rt>", "</rt><rp>）</rp>");
      text = replace_all(replace_all(text, "<ruby>", ""), "</ruby>", "");
      text = replace_all(replace_all(text, "&lt;", "<"), "&gt;", ">");
      return replace_all(text, "&amp;", "&");
  }
  return text;
}

TEST(RubyCompose, TheTextWithoutItsRubyIsTheTextComposedWithout) {
  const Dictionary plain = Dictionary::parse(read_fixture("small.mj1"), {"small.mj1"});
  const Dictionary given = plain.with_readings(Readings::parse(read_fixture("small.readings")));
  const Length lengths[] = {Length::paragraphs(3), Length::sentences(5), Length::chars(1),
                            Length::chars(2),      Length::chars(3),     Length::chars(7),
                            Length::chars(20),     Length::chars(61),    Length::chars(150)};
  std::vector<RubyLevel> levels = {RubyLevel::parse("all")};
  if (kanji_levels_built()) levels.push_back(RubyLevel::parse("grade:2"));
  bool any_ruby = false;
  for (RubyForm form : {RubyForm::html, RubyForm::aozora, RubyForm::paren})
    for (Encoding encoding : {Encoding::utf8, Encoding::shift_jis, Encoding::utf16})
      for (const Length& length : lengths)
        for (const RubyLevel& level : levels)
          for (std::uint32_t seed = 0; seed < 60; ++seed) {
            const std::string with =
                compose(given, length, seed, encoding, RubyOptions{form, level});
            const std::string without = compose(plain, length, seed, encoding);
            any_ruby = any_ruby || with != without;
            ASSERT_EQ(without_ruby(utf8_of(with, encoding), form), utf8_of(without, encoding))
                << "form " << ruby_form_name(form) << ", seed " << seed << ", count "
                << length.count();
          }
  EXPECT_TRUE(any_ruby);
}

// --- Levels --------------------------------------------------------------------------------

// The ruby groups' bases of an aozora text, and the text outside the groups.
void groups_of(const std::string& text, std::vector<std::string>& bases, std::string& outside) {
  std::size_t at = 0;
  for (std::size_t o; (o = text.find("｜", at)) != std::string::npos;) {
    const std::size_t m = text.find("《", o);
    const std::size_t c = text.find("》", m);
    outside += text.substr(at, o - at);
    bases.push_back(text.substr(o + 3, m - o - 3));
    at = c + 3;
  }
  outside += text.substr(at);
}

std::vector<char32_t> kanji_of(const std::string& utf8) {
  std::vector<char32_t> found;
  for (std::size_t at = 0; at < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t size = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    char32_t c = size == 1 ? lead : lead & (0xff >> (size + 1));
    for (std::size_t k = 1; k < size; ++k) c = c << 6 | (utf8[at + k] & 0x3f);
    if (core::is_kanji(c) && c != 0x3005) found.push_back(c);
    at += size;
  }
  return found;
}

TEST(RubyLevels, RubyOnlyOnWordsWithAKanjiAboveTheLevel) {
  if (!kanji_levels_built()) GTEST_SKIP() << "built without the kanji tables";
  const Dictionary given = Dictionary::parse(read_fixture("small.mj1"))
                               .with_readings(Readings::parse(read_fixture("small.readings")));
  // In the fixture each word above the level has all its kanji in ruby groups that each hold
  // one above it, so a group's base tells its word's level.
  const struct {
    const char* level;
    std::function<bool(char32_t)> above;
  } cases[] = {
      {"grade:2", [](char32_t c) { return kanji_grade(c) == 0 || kanji_grade(c) > 2; }},
      {"joyo", [](char32_t c) { return !joyo_kanji(c); }},
  };
  for (const auto& c : cases) {
    std::vector<std::string> bases;
    std::string outside;
    for (std::uint32_t seed = 0; seed < 40; ++seed)
      groups_of(compose(given, Length::paragraphs(2), seed, Encoding::utf8,
                        RubyOptions{RubyForm::aozora, RubyLevel::parse(c.level)}),
                bases, outside);
    ASSERT_FALSE(bases.empty()) << c.level;
    for (const std::string& base : bases) {
      const std::vector<char32_t> kanji = kanji_of(base);
      EXPECT_TRUE(std::any_of(kanji.begin(), kanji.end(), c.above)) << c.level << ": " << base;
    }
    // 元気 has no readings: it stays without ruby at any level.
    const std::string lacking = replace_all(outside, "元気", "");
    for (char32_t k : kanji_of(lacking))
      EXPECT_FALSE(c.above(k)) << c.level << ": U+" << std::hex << static_cast<unsigned>(k);
  }
  // A word gets ruby as a whole: 取 (grade 3) too, where 扱 (taught in no grade) puts ruby on
  // 取り扱い.
  std::string all;
  for (std::uint32_t seed = 0; seed < 40; ++seed)
    all += compose(given, Length::paragraphs(2), seed, Encoding::utf8,
                   RubyOptions{RubyForm::aozora, RubyLevel::parse("grade:5")});
  EXPECT_NE(all.find("｜取《と》り｜扱《あつか》いを"), std::string::npos);
  EXPECT_EQ(all.find("｜窓"), all.find("｜窓《まど》"));
  EXPECT_EQ(all.find("｜東京都"), std::string::npos);
}

}  // namespace
}  // namespace mojak
