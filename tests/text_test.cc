// The byte tail and the two character-wise text operations on Shift-JIS phrases.
#include "core/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/filters.h"
#include "fake_platform.h"

namespace mojak::core {
namespace {

using testing::sjis;

// Checks the byte tail, the search and the character removal as tables of input and expected
// result, with each failure reported without stopping the rest of the table where it can be.
// Inputs are written in readable form and turned into Shift-JIS by sjis, because the hard cases
// depend on exact bytes: a second byte can equal an ASCII character or the first byte of another
// character. The tail works on bare bytes, while search and removal must step from character start
// to character start.
TEST(TailBytes, CountsBytes) {
  const std::string t255(255, 'a');
  struct Case {
    std::string text;
    std::size_t n;
    std::string tail;
  } cases[] = {
      {"abc", 4, "abc"},
      {"abc", 0, ""},
      {t255, 2, "aa"},
      {sjis("奄ｾ"), 2, sjis("だ")},  // the cut ignores character boundaries
  };
  for (const Case& c : cases) {
    std::optional<std::string_view> tail = tail_bytes(c.text, c.n);
    // Reading an empty optional is undefined, so this stops the test before the dereference below.
    ASSERT_TRUE(tail.has_value());
    EXPECT_EQ(*tail, c.tail);
  }
  // The limit is on the text, not the tail: 255 bytes pass above, 256 fail even though only 2 are
  // asked for.
  EXPECT_FALSE(tail_bytes(std::string(256, 'a'), 2).has_value());
}

// 奄ﾅあ is 89 82 C5 82 A0 and であ is 82 C5 82 A0, so a plain byte search would match at offset 1,
// inside 奄.
TEST(ContainsText, MatchesWholeCharactersFromCharacterStarts) {
  struct Case {
    const char* what;
    std::string text, expression;
    bool found;
  } cases[] = {
      {"inside", sjis("猫であった"), sjis("であ"), true},
      {"at the start", sjis("であ"), sjis("であ"), true},
      {"after a half-width character", sjis("ｱであ"), sjis("であ"), true},
      {"at the very end", sjis("猫のもの"), sjis("もの"), true},
      {"half-width characters", sjis("ｱｲｳ"), sjis("ｲｳ"), true},
      {"bytes from a second byte on", sjis("奄ﾅあ"), sjis("であ"), false},
      {"expression longer than the rest", sjis("猫で"), sjis("であ"), false},
      {"empty text", "", sjis("であ"), false},
      {"one-byte character against a second byte", sjis("ゼ"), "[", false},
      {"second byte then a one-byte character", sjis("、A"), "AA", false},
      {"text ends at its zero byte", std::string("x\0", 2) + sjis("であ"), sjis("であ"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(contains_text(c.text, c.expression), c.found) << c.what;

  // The one pass over a text finds each expression exactly where contains_text finds it: every
  // text above against all the expressions above, and the empty one, at once.
  std::vector<std::string_view> expressions = {""};
  // The views point into the strings of cases, so c must stay a reference; a copy would leave them
  // dangling.
  for (const Case& c : cases) expressions.push_back(c.expression);
  for (const Case& c : cases) {
    std::uint32_t expected = 0;
    // Bit e stands for expressions[e], so repeated expressions such as であ each get their own bit.
    // For ｱｲｳ, ｲｳ is at index 5 and sets 32. The mask has room for 32 expressions; the table and
    // the empty one use 12.
    for (std::size_t e = 0; e < expressions.size(); ++e)
      if (contains_text(c.text, expressions[e])) expected |= 1u << e;
    EXPECT_EQ(ExpressionSet(expressions).found_in(c.text), expected) << c.what;
  }
}

// Set members are compared as whole characters too: 、 is 81 41, so removing A (41) must not break
// it.
TEST(RemoveChars, RemovesWholeCharactersOfTheSet) {
  const std::string punctuation(punctuation_set);
  struct Case {
    const char* what;
    std::string text, set, result;
  } cases[] = {
      {"the comma mark", sjis("ので、"), sjis("、"), sjis("ので")},
      {"punctuation around a word", sjis("「あ」、！ (x)"), punctuation, sjis("あx")},
      {"half-width punctuation", sjis("ｱ､ｲ｡"), punctuation, sjis("ｱｲ")},
      {"い is not the ｢ of the set", sjis("高い"), punctuation, sjis("高い")},
      {"second bytes equal to [", sjis("ゼー"), punctuation, sjis("ゼー")},
      {"one-byte A against the second byte of 、", sjis("、A"), "A", sjis("、")},
      {"a two-byte member against its second byte", "[a]", sjis("ゼ"), "[a]"},
      {"only characters of the set", sjis("、。「」"), punctuation, ""},
      {"empty text", "", punctuation, ""},
      {"empty set", sjis("あいう"), "", sjis("あいう")},
      {"a first byte at the end is no character", sjis("あ") + "\x82", "", sjis("あ")},
      {"the text ends at its zero byte", sjis("あ") + std::string("\0", 1) + sjis("い"), "",
       sjis("あ")},
  };
  for (const Case& c : cases) EXPECT_EQ(remove_chars(c.text, c.set).view(), c.result) << c.what;
}

TEST(RemoveChars, ReadsNoMoreThanABufferHolds) {
  // The empty set removes nothing, so only the room shortens these results.
  EXPECT_EQ(remove_chars(std::string(300, 'a'), "").view(), std::string(kTextRoom, 'a'));
  // The two-byte character at bytes 254 and 255 does not fit whole, so it is left out.
  EXPECT_EQ(remove_chars(std::string(254, 'a') + sjis("あ"), "").view(), std::string(254, 'a'));
}

}  // namespace
}  // namespace mojak::core
