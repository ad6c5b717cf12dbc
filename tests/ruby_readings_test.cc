// The readings of a dictionary's texts: adding and finding words, the table form read and
// written, its malformed lines, and the forms and levels by name.
#include <gtest/gtest.h>
#include <mojak/mojak.h>

#include <string>
#include <vector>

#include "fake_platform.h"

namespace mojak {
namespace {

std::vector<Word> words(std::initializer_list<Word> list) { return list; }

TEST(Readings, FindsTheWordsOfATextBySectionAndForm) {
  Readings readings;
  EXPECT_EQ(readings.size(), 0u);
  readings.add(3, false, words({{"本を", ""}, {"読", "よ"}, {"む", ""}}));
  readings.add(3, true, words({{"本を", ""}, {"読み", "よみ"}, {"、", ""}}));
  EXPECT_EQ(readings.size(), 2u);

  const std::vector<Word>* plain = readings.find(3, false, "本を読む");
  ASSERT_NE(plain, nullptr);
  ASSERT_EQ(plain->size(), 3u);
  EXPECT_EQ((*plain)[1].surface, "読");
  EXPECT_EQ((*plain)[1].reading, "よ");
  EXPECT_NE(readings.find(3, true, "本を読み、"), nullptr);
  // Another section, or the other form, holds nothing for the same text.
  EXPECT_EQ(readings.find(3, true, "本を読む"), nullptr);
  EXPECT_EQ(readings.find(4, false, "本を読む"), nullptr);
  EXPECT_EQ(readings.find(9, false, "本を読む"), nullptr);

  // Words given again replace those the text had; a copy keeps what it was made with.
  const Readings copy = readings;
  readings.add(3, false, words({{"本を読む", "ほんをよむ"}}));
  EXPECT_EQ(readings.size(), 2u);
  EXPECT_EQ(readings.find(3, false, "本を読む")->size(), 1u);
  EXPECT_EQ(copy.find(3, false, "本を読む")->size(), 3u);
}

TEST(Readings, RefusesWordsThatTheTableCannotWrite) {
  Readings readings;
  const std::vector<std::pair<int, Word>> refused = {
      {7, {"本", "ほん"}},   {-1, {"本", "ほん"}},  {0, {"", "ほん"}},     {0, {"本\t", "ほん"}},
      {0, {"本", "ほ\nん"}}, {0, {"本《", "ほん"}}, {0, {"本", "ほん》"}},
  };
  for (const auto& [section, word] : refused) {
    SCOPED_TRACE(word.surface + "/" + word.reading);
    try {
      readings.add(section, false, {word});
      FAIL() << "added";
    } catch (const Error& error) {
      EXPECT_EQ(error.code(), Error::Code::invalid_argument);
    }
  }
  EXPECT_EQ(readings.size(), 0u);
}

TEST(Readings, TableIsSortedByKeyThenTextAndReadsBack) {
  Readings readings;
  readings.add(4, false, words({{"静", "しず"}, {"かだ", ""}}));
  readings.add(0, true, words({{"雨", "あめ"}, {"、", ""}}));
  readings.add(0, false, words({{"雪", "ゆき"}}));
  readings.add(0, false, words({{"雨", "あめ"}}));
  readings.add(6, false, {});  // a text of no words: the empty phrase
  const std::string table =
      "0\t雨《あめ》\n"
      "0\t雪《ゆき》\n"
      "0+\t雨《あめ》\t、\n"
      "4\t静《しず》\tかだ\n"
      "6\n";
  EXPECT_EQ(readings.table(), table);
  const Readings read = Readings::parse(table);
  EXPECT_EQ(read.size(), 5u);
  EXPECT_EQ(read.table(), table);
  ASSERT_NE(read.find(6, false, ""), nullptr);
  EXPECT_TRUE(read.find(6, false, "")->empty());
}

TEST(Readings, ParseSkipsCommentsEmptyLinesAndCarriageReturns) {
  const Readings read = Readings::parse(
      "# readings of a small dictionary\r\n"
      "\n"
      "2\t毎日《まいにち》\r\n"
      "#3\tnot read\n"
      "5+\tそして");
  EXPECT_EQ(read.size(), 2u);
  ASSERT_NE(read.find(2, false, "毎日"), nullptr);
  EXPECT_EQ(read.find(2, false, "毎日")->front().reading, "まいにち");
  EXPECT_NE(read.find(5, true, "そして"), nullptr);
}

TEST(Readings, MalformedLinesAreErrorsWithTheirLine) {
  struct Case {
    const char* table;
    int line;
  };
  const Case cases[] = {
      {"0\t雨\n7\t雪\n", 2},            // no such section
      {"x\t雨\n", 1},                   // no section digit
      {"0-\t雨\n", 1},                  // a key that is not digit and +
      {"0+1\t雨\n", 1},                 //
      {"\t雨\n", 1},                    // no key
      {"# a comment\n0\t\n", 2},        // an empty word
      {"0\t雨\t\t雪\n", 1},             // an empty word between two
      {"0\t雨《あめ\n", 1},             // a reading left open
      {"0\t雨《》\n", 1},               // an empty reading
      {"0\t《あめ》\n", 1},             // a reading with no surface
      {"0\t雨》\n", 1},                 // a closing mark alone
      {"0\t雨《あ《め》\n", 1},         // a reading holding 《
      {"0\t雨\n\n0\t雨《あめ》\n", 3},  // the same text twice
      {"0\t\xff\n", 1},                 // not UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    try {
      Readings::parse(c.table, "small.readings");
      FAIL() << "parsed";
    } catch (const Error& error) {
      EXPECT_EQ(error.code(), Error::Code::invalid_argument);
      EXPECT_EQ(error.file(), "small.readings");
      EXPECT_EQ(error.line(), c.line);
    }
  }
}

TEST(Readings, DictionaryWithReadingsSharesItsPhrases) {
  const Dictionary plain = Dictionary::parse(testing::dictionary_file(
      {"色", "@", "が", "@", "よく", "@", "本を読む", "@", "赤い", "@", "ので", "@", "のだ", "@"}));
  EXPECT_EQ(plain.readings(), nullptr);
  Readings readings;
  readings.add(0, false, words({{"色", "いろ"}}));
  const Dictionary given = plain.with_readings(readings);
  ASSERT_NE(given.readings(), nullptr);
  EXPECT_EQ(given.readings()->size(), 1u);
  EXPECT_EQ(given.phrase_count(), plain.phrase_count());
  EXPECT_EQ(plain.readings(), nullptr);
  // Readings given again replace the first.
  EXPECT_EQ(given.with_readings(Readings()).readings()->size(), 0u);

  Dictionary moved = plain;
  const Dictionary taken = std::move(moved);
  EXPECT_THROW(moved.with_readings(readings), Error);
}

TEST(RubyNames, FormsAndLevelsByName) {
  EXPECT_EQ(ruby_form("html"), RubyForm::html);
  EXPECT_EQ(ruby_form("aozora"), RubyForm::aozora);
  EXPECT_EQ(ruby_form("paren"), RubyForm::paren);
  EXPECT_EQ(ruby_form("none"), RubyForm::none);
  for (RubyForm form : {RubyForm::none, RubyForm::html, RubyForm::aozora, RubyForm::paren})
    EXPECT_EQ(ruby_form(ruby_form_name(form)), form);
  for (const char* name : {"", "HTML", "html ", "ruby"})
    EXPECT_THROW(ruby_form(name), Error) << name;

  EXPECT_EQ(RubyLevel::parse("all").kind, RubyLevel::Kind::all);
  EXPECT_EQ(RubyLevel::parse("joyo").kind, RubyLevel::Kind::joyo);
  for (int grade = 1; grade <= 6; ++grade) {
    const RubyLevel level = RubyLevel::parse("grade:" + std::to_string(grade));
    EXPECT_EQ(level.kind, RubyLevel::Kind::grade);
    EXPECT_EQ(level.grade, grade);
  }
  for (const char* text :
       {"", "grade", "grade:", "grade:0", "grade:7", "grade:12", "grade:2 ", "Joyo", "all:1"}) {
    try {
      RubyLevel::parse(text);
      ADD_FAILURE() << "parsed " << text;
    } catch (const Error& error) {
      EXPECT_EQ(error.code(), Error::Code::invalid_argument);
    }
  }
}

}  // namespace
}  // namespace mojak
