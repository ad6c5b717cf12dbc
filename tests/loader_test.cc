// Reading dictionaries: line pieces, the 200-byte cut, DOS text, classification, limits and the
// cooldown spans; naming and opening the run's two files.
#include <gtest/gtest.h>

#include "console/files.h"
#include "console/run.h"
#include "fake_platform.h"
#include "mojak/mojak.h"

namespace mojak::core {
namespace {

using testing::FakePlatform;
using testing::sjis;
using testing::StringSource;

const std::string kSevenEnds = "@\n@\n@\n@\n@\n@\n@\n";

std::string short_message() {
  return sjis("Error:辞書ファイルの項目数が足らないみたいです") + "\a\n";
}

struct Loaded {
  FakePlatform platform;
  console::Run run{platform};
  int status = 0;  // 0 when loading returned, else the exit status it ended with
};

// Loads \a bytes, handed out \a chunk bytes at a time.
std::unique_ptr<Loaded> load(const std::string& bytes, std::size_t chunk = 4096) {
  auto loaded = std::make_unique<Loaded>();
  try {
    load_dictionary(loaded->run, std::make_unique<StringSource>(bytes, chunk));
  } catch (const console::ProgramExit& exit) {
    loaded->status = exit.status;
  }
  return loaded;
}

std::vector<std::string> items(const Dictionary& d) {
  std::vector<std::string> result;
  for (int i = 0; i < d.item_count; ++i) result.emplace_back(d.item(i));
  return result;
}

std::vector<int> sizes(const Dictionary& d) {
  return std::vector<int>(d.category_size.begin(), d.category_size.end());
}

TEST(Loader, SevenSectionEndsMakeAnEmptyDictionary) {
  auto l = load(kSevenEnds);
  ASSERT_EQ(l->status, 0);
  EXPECT_EQ(l->run.prepared->dictionary.item_count, 0);
  EXPECT_EQ(sizes(l->run.prepared->dictionary), std::vector<int>(7, 0));
  for (int span : l->run.prepared->dictionary.cooldown_span) EXPECT_EQ(span, 0);
  EXPECT_EQ(l->platform.out, "0" + sjis("個の語句を読み込みました") + "\n\n");
}

TEST(Loader, LinesAreClassifiedByTheirFirstByte) {
  const std::string file =
      "' a comment\n"
      "\n"
      "noun one\n"
      "   \n"           // a line of blanks is a phrase
      " @not an end\n"  // so is a line that begins with a blank
      "@nouns end here, the label is ignored\n"
      "@\n"  // an empty section
      "adverb\n"
      "@\n@\n@\n@\n@\n"
      "after the end\n@\n@\n";
  auto l = load(file);
  ASSERT_EQ(l->status, 0);
  const Dictionary& d = l->run.prepared->dictionary;
  EXPECT_EQ(items(d), (std::vector<std::string>{"noun one", "   ", " @not an end", "adverb"}));
  EXPECT_EQ(sizes(d), (std::vector<int>{3, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(d.category_first[1], 3);  // an empty section starts where the next phrase is stored
  EXPECT_EQ(d.category_last[1], 2);
  EXPECT_EQ(d.category_first[3], 4);
  EXPECT_EQ(d.category_first[6], 4);
  EXPECT_EQ(d.category_last[6], 3);
}

TEST(Loader, DosTextAndChunkBoundaries) {
  const std::string lf = "ab\ncd\n@\n@\n@\n@\n@\n@\n@\n";
  const std::string dos = "ab\r\nc\rd\r\n@\r\n@\r\n@\r\n@\r\n@\r\n@\r\n@\r\n";  // a lone CR joins
  for (std::size_t chunk : {1u, 3u, 4096u}) {
    auto a = load(lf, chunk);
    auto b = load(dos, chunk);
    ASSERT_EQ(a->status, 0);
    ASSERT_EQ(b->status, 0);
    EXPECT_EQ(items(a->run.prepared->dictionary), (std::vector<std::string>{"ab", "cd"})) << chunk;
    EXPECT_EQ(items(b->run.prepared->dictionary), items(a->run.prepared->dictionary)) << chunk;
  }
}

TEST(Loader, FilesThatEndTooSoon) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"six section ends", "@\n@\n@\n@\n@\n@\n"},
      {"0x1A before the seventh end", "@\n@\n@\n@\n@\n@\n\x1a@\n"},
      {"a line that begins with NUL", std::string("@\n@\n@\n\0\n@\n@\n@\n@\n", 16)},
  };
  for (const Case& c : cases) {
    auto l = load(c.bytes);
    EXPECT_EQ(l->status, 1) << c.what;
    EXPECT_EQ(l->platform.out, short_message()) << c.what;
  }
}

TEST(Loader, AnythingAfterTheSeventhEndIsNeverRead) {
  auto l = load(kSevenEnds + "\x1a\0garbage@\n@@@\nno line feed", 2);
  EXPECT_EQ(l->status, 0);
  EXPECT_EQ(l->run.prepared->dictionary.item_count, 0);
}

// Comment lines of ten bytes, \a bytes of them in all (a multiple of ten), then seven section
// ends, made as they are read.
class CommentsThenEnds : public ByteSource {
 public:
  explicit CommentsThenEnds(std::uint64_t bytes) : comments_(bytes) {}
  long read(char* buffer, std::size_t size) override {
    static constexpr std::string_view kLine = "' comment\n";
    std::size_t n = 0;
    for (; n < size && position_ < comments_ + kSevenEnds.size(); ++n, ++position_) {
      buffer[n] = position_ < comments_ ? kLine[position_ % kLine.size()]
                                        : kSevenEnds[position_ - comments_];
    }
    return static_cast<long>(n);
  }

