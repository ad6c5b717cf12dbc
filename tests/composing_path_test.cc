// The one composing path: a dictionary read no further than its seventh section's end, a
// paragraph over a sink that says after each sentence whether to go on, and the library's
// texts in UTF-8 (each converted once, with its characters) giving what converting the
// Shift-JIS text gives, at every length.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/composer.h"
#include "fake_platform.h"
#include "mojak/mojak.h"
#include "program_run.h"

namespace mojak {
namespace {

using testing::dictionary_file;
using testing::sjis;
using testing::utf8_from_sjis;

// One phrase a section: every sentence is 猫が窓を閉める。, three in a paragraph.
const std::vector<std::string> kSameSentence = {
    "/MN1",   "/MX1", "/SN3",       "/SH100", "/JT100", "/BM0", "/RC0", "猫", "@",      "が", "@",
    "静かに", "@",    "窓を閉める", "@",      "ものだ", "@",    "ので", "@",  "らしい", "@",
};

// Writes \a bytes into the named pipe \a path and keeps it open until release(): a reader that
// waits for the end of the file waits as long.
class HeldPipe {
 public:
  HeldPipe(const std::string& path, std::string bytes) : path_(path) {
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    writer_ = std::thread([this, bytes = std::move(bytes)] {
      const int fd = open(path_.c_str(), O_WRONLY);
      if (fd < 0) return;
      EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
      while (!released_) usleep(1000);
      close(fd);
    });
  }
  ~HeldPipe() { release(); }
  void release() {
    if (!writer_.joinable()) return;
    // A reader that never opened the pipe leaves the writer waiting in open(): one is opened here.
    const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    released_ = true;
    writer_.join();
    if (fd >= 0) close(fd);
  }

