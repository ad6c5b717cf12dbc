// The library's public face: the same seed gives the console program's text, lengths and their
// cut, encodings, errors and warnings, and composers side by side.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "console/run.h"
#include "fake_platform.h"
#include "mojak/mojak.h"
#include "program_run.h"

namespace mojak {
namespace {

using testing::dictionary_file;
using testing::sjis;

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The paragraphs that the console program writes into its file with the clock at \a clock.
std::vector<std::string> console_paragraphs(const std::string& dictionary, std::time_t clock,
                                            int paragraphs) {
  testing::FakePlatform platform;
  platform.clock = clock;
  platform.disk["dict.mj1"] = dictionary;
  EXPECT_EQ(console::run_program(platform,
                                 {"mojak", "-idict", "-oout", "-s" + std::to_string(paragraphs)}),
            0);
  const std::string text = testing::from_dos(platform.disk["out"]);
  std::vector<std::string> found;
  // After the header and its empty line: each paragraph, then an empty line.
  std::size_t at = text.find("\n\n") + 2;
  for (std::size_t end; (end = text.find("\n\n", at)) != std::string::npos; at = end + 2)
    found.push_back(text.substr(at, end - at));
  EXPECT_EQ(found.size(), static_cast<std::size_t>(paragraphs) + 1);
  if (!found.empty()) found.pop_back();  // the closing line feeds
  return found;
}

// Two nouns that meet the filters, so that refusals move the generator as in a real run.
const std::vector<std::string> kFilteredLines = {
    "古い思い",     "宝もの",     "@", "には",   "が",     "@", "静かに", "ゆっくりと", "@",
    "本を読むのだ", "窓を閉める", "@", "ものだ", "学生だ", "@", "ので",   "けれど",     "@",
    "のだ",         "らしい",     "@",
};

TEST(Library, TheSeedGivesTheConsoleProgramsText) {
  struct Case {
    const char* name;
    std::string dictionary;
    int paragraphs;
  } cases[] = {
      {"shipped", read_file(MOJAK_SHIPPED_DICTIONARY), 6},
      {"large", read_file(MOJAK_LARGE_DICTIONARY), 3},
      {"filtered", dictionary_file(kFilteredLines), 4},
  };
  for (const Case& c : cases) {
    const Dictionary dictionary = Dictionary::parse(c.dictionary, {"dict.mj1"});
    for (std::uint32_t seed : {0u, 1u, 64056u, 65535u}) {
      SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
      const std::vector<std::string> expected =
          console_paragraphs(c.dictionary, seed, c.paragraphs);
      Composer composer(dictionary, seed);
      for (const std::string& paragraph : expected)
        ASSERT_EQ(composer.paragraph(Encoding::shift_jis), paragraph);
      // The whole text is the same paragraphs, an empty line between them.
      std::string joined;
      for (const std::string& paragraph : expected)
        joined += (joined.empty() ? "" : "\n\n") + paragraph;
      EXPECT_EQ(compose(dictionary, Length::paragraphs(expected.size()), seed, Encoding::shift_jis),
                joined);
    }
  }
}

TEST(Library, TheFirstSentenceIsTheOneWorkedOutByHand) {
  // Seed 64056 on the filtered dictionary: the draws worked out in the filters' tests give
  // this sentence, with two candidates refused on the way.
  Composer composer(Dictionary::parse(dictionary_file(kFilteredLines)), 64056);
  EXPECT_EQ(composer.sentence(), "古い思いが宝もの学生だらしい。");
}

TEST(Library, ALargeSeedSetsTheWholeState) {
  const Dictionary dictionary = Dictionary::parse(read_file(MOJAK_SHIPPED_DICTIONARY));
  const std::string first = compose(dictionary, Length::paragraphs(2), 65536u + 1);
  EXPECT_EQ(compose(dictionary, Length::paragraphs(2), 65536u + 1), first);
  EXPECT_EQ(compose(dictionary, Length::paragraphs(2), 4294967295u),
            compose(dictionary, Length::paragraphs(2), 4294967295u));
  // Not the seed's low 16 bits alone.
  EXPECT_NE(compose(dictionary, Length::paragraphs(2), 1), first);
}

TEST(Library, ComposersSideBySideAreIndependent) {
  const Dictionary dictionary = Dictionary::parse(read_file(MOJAK_SHIPPED_DICTIONARY));
  Composer alone(dictionary, 7);
  std::vector<std::string> expected;
  for (int i = 0; i < 20; ++i) expected.push_back(alone.sentence());
  Composer a(dictionary, 7);
  Composer b(dictionary, 7);
  Composer other(Dictionary::parse(read_file(MOJAK_LARGE_DICTIONARY)), 7);
  for (int i = 0; i < 20; ++i) {
    other.sentence();
    ASSERT_EQ(a.sentence(), expected[i]) << i;
    other.paragraph();
    ASSERT_EQ(b.sentence(), expected[i]) << i;
  }
  // A composer moved keeps its place in the text.
  Composer moved = std::move(a);
  Composer fresh(dictionary, 7);
  for (int i = 0; i < 20; ++i) fresh.sentence();
  EXPECT_EQ(moved.sentence(), fresh.sentence());
}

// Every sentence is 猫が窓を閉め、窓を閉める。: two clauses, the first joined (閉める → 閉め、),
// no adverbial, a subject only in the first, a transitive predicate, no sentence end; three
// sentences a paragraph; 13 characters a sentence.
const std::vector<std::string> kOneSentence = {
    "/MN2", "/MX2",   "/SH100", "/SC100", "/JT100", "/SZ0",   "/BM0", "/RC0",
    "/SN3", "猫",     "@",      "が",     "@",      "静かに", "@",    "窓を閉める",
    "@",    "を呼ぶ", "@",      "ので",   "@",      "そうだ", "@",
};
const std::string kSentence = "猫が窓を閉め、窓を閉める。";

TEST(Library, LengthsInParagraphsSentencesAndCharacters) {
  const Dictionary dictionary = Dictionary::parse(dictionary_file(kOneSentence));
  const std::string s = kSentence;
  const std::string p = s + s + s;
  struct Case {
    Length length;
    std::string text;
  } cases[] = {
      {Length::paragraphs(1), p},
      {Length::paragraphs(2), p + "\n\n" + p},
      {Length::sentences(1), s},
      {Length::sentences(4), p + "\n\n" + s},  // the last paragraph short
      {Length::sentences(6), p + "\n\n" + p},
      // Characters: the first N, ending with the full stop.
      {Length::chars(1), "。"},
      {Length::chars(2), "猫。"},
      {Length::chars(7), "猫が窓を閉め。"},
      // Seven characters before the mark would end with the comma mark: it is left out, and
      // the text runs on by one character.
      {Length::chars(8), "猫が窓を閉め窓。"},
      // A cut that lands on the full stop keeps it.
      {Length::chars(13), s},
      // One past a sentence: the text before the mark would end with a full stop.
      {Length::chars(14), "猫が窓を閉め、窓を閉める猫。"},
      // Across paragraphs: the separators are not counted.
      {Length::chars(40), p + "\n\n" + "。"},
      {Length::chars(52), p + "\n\n" + s},
      // 25 paragraphs of 39 characters, then 25 more: a sentence and 11 characters and the mark.
      {Length::chars(1000),
       [&] {
         std::string text;
         for (int i = 0; i < 25; ++i) text += p + "\n\n";
         return text + s + "猫が窓を閉め、窓を閉め。";
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.length.unit())) + " " +
                 std::to_string(c.length.count()));
    EXPECT_EQ(compose(dictionary, c.length, 5), c.text);
    EXPECT_EQ(compose(dictionary, c.length, 5, Encoding::shift_jis), sjis(c.text));
  }
}

TEST(Library, CharactersCountOneByteAndTwoByteCharactersAlike) {
  // A noun of three one-byte characters and one two-byte character: a sentence of 16.
  std::vector<std::string> lines = kOneSentence;
  lines[9] = "R2D猫";
  const Dictionary dictionary = Dictionary::parse(dictionary_file(lines));
  EXPECT_EQ(compose(dictionary, Length::chars(4), 1), "R2D。");
  EXPECT_EQ(compose(dictionary, Length::chars(5), 1), "R2D猫。");
  EXPECT_EQ(compose(dictionary, Length::chars(16), 1), "R2D猫が窓を閉め、窓を閉める。");
  EXPECT_EQ(compose(dictionary, Length::chars(17), 1), "R2D猫が窓を閉め、窓を閉めるR。");
}

TEST(Library, AStrayLeadByteNeverMakesACharacterWithTheFullStop) {
  // A noun holding a lead byte that a space follows: cut right after it, the lead byte and the
  // full stop's first byte (0x81, which may end a character) would read as one character.
  std::string file = dictionary_file(kOneSentence);
  const std::string noun = sjis("猫");
  file.replace(file.find(noun), noun.size(), "ab\x81 ");
  const Dictionary dictionary = Dictionary::parse(file);
  EXPECT_EQ(compose(dictionary, Length::chars(4), 1, Encoding::shift_jis), "ab " + sjis("。"));
  EXPECT_EQ(compose(dictionary, Length::chars(5), 1, Encoding::shift_jis), "ab\x81 " + sjis("。"));
}

TEST(Library, AnEmptyFullStopIsSimplyCut) {
  std::vector<std::string> lines = kOneSentence;
  lines.insert(lines.begin(), "/KT\"\"");
  const Dictionary dictionary = Dictionary::parse(dictionary_file(lines));
  EXPECT_EQ(compose(dictionary, Length::chars(7), 1), "猫が窓を閉め、");
  EXPECT_EQ(compose(dictionary, Length::chars(13), 1), "猫が窓を閉め、窓を閉める猫");
}

TEST(Library, TextIsUtf8OrTheDictionarysOwnBytes) {
  const std::string bytes = read_file(MOJAK_SHIPPED_DICTIONARY);
  const Dictionary dictionary = Dictionary::parse(bytes);
  const std::string shift_jis = compose(dictionary, Length::paragraphs(3), 11, Encoding::shift_jis);
  EXPECT_EQ(compose(dictionary, Length::paragraphs(3), 11), testing::utf8_from_sjis(shift_jis));
  Composer composer(dictionary, 11);
  const std::string sentence = composer.sentence(Encoding::shift_jis);
  EXPECT_EQ(shift_jis.substr(0, sentence.size()), sentence);
  EXPECT_EQ(dictionary.full_stop(), "。");
  EXPECT_EQ(dictionary.comma(Encoding::shift_jis), sjis("、"));
  EXPECT_GT(dictionary.phrase_count(), 500);
}

TEST(Library, BytesThatFormNoCharacterBecomeTheReplacementCharacter) {
  // A noun holding a lead byte that a space follows, and a full stop that is a lead byte alone
  // at the end of the text.
  std::vector<std::string> lines = kOneSentence;
  std::string file = dictionary_file(lines);
  const std::string noun = sjis("猫");
  file.replace(file.find(noun), noun.size(), "\x81 ");
  file.insert(0, "/KT\"\x81\"\r\n");
  EXPECT_EQ(compose(Dictionary::parse(file), Length::sentences(1), 1),
            "\xef\xbf\xbd " + std::string("が窓を閉め、窓を閉める") + "\xef\xbf\xbd");
}

TEST(Library, ALeadByteThatEndsAPhraseMakesOneCharacterWithTheNext) {
  // The noun ends with the lead byte 0x82 and the subject marker begins with 0xA0, which may
  // end a character: in the text the two are あ (0x82 0xA0), which neither phrase holds alone.
  std::string file = dictionary_file(kOneSentence);
  file.replace(file.find(sjis("猫")), 2, sjis("猫") + "\x82");
  file.replace(file.find(sjis("が")), 2, "\xa0" + sjis("が"));
  const Dictionary dictionary = Dictionary::parse(file);
  const std::string sentence = "猫あが窓を閉め、窓を閉める。";
  EXPECT_EQ(compose(dictionary, Length::sentences(1), 1), sentence);
  EXPECT_EQ(compose(dictionary, Length::chars(14), 1), sentence);
  EXPECT_EQ(Composer(dictionary, 1).sentence(), sentence);
}

TEST(Library, Utf16IsTheUtf8TextInCodeUnits) {
  // Worked out by hand: 猫 is U+732B, 。 U+3002, and paragraphs stand apart by two line feeds.
  const Dictionary one = Dictionary::parse(dictionary_file(kOneSentence));
  EXPECT_EQ(compose(one, Length::chars(2), 5, Encoding::utf16), "\x2b\x73\x02\x30");  // 猫。
  const std::string forty = compose(one, Length::chars(40), 5, Encoding::utf16);
  EXPECT_EQ(forty.substr(forty.size() - 6), std::string("\n\0\n\0\x02\x30", 6));  // \n\n。

  // The noun ends with the lead byte 0x82 that the subject marker's 0xA0 completes (あ), and a
  // stray lead byte stands before a space in the adverbial: U+FFFD.
  std::string open_ended = dictionary_file(kOneSentence);
  open_ended.replace(open_ended.find(sjis("猫")), 2, sjis("猫") + "\x82");
  open_ended.replace(open_ended.find(sjis("が")), 2, "\xa0" + sjis("が"));
  std::string stray = dictionary_file(kFilteredLines);
  stray.replace(stray.find(sjis("静かに")), 6, "\x81 " + sjis("静かに"));
  struct Fixture {
    const char* name;
    std::string dictionary;
  } fixtures[] = {
      {"shipped", read_file(MOJAK_SHIPPED_DICTIONARY)},
      {"a lead byte that the next text completes", open_ended},
      {"a stray lead byte", stray},
  };
  const Length lengths[] = {
      Length::paragraphs(1), Length::paragraphs(40), Length::sentences(1), Length::sentences(7),
      Length::chars(1),      Length::chars(2),       Length::chars(13),    Length::chars(14),
      Length::chars(40),     Length::chars(1000),    Length::chars(20011),
  };
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    const Dictionary dictionary = Dictionary::parse(f.dictionary);
    for (const Length& length : lengths) {
      SCOPED_TRACE(std::to_string(static_cast<int>(length.unit())) + " " +
                   std::to_string(length.count()));
      EXPECT_EQ(compose(dictionary, length, 9, Encoding::utf16),
                testing::utf16_from_utf8(compose(dictionary, length, 9)));
    }
    // A composer, past the point where it composes from converted texts, and switching
    // between encodings.
    Composer utf16(dictionary, 9), utf8(dictionary, 9);
    for (int i = 0; i < 60; ++i) {
      EXPECT_EQ(utf16.paragraph(Encoding::utf16), testing::utf16_from_utf8(utf8.paragraph()));
      EXPECT_EQ(utf16.sentence(i % 2 ? Encoding::utf16 : Encoding::utf8),
                i % 2 ? testing::utf16_from_utf8(utf8.sentence()) : utf8.sentence());
    }
    EXPECT_EQ(dictionary.full_stop(Encoding::utf16),
              testing::utf16_from_utf8(dictionary.full_stop()));
    EXPECT_EQ(dictionary.comma(Encoding::utf16), testing::utf16_from_utf8(dictionary.comma()));
  }
}