 private:
  std::uint64_t comments_;
  std::uint64_t position_ = 0;
};

TEST(Loader, AFileHoldsAtMostItsBoundBeforeTheSeventhEnd) {
  const auto lines = [](std::string_view line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
  };
  const std::string six_ends = "@\n@\n@\n@\n@\n@\n";
  struct Case {
    const char* what;
    std::string head;  // what stands before the seventh section end
    bool loads;        // with a bound of 100 bytes
  } cases[] = {
      {"the seventh end begins at the bound", lines("'xxxxxxxxx\n", 8) + six_ends, true},
      {"one byte more", "\n" + lines("'xxxxxxxxx\n", 8) + six_ends, false},
      {"CR bytes count", lines("'xxxxxxxx\r\n", 8) + "\r" + six_ends, false},
      // 120 bytes of UTF-8, 88 in Shift-JIS: the bound counts the file as Shift-JIS.
      {"UTF-8, as Shift-JIS",
       lines("' \xe5\x8f\xa4\xe3\x81\x84\xe6\x99\x82\xe8\xa8\x88\n", 8) + six_ends,  // 古い時計
       true},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : {1u, 4096u}) {
      SCOPED_TRACE(std::string(c.what) + ", chunk " + std::to_string(chunk));
      StringSource source(c.head + "@\n", chunk);
      try {
        load_dictionary(
            source, [](const DirectiveWarning&) {}, DictionaryEncoding::automatic, nullptr, 100);
        EXPECT_TRUE(c.loads);
      } catch (const Error& e) {
        EXPECT_FALSE(c.loads);
        EXPECT_EQ(e.code(), Error::Code::too_large);
        EXPECT_EQ(e.line(), 0);
        EXPECT_EQ(e.message(),
                  "more than 100 bytes before the seventh section end: no dictionary is so long");
      }
    }
  }
}

TEST(Loader, ALongFileIsRefusedByTheLibraryAndReadOnByTheConsole) {
  const std::uint64_t comments = (kHeadLimit / 10 + 1) * 10;  // whole lines, past the bound
  CommentsThenEnds library_source(comments);
  try {
    load_dictionary(library_source, [](const DirectiveWarning&) {});
    ADD_FAILURE() << "loads";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), Error::Code::too_large);
    EXPECT_EQ(e.message(),
              "more than 64 MiB before the seventh section end: no dictionary is so long");
  }
  // The console program reads its file for as long as it goes on.
  Loaded l;
  try {
    load_dictionary(l.run, std::make_unique<CommentsThenEnds>(comments));
  } catch (const console::ProgramExit& exit) {
    ADD_FAILURE() << "status " << exit.status;
  }
  EXPECT_EQ(l.platform.out, "0" + sjis("個の語句を読み込みました") + "\n\n");
}