 private:
  std::string path_;
  std::atomic<bool> released_{false};
  std::thread writer_;
};

class HeldDictionary : public testing::ProgramTest {};

TEST_F(HeldDictionary, APipeHeldOpenAfterTheSeventhSectionHoldsNothingUp) {
  const std::string path = (cwd_ / "held.mj1").string();
  const std::string sentence = "猫が窓を閉める。";
  {
    HeldPipe pipe(path, dictionary_file(kSameSentence));
    testing::ProgramSetup setup;
    setup.binary = MOJAK_TEXT_BINARY;
    const testing::Finished f = run({"-i", "held", "-p", "1", "--seed", "1"}, setup);
    EXPECT_EQ(f.status, 0) << f.err;
    EXPECT_EQ(f.out, sentence + sentence + sentence + "\n");
  }
  std::filesystem::remove(path);
  HeldPipe pipe(path, dictionary_file(kSameSentence));
  const Dictionary dictionary = Dictionary::load(path);
  pipe.release();
  EXPECT_EQ(Composer(dictionary, 1).sentence(), sentence);
}

// Records what the paragraph routine hands a sink, and stops it after a given sentence.
struct RecordingSink {
  const core::PhraseTexts& texts;
  int stop_after = 0;  // 0: never
  std::string text{};
  std::vector<bool> ends{};  // paragraph_ends, for each sentence
  void phrase(std::uint32_t id) { text += texts.text(id); }
  bool end_sentence(bool paragraph_ends) {
    text += '|';
    ends.push_back(paragraph_ends);
    return static_cast<int>(ends.size()) != stop_after;
  }
};

TEST(ComposingPath, AParagraphAsksTheSinkAfterEachSentence) {
  const auto prepared = testing::prepared_dictionary(dictionary_file(kSameSentence));
  const std::string s = sjis("猫が窓を閉める。") + "|";
  struct Case {
    int stop_after;
    bool whole;
    std::string text;
    std::vector<bool> ends;
  } cases[] = {
      {0, true, s + s + s, {false, false, true}},   // the paragraph's three sentences
      {2, false, s + s, {false, false}},            // stopped after the second
      {3, false, s + s + s, {false, false, true}},  // stopped at the paragraph's end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stop_after);
    core::Composition composition(*prepared, 1);
    RecordingSink sink{composition.texts, c.stop_after};
    EXPECT_EQ(core::compose_paragraph(composition, sink), c.whole);
    EXPECT_EQ(sink.text, c.text);
    EXPECT_EQ(sink.ends, c.ends);
  }
}

// Characters of a UTF-8 text, line feeds not counted.
std::size_t characters(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += c != '\n' && (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return n;
}

// Long texts, long enough that the library composes from its UTF-8 texts, against the
// Shift-JIS text converted whole.
TEST(ComposingPath, Utf8TextsGiveTheShiftJisTextConverted) {
  // Nouns of one-byte and two-byte characters, a few of each section, sentences that vary.
  const std::vector<std::string> varied = {
      "/SN4",   "R2D猫",      "犬",     "古い思い",   "@",        "が",     "は",     "@",
      "静かに", "ゆっくりと", "@",      "窓を閉める", "本を読む", "@",      "ものだ", "学生だ",
      "@",      "ので",       "けれど", "@",          "のだ",     "らしい", "@"};
  // Nouns that end with the lead byte 0x82, and subject markers and noun predicates (what
  // follows every noun) that begin with 0xA0: in the text 0x82 0xA0 reads as あ, which no text
  // holds alone.
  std::string open_ended = dictionary_file(varied);
  const auto change = [&open_ended](const char* line, const std::string& bytes) {
    const std::string from = "\n" + sjis(line) + "\r\n";
    open_ended.replace(open_ended.find(from), from.size(), "\n" + bytes + "\r\n");
  };
  for (const char* noun : {"R2D猫", "犬", "古い思い"}) change(noun, sjis(noun) + "\x82");
  for (const char* next : {"が", "は", "ものだ", "学生だ"}) change(next, "\xa0" + sjis(next));
  struct Case {
    const char* name;
    std::string dictionary;
  } cases[] = {
      {"texts that stand alone", dictionary_file(varied)},
      {"a lead byte that the next text completes", open_ended},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Dictionary dictionary = Dictionary::parse(c.dictionary);
    for (std::uint64_t n : {1u, 7u, 100u, 2000u, 20011u}) {
      SCOPED_TRACE(n);
      const std::string utf8 = compose(dictionary, Length::chars(n), 3);
      EXPECT_EQ(characters(utf8), n);
      EXPECT_EQ(utf8,
                utf8_from_sjis(compose(dictionary, Length::chars(n), 3, Encoding::shift_jis)));
      // All but the last paragraph, which is cut, is the text of paragraphs.
      std::uint64_t paragraphs = 1;
      for (std::size_t at = 0; (at = utf8.find("\n\n", at)) != std::string::npos; at += 2)
        ++paragraphs;
      const std::size_t last = utf8.rfind("\n\n");
      if (last != std::string::npos) {
        EXPECT_EQ(compose(dictionary, Length::paragraphs(paragraphs), 3).substr(0, last),
                  utf8.substr(0, last));
      }
    }
    for (std::uint64_t n : {1u, 5u, 3001u}) {
      SCOPED_TRACE(n);
      EXPECT_EQ(compose(dictionary, Length::sentences(n), 3),
                utf8_from_sjis(compose(dictionary, Length::sentences(n), 3, Encoding::shift_jis)));
    }
    Composer utf8(dictionary, 9);
    Composer shift_jis(dictionary, 9);
    for (int i = 0; i < 500; ++i) {
      const std::string sentence = utf8.sentence();
      ASSERT_EQ(sentence, utf8_from_sjis(shift_jis.sentence(Encoding::shift_jis))) << i;
      ASSERT_EQ(utf8.paragraph(), utf8_from_sjis(shift_jis.paragraph(Encoding::shift_jis))) << i;
    }
  }
}

}  // namespace
}  // namespace mojak