TEST(Library, Utf16TextIsNotWrapped) {
  try {
    wrap("\x2b\x73\x02\x30", {10, false, Encoding::utf16});  // 猫。
    ADD_FAILURE() << "wrapped UTF-16";
  } catch (const Error& error) {
    EXPECT_EQ(error.code(), Error::Code::unsupported_encoding);
  }
}

TEST(Library, ErrorsNameTheFileAndTheLine) {
  struct Case {
    std::string bytes;
    Error::Code code;
    int line;
    std::string what;
  } cases[] = {
      {"a\r\n@\r\n", Error::Code::too_few_sections, 0,
       "short.mj1: the dictionary ends with 1 of its seven sections closed by a line beginning "
       "with @"},
      {"a\r\n\r\n@\r\n@\r\n", Error::Code::too_few_sections, 0,
       "short.mj1: the dictionary ends with 2 of its seven sections closed by a line beginning "
       "with @"},
      {std::string("a\r\n@\r\n\0b\r\n", 10), Error::Code::too_few_sections, 3,
       "short.mj1:3: a line beginning with a NUL byte ends the dictionary before its seventh "
       "section"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      Dictionary::parse(c.bytes, {"short.mj1"});
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_EQ(error.code(), c.code);
      EXPECT_EQ(error.file(), "short.mj1");
      EXPECT_EQ(error.line(), c.line);
      EXPECT_EQ(error.what(), c.what);
    }
  }
  std::string many;
  for (int i = 0; i < 2500; ++i) many += "p\r\n";
  try {
    Dictionary::parse(many, {"many.mj1"});
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.code(), Error::Code::too_many_phrases);
    EXPECT_STREQ(error.what(), "many.mj1:2500: more than 2499 phrases");
  }
  try {
    Dictionary::load("/nonexistent/words.mj1");
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.code(), Error::Code::cannot_read);
    EXPECT_STREQ(error.what(), "/nonexistent/words.mj1: No such file or directory");
  }
  try {
    Dictionary::load("/");
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "/: Is a directory");
  }
  const Dictionary dictionary = Dictionary::parse(dictionary_file(kOneSentence));
  EXPECT_THROW(compose(dictionary, Length::paragraphs(0), 1), Error);
  EXPECT_THROW(wrap("abc", {.width = 0}), Error);
}

