// The output file's stream: every byte arrives in order, each line feed as CR LF, whatever the
// lengths of the texts and wherever the blocks end.
#include <gtest/gtest.h>

#include "console/files.h"
#include "console/output.h"
#include "console/run.h"
#include "core/composer.h"
#include "core/picker.h"
#include "fake_platform.h"

namespace mojak::core {
namespace {

TEST(FileStream, KeepsEveryByteAcrossBlocks) {
  testing::FakePlatform platform;
  console::FileStream stream;
  stream.open(platform.open_append("out"));
  // Texts of every length from 0 to 40 bytes, plain and with line feeds, far past one block.
  std::string expected;
  for (int round = 0; round < 400; ++round) {
    for (std::size_t n = 0; n <= 40; ++n) {
      std::string text(n, static_cast<char>('a' + (round + n) % 26));
      if (round % 3 == 0) {
        ASSERT_TRUE(stream.write_plain(text));
        for (char c : text) expected.push_back(c);
      } else {
        if (n > 0) text[n / 2] = '\n';
        ASSERT_TRUE(stream.write(text));
        for (char c : text) {
          if (c == '\n') expected.push_back('\r');
          expected.push_back(c);
        }
      }
    }
  }
  ASSERT_GT(expected.size(), std::size_t{3} << 16);
  ASSERT_TRUE(stream.close());
  EXPECT_EQ(platform.disk["out"], expected);
}

// A text followed by spare bytes is copied in whole pieces: what follows the text must never
// reach the file, however the pieces fall against the end of a block.
TEST(FileStream, APaddedTextLeavesItsSpareBytesBehind) {
  testing::FakePlatform platform;
  console::FileStream stream;
  stream.open(platform.open_append("out"));
  std::string expected;
  std::string source;
  for (int round = 0; round < 8; ++round) {
    for (std::size_t n = 0; n <= kTextRoom; ++n) {
      source.assign(n, static_cast<char>('a' + (round + n) % 26));
      source.append(kTextSlack, '#');  // never written
      console::FileStream::Appender(stream).append(std::string_view(source.data(), n));
      expected.append(source, 0, n);
    }
  }
  ASSERT_GT(expected.size(), std::size_t{3} << 16);
  ASSERT_TRUE(stream.close());
  EXPECT_EQ(platform.disk["out"], expected);
}

TEST(FileStream, APhraseWithALineFeedStillGetsItsCR) {
  // Only a dictionary built by hand can hold a line feed in a phrase: the loader's never do.
  testing::FakePlatform platform;
  mojak::console::Run run(platform);
  LoadedDictionary loaded;
  Dictionary& d = loaded.dictionary;
  const char* items[] = {"a\nb", "ga", "adv", "tp", "np", "conj", "end"};
  for (int k = 0; k < kCategoryCount; ++k) {
    d.category_first[k] = d.item_count;
    d.add_item(items[k]);
    d.category_last[k] = d.item_count - 1;
    d.category_size[k] = 1;
  }
  Settings& s = loaded.settings;
  s.mn = s.mx = 1;
  s.sh = 100;  // no adverbials
  s.jt = 100;  // the predicate is tp
  s.bm = 0;    // no sentence end
  s.kt.assign(1, '.');
  use_dictionary(run, prepare_dictionary(std::move(loaded)));
  run.output_file.open(platform.open_append("out"));
  run.output_mode = console::OutputMode::FileOnly;
  EXPECT_FALSE(run.plain_phrases);
  write_sentence(run);
  ASSERT_TRUE(run.output_file.close());
  EXPECT_EQ(platform.disk["out"], "a\r\nbgatp.");
}

}  // namespace
}  // namespace mojak::core