TEST(Loader, ADictionaryOfMarksOnlyIsToldApart) {
  struct Case {
    const char* what;
    std::string bytes;
    bool only_marks;
  } cases[] = {
      {"every section empty", kSevenEnds, true},
      {"a noun", "neko\n" + kSevenEnds, false},
      {"a subject marker", "@\nwa\n@\n@\n@\n@\n@\n@\n", false},
      {"adverbials never drawn", "/SH99\n@\n@\nsotto\n@\n@\n@\n@\n@\n", true},
      {"adverbials drawn", "/SH98\n@\n@\nsotto\n@\n@\n@\n@\n@\n", false},
      {"transitive predicates never drawn", "/JT0\n@\n@\n@\nkaku\n@\n@\n@\n@\n", true},
      {"transitive predicates drawn", "/JT1\n@\n@\n@\nkaku\n@\n@\n@\n@\n", false},
      {"noun predicates never drawn", "/JT100\n@\n@\n@\n@\nda\n@\n@\n@\n", true},
      {"noun predicates drawn", "/JT99\n@\n@\n@\n@\nda\n@\n@\n@\n", false},
      {"conjunctive phrases never drawn", "/SZ0\n@\n@\n@\n@\n@\nnode\n@\n@\n", true},
      {"sentence ends never drawn", "/BM0\n@\n@\n@\n@\n@\n@\nrashii\n@\n", true},
      {"sentence ends drawn", "@\n@\n@\n@\n@\n@\nrashii\n@\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StringSource source(c.bytes);
    const LoadedDictionary loaded =
        load_dictionary(source, [](const DirectiveWarning&) { ADD_FAILURE() << "refused"; });
    EXPECT_EQ(composes_only_marks(loaded.dictionary, loaded.settings), c.only_marks);
    // The library tells of it as a warning of the whole dictionary.
    const std::vector<mojak::Warning> warnings =
        mojak::Dictionary::parse(c.bytes, {"m.mj1"}).warnings();
    if (!c.only_marks) {
      EXPECT_TRUE(warnings.empty());
      continue;
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].file, "m.mj1");
    EXPECT_EQ(warnings[0].line, 0);
    EXPECT_EQ(warnings[0].text,
              "every phrase that a sentence can hold is empty or missing: each sentence is only "
              "its marks");
  }
}

TEST(Loader, LongLinesArriveInPiecesAndAreCut) {
  // Each case: one physical line, then the seven ends; the phrases it stores.
  struct Case {
    const char* what;
    std::string line;
    std::vector<std::string> phrases;
  } cases[] = {
      {"199 bytes and LF keep all 199", std::string(199, 'a') + "\n", {std::string(199, 'a')}},
      {"200 bytes and LF keep 199", std::string(200, 'b') + "\n", {std::string(199, 'b')}},
      {"239 bytes and LF: then the LF alone, ignored",
       std::string(239, 'c') + "\n",
       {std::string(199, 'c')}},
      {"250 bytes and LF: the bytes from the 240th on are a line of their own",
       std::string(239, 'd') + std::string(11, 'e') + "\n",
       {std::string(199, 'd'), std::string(11, 'e')}},
      // A line ends at a NUL byte and keeps its whole text: no character is cut in two.
      {"a line that is a phrase until its NUL", std::string("xy\0z\n", 5), {"xy"}},
      {"a NUL after a two-byte character", std::string("\x82\xa0\0\n", 4), {"\x82\xa0"}},
      {"a NUL after the 200th byte",
       std::string(210, 'f') + std::string("\0\n", 2),
       {std::string(199, 'f')}},
  };
  for (const Case& c : cases) {
    auto l = load(c.line + kSevenEnds);
    ASSERT_EQ(l->status, 0) << c.what;
    EXPECT_EQ(items(l->run.prepared->dictionary), c.phrases) << c.what;
  }
}