TEST(Library, WarningsNameTheFileTheLineAndTheText) {
  // Line numbers count the file's lines: a comment longer than one read, CR LF ends, and a
  // line cut to 200 bytes.
  std::vector<std::string> lines = kOneSentence;
  lines.insert(lines.begin(), {"/xx1 ' 設定にない", "'" + std::string(238, 'c') + "'ccc", "-mn-3",
                               "/zz" + std::string(220, 'z')});
  const Dictionary dictionary = Dictionary::parse(dictionary_file(lines), {"w.mj1"});
  const std::vector<Warning>& warnings = dictionary.warnings();
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0].file, "w.mj1");
  EXPECT_EQ(warnings[0].line, 1);
  EXPECT_EQ(warnings[0].text, "/xx1 ' 設定にない");
  EXPECT_EQ(warnings[1].line, 3);
  EXPECT_EQ(warnings[1].text, "-mn-3");
  EXPECT_EQ(warnings[2].line, 4);
  EXPECT_EQ(warnings[2].text, "/zz" + std::string(197, 'z'));
  // The refused lines changed nothing: the text is as without them.
  EXPECT_EQ(compose(dictionary, Length::sentences(1), 1), kSentence);
}

TEST(Library, ParseOptionsNameTheFileAndItsEncoding) {
  // A UTF-8 file without the byte-order mark, read as UTF-8 because the options say so; its
  // second line is a setting that is refused.
  const std::string utf8 = "猫\n/zz1\n@\nが\n@\n@\n窓を閉める\n@\n@\n@\n@\n";
  const Dictionary dictionary =
      Dictionary::parse(utf8, {.name = "u.mj1", .encoding = DictionaryEncoding::utf8});
  EXPECT_EQ(dictionary.name(), "u.mj1");
  ASSERT_EQ(dictionary.warnings().size(), 1u);
  EXPECT_EQ(dictionary.warnings()[0].file, "u.mj1");
  EXPECT_EQ(dictionary.warnings()[0].line, 2);
  EXPECT_EQ(dictionary.phrase_count(), 3);
  // Unnamed, the bytes stand for themselves.
  EXPECT_EQ(Dictionary::parse(dictionary_file(kOneSentence)).name(), "<bytes>");
}

