// Long fixed-seed runs on the shipped and the generated 2499-phrase dictionary. Their hashes
// were captured from the program before any speed work: a regression guard that any change to
// the composed text is caught, not a proof that the text is right (the small runs elsewhere are).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>

#include "console/run.h"
#include "fake_platform.h"

namespace mojak::core {
namespace {

using testing::FakePlatform;

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// FNV-1a, 64 bits.
std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 0x100000001b3u;
  }
  return hash;
}

std::size_t count(std::string_view text, std::string_view piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos;
       at = text.find(piece, at + piece.size()))
    ++n;
  return n;
}

TEST(GeneratedDictionary, HoldsTheLargestNumberOfPhrases) {
  FakePlatform platform;
  platform.disk["large.mj1"] = read_file(MOJAK_LARGE_DICTIONARY);
  // -v: no output file; the first poll finds a key.
  platform.key_at_poll = 1;
  ASSERT_EQ(console::run_program(platform, {"mojak", "-ilarge.mj1", "-v"}), 0);
  EXPECT_NE(platform.out.find("\n2499" + testing::sjis("個の語句を読み込みました") + "\n\n"),
            std::string::npos)
      << platform.out;
}

TEST(LongRun, ComposesTheTextCapturedBeforeTheSpeedWork) {
  struct Case {
    const char* name;
    const char* dictionary;
    std::string directives;  // lines put in front of the dictionary
    std::time_t clock;       // seeds the generator
    int paragraphs;
    std::uint64_t file_hash;
    std::size_t file_size;
    std::uint64_t console_hash;
  } cases[] = {
      // The shipped dictionary's text was rewritten since: its case holds the new text's
      // figures (the composer unchanged, as the cases of the generated dictionary show).
      {"shipped", MOJAK_SHIPPED_DICTIONARY, "", 1, 40, 0x8958e0441493144eu, 17449,
       0x28d7d2ddfe572156u},
      {"large", MOJAK_LARGE_DICTIONARY, "", 2499, 30, 0xbf5332d0c5340662u, 65591,
       0x317c1ebe3d5d81d2u},
      // Long spans: many cooldown refusals; long sentences: many joins.
      {"large rc 10", MOJAK_LARGE_DICTIONARY, "-rc10\r\n-mx12\r\n", 7, 15, 0xd3399c0f4b726409u,
       59159, 0x5ce12b57f02cd455u},
      // No decay pass; every conjunctive ending a join, a sentence end in every sentence.
      {"large rc 0", MOJAK_LARGE_DICTIONARY, "-rc0\r\n-sz0\r\n-bm100\r\n", 9, 15,
       0x100db0bc79682c9u, 27253, 0x8ffed83753a96a0du},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    platform.clock = c.clock;
    platform.disk["dict.mj1"] = c.directives + read_file(c.dictionary);
    const int status = console::run_program(
        platform, {"mojak", "-idict.mj1", "-oout", "-s" + std::to_string(c.paragraphs)});
    ASSERT_EQ(status, 0);
    const std::string& file = platform.disk["out"];
    // The paragraph breaks and the closing text: one CR LF CR LF each, and no other.
    EXPECT_EQ(count(file, "\r\n\r\n"), static_cast<std::size_t>(c.paragraphs) + 2);
    EXPECT_EQ(file.size(), c.file_size);
    EXPECT_EQ(fnv1a(file), c.file_hash)
        << std::hex << fnv1a(file) << std::dec << " " << file.size();
    EXPECT_EQ(fnv1a(platform.console), c.console_hash)
        << std::hex << fnv1a(platform.console) << std::dec << " " << platform.console.size();
  }
}

}  // namespace
}  // namespace mojak::core