TEST(Loader, ASectionEndInsideTheNextPieceClosesTheSection) {
  // The 240th byte of the physical line is '@': it begins a piece of its own.
  auto l = load(std::string(239, 'n') + "@ends nouns\n" + "@\n@\n@\n@\n@\n@\n");
  ASSERT_EQ(l->status, 0);
  EXPECT_EQ(sizes(l->run.prepared->dictionary), (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
}

std::string phrases(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    bytes += 'p';
    bytes += std::to_string(i);
    bytes += '\n';
  }
  return bytes;
}

TEST(Loader, TwoThousandFourHundredNinetyNineIsTheLargestDictionary) {
  auto fits = load(phrases(2499) + kSevenEnds);
  EXPECT_EQ(fits->status, 0);
  EXPECT_EQ(fits->run.prepared->dictionary.item_count, 2499);
  EXPECT_EQ(fits->run.prepared->dictionary.item(2498), "p2498");

  // The 2500th phrase is refused even when no phrase follows it.
  auto too_many = load(kSevenEnds.substr(0, 12) + phrases(2500) + "@\n");
  EXPECT_EQ(too_many->status, 1);
  EXPECT_EQ(too_many->platform.out, sjis("Error:データの個数が多すぎます") + "\a\n");
}

TEST(Loader, CooldownSpansScaleWithTheCategorySize) {
  // With the default rc 2: size × 2 / 10, at most 255.
  const int category_sizes[] = {4, 5, 37, 1275, 1, 0, 1177};
  const int spans[] = {0, 1, 7, 255, 0, 0, 235};
  std::string file;
  for (int size : category_sizes) file += phrases(size) + "@\n";
  auto l = load(file);
  ASSERT_EQ(l->status, 0);
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(l->run.prepared->dictionary.category_size[k], category_sizes[k]);
    EXPECT_EQ(l->run.prepared->dictionary.cooldown_span[k], spans[k]) << "category " << k;
  }
}

// Opening: the names a run settles on and the file it opens.
struct Opened {
  FakePlatform platform;
  console::Run run{platform};
  int status = 0;
};

std::unique_ptr<Opened> open_both(const std::string& typed,
                                  const std::vector<std::string>& dictionaries) {
  auto o = std::make_unique<Opened>();
  o->platform.typed = typed;
  for (const std::string& name : dictionaries) o->platform.disk[name] = kSevenEnds;
  try {
    load_dictionary(o->run, open_dictionary(o->run));
    open_output(o->run);
  } catch (const console::ProgramExit& exit) {
    o->status = exit.status;
  }
  return o;
}

TEST(OpenFiles, NamesAreCompletedAsTyped) {
  struct Case {
    std::string typed;
    std::string dictionary;
    std::string output;
  } cases[] = {
      {"\n\n", "mojak.mj1", "mojak.txt"},                  // Enter takes the defaults
      {"", "mojak.mj1", "mojak.txt"},                      // so does an exhausted input
      {"dict\nout\n", "dict.mj1", "out"},                  // no extension for the output name
      {"dict.txt\r\nout.txt\r\n", "dict.txt", "out.txt"},  // the line end is not part of a name
      {"my.d/dict\nx\n", "my.d/dict", "x"},                // a dot in a directory part counts
      {" dict \n out\n", " dict .mj1", " out"},            // blanks are kept
      // A name ends at its first NUL byte, for opening and for the record alike.
      {std::string("a\0zzz\nout\0.txt\n", 16), "a.mj1", "out"},
      // Names that fill their room of 81 bytes, the CR before a line feed not counted.
      {std::string(77, 'd') + ".mj1\n" + std::string(81, 'o') + "\r\n",
       std::string(77, 'd') + ".mj1", std::string(81, 'o')},
  };
  for (const Case& c : cases) {
    auto o = open_both(c.typed, {c.dictionary});
    ASSERT_EQ(o->status, 0) << c.typed;
    EXPECT_EQ(o->platform.opened_for_reading, std::vector<std::string>{c.dictionary});
    EXPECT_EQ(o->run.settings.dictionary_path, c.dictionary);
    EXPECT_EQ(o->run.settings.output_path, c.output);
    EXPECT_TRUE(o->platform.disk.count(c.output)) << "the output file is created";
    EXPECT_EQ(o->platform.out, sjis("辞書ファイル名＝") + "\n0" + sjis("個の語句を読み込みました") +
                                   "\n\n" + sjis("出力ファイル名＝"));
  }
}