// The trap of a name and an encoding given by position, and the dictionary's inner data, are
// not part of the library's face.
template <typename D>
concept ParsesByPosition = requires {
  D::parse(std::string_view(), std::string("x.mj1"), DictionaryEncoding::utf8);
};
template <typename D>
concept ShowsItsData = requires(const D& d) {
  d.data();
};

TEST(Library, TheHeaderShowsNoInnerPartsAndNoPositionalTrap) {
  EXPECT_FALSE(ParsesByPosition<Dictionary>);
  EXPECT_FALSE(ShowsItsData<Dictionary>);
}

TEST(Library, AnObjectMovedFromSaysSoFromEveryMember) {
  Dictionary dictionary = Dictionary::parse(dictionary_file(kOneSentence));
  Dictionary taken = std::move(dictionary);
  Composer composer(taken, 5);
  Composer moved = std::move(composer);
  const std::string kDictionaryMoved = "the dictionary used was moved from";
  const std::string kComposerMoved = "the composer used was moved from";
  struct Use {
    const char* name;
    std::function<void()> call;
    const std::string& message;
  } uses[] = {
      {"name", [&] { dictionary.name(); }, kDictionaryMoved},
      {"warnings", [&] { dictionary.warnings(); }, kDictionaryMoved},
      {"phrase_count", [&] { dictionary.phrase_count(); }, kDictionaryMoved},
      {"sentences_per_paragraph", [&] { dictionary.sentences_per_paragraph(); }, kDictionaryMoved},
      {"full_stop", [&] { dictionary.full_stop(); }, kDictionaryMoved},
      {"comma", [&] { dictionary.comma(Encoding::shift_jis); }, kDictionaryMoved},
      {"a composer of it",
       [&] {
         Composer{dictionary, 1};
       },
       kDictionaryMoved},
      {"compose", [&] { compose(dictionary, Length::chars(3), 1); }, kDictionaryMoved},
      {"compose by paragraphs",
       [&] { compose(dictionary, Length::paragraphs(1), 1, Encoding::utf8, [](auto) {}); },
       kDictionaryMoved},
      {"sentence", [&] { composer.sentence(); }, kComposerMoved},
      {"paragraph", [&] { composer.paragraph(Encoding::utf16); }, kComposerMoved},
      {"dictionary", [&] { composer.dictionary(); }, kComposerMoved},
  };
  for (const Use& use : uses) {
    SCOPED_TRACE(use.name);
    try {
      use.call();
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_EQ(error.code(), Error::Code::moved_from);
      EXPECT_EQ(error.what(), use.message);
    }
  }
  // What they were moved into works on; the husks may be copied, assigned and destroyed.
  EXPECT_EQ(moved.sentence(), kSentence);
  EXPECT_EQ(moved.dictionary().phrase_count(), taken.phrase_count());
  Dictionary copy = dictionary;
  EXPECT_THROW(copy.name(), Error);
  copy = taken;
  dictionary = copy;
  EXPECT_EQ(dictionary.full_stop(), "。");
  composer = std::move(moved);
  EXPECT_EQ(composer.sentence(), kSentence);
}

TEST(Library, TheVersionMacrosAreTheLibrarysVersion) {
  EXPECT_EQ(version(), MOJAK_VERSION_STRING);
  EXPECT_EQ(version(), MOJAK_PROJECT_VERSION);  // project(VERSION) in CMakeLists.txt
  // 1.60: no patch number, which counts as 0.
  EXPECT_EQ(std::to_string(MOJAK_VERSION_MAJOR) + "." + std::to_string(MOJAK_VERSION_MINOR),
            version());
  EXPECT_EQ(MOJAK_VERSION_PATCH, 0);
}

TEST(Library, TheInstalledDictionaryIsNamedWithItsExtension) {
  EXPECT_TRUE(Dictionary::installed_path().ends_with("/mojak.mj1"));
  EXPECT_TRUE(Dictionary::installed_path("polite").ends_with("/polite.mj1"));
  EXPECT_EQ(version(), "1.60");
}

// The tests lie in the build tree: before anything is installed, the installed dictionaries are
// the ones this build made, found after the places an install would put them beside this
// program, and before the folder fixed at build time.
TEST(Library, ABuildFindsTheDictionariesItBuilt) {
  const std::filesystem::path built = std::filesystem::path(MOJAK_SHIPPED_DICTIONARY).parent_path();
  const std::vector<std::string> folders = Dictionary::installed_folders();
  const auto at = [&folders](const std::filesystem::path& folder) {
    return std::find(folders.begin(), folders.end(), folder.string()) - folders.begin();
  };
  const std::filesystem::path here = std::filesystem::canonical("/proc/self/exe").parent_path();
  const auto beside = at(here / "dictionaries");
  const auto in_build = at(built);
  const auto fixed = static_cast<std::ptrdiff_t>(folders.size()) - 1;
  EXPECT_LT(beside, in_build);
  EXPECT_LT(in_build, fixed);
  EXPECT_TRUE(std::filesystem::path(folders.back()).is_absolute()) << folders.back();
  EXPECT_EQ(std::set<std::string>(folders.begin(), folders.end()).size(), folders.size())
      << "each folder once";

  EXPECT_EQ(Dictionary::installed_path(), MOJAK_SHIPPED_DICTIONARY);
  EXPECT_EQ(Dictionary::installed_path("polite"), MOJAK_POLITE_DICTIONARY);
  EXPECT_EQ(Dictionary::installed_folder(), built.string());
  // A name that no folder holds stands in the last one, so that an error names that place.
  EXPECT_EQ(Dictionary::installed_path("no such"), folders.back() + "/no such.mj1");
  EXPECT_EQ(compose(Dictionary::installed("polite"), Length::sentences(3), 11),
            compose(Dictionary::load(MOJAK_POLITE_DICTIONARY), Length::sentences(3), 11));
}