TEST(OpenFiles, FailuresEndTheRun) {
  {
    auto o = open_both("missing\nout\n", {});
    EXPECT_EQ(o->status, 1);
    EXPECT_EQ(o->platform.out, sjis("辞書ファイル名＝") + "\n" +
                                   sjis("Error:辞書ファイルが見つかりません") + "\a\n");
    EXPECT_FALSE(o->platform.disk.count("out")) << "the output file is not created";
  }
  {
    auto o = std::make_unique<Opened>();
    o->platform.typed = "d\nplace\n";
    o->platform.disk["d.mj1"] = kSevenEnds;
    o->platform.directories.insert("place");
    try {
      load_dictionary(o->run, open_dictionary(o->run));
      open_output(o->run);
    } catch (const console::ProgramExit& exit) {
      o->status = exit.status;
    }
    EXPECT_EQ(o->status, 1);
    EXPECT_TRUE(o->platform.out.ends_with(sjis("出力ファイル名＝") + "\n" +
                                          sjis("Error:出力ファイルが作れません") + "\a\n"));
  }
}

TEST(OpenFiles, TheDefaultNameFallsBackToTheInstalledDictionary) {
  const std::string installed = mojak::Dictionary::installed_path();
  ASSERT_TRUE(installed.ends_with("/mojak.mj1")) << installed;
  {
    auto o = open_both("\nout\n", {installed});
    EXPECT_EQ(o->status, 0);
    EXPECT_EQ(o->platform.opened_for_reading, (std::vector<std::string>{"mojak.mj1", installed}));
    EXPECT_EQ(o->run.settings.dictionary_path, installed) << "the header names the file used";
  }
  {
    auto o = open_both("\nout\n", {installed, "mojak.mj1"});
    EXPECT_EQ(o->platform.opened_for_reading, std::vector<std::string>{"mojak.mj1"});
    EXPECT_EQ(o->run.settings.dictionary_path, "mojak.mj1");
  }
  for (const char* typed : {"mojak\nout\n", "mojak.mj1\nout\n"}) {
    auto o = open_both(typed, {installed});
    EXPECT_EQ(o->status, 1) << "a name the user gave is not looked up elsewhere: " << typed;
    EXPECT_EQ(o->platform.opened_for_reading, std::vector<std::string>{"mojak.mj1"});
  }
}

TEST(OpenFiles, ANameThatDoesNotFitIsRefusedNotCut) {
  const std::string fits(77, 'f');  // with ".mj1": 81 bytes, the room there is
  auto ok = open_both(fits + "\nout\n", {fits + ".mj1"});
  EXPECT_EQ(ok->status, 0);

  const std::string too_long(78, 'f');
  auto refused = open_both(too_long + "\nout\n", {too_long + ".mj1"});
  EXPECT_EQ(refused->status, 1);
  EXPECT_TRUE(refused->platform.opened_for_reading.empty());
  EXPECT_EQ(
      refused->platform.out,
      sjis("辞書ファイル名＝") + sjis("\nError:ファイル名が長すぎます(81バイトまで)") + "\a\n");

  auto output = open_both("d\n" + std::string(82, 'o') + "\n", {"d.mj1"});
  EXPECT_EQ(output->status, 1);
  EXPECT_TRUE(output->platform.out.ends_with(sjis("\nError:ファイル名が長すぎます(81バイトまで)") +
                                             "\a\n"));
}

}  // namespace
}  // namespace mojak::core