// What a name given for a dictionary stands for, from a folder that holds mojak.mj1, plain.txt
// and sub/words.mj1; polite.mj1 is only among the installed dictionaries.
TEST(Library, ANameIsFoundHereThenAmongTheInstalledDictionaries) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("mojak-find-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "sub");
  for (const char* file : {"mojak.mj1", "plain.txt", "sub/words.mj1"})
    std::ofstream(folder / file) << "@\n";
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const std::string installed = Dictionary::installed_folder() + "/";
  const struct {
    std::string_view name;
    std::string path;
  } cases[] = {
      {"mojak", "mojak.mj1"},  // here, before the installed one
      {"mojak.mj1", "mojak.mj1"},
      {"plain.txt", "plain.txt"},
      {"plain", "plain.mj1"},  // the extension is added, and then the file is nowhere
      {"polite", installed + "polite.mj1"},
      {"polite.mj1", installed + "polite.mj1"},
      {"sub/words", "sub/words.mj1"},
      {"sub/polite", "sub/polite.mj1"},    // a name with a slash is never looked for elsewhere
      {"sub.d/words", "sub.d/words.mj1"},  // only the last part's dot counts
      {"v1.2", "v1.2"},
      {"nothing", "nothing.mj1"},
      {"", Dictionary::installed_path()},
  };
  for (const auto& c : cases) EXPECT_EQ(Dictionary::find(c.name), c.path) << c.name;
  std::filesystem::current_path(before);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace mojak
