// Facts that several faces show and that are set in one place each: the version that CMake
// gives, as the banner, the manual pages and the building page show it, and the seed the clock
// gives.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "console/messages.h"
#include "mojak/mojak.h"

namespace mojak {
namespace {

const std::string kProjectVersion = MOJAK_PROJECT_VERSION;  // project(VERSION) in CMakeLists.txt

TEST(SharedFacts, TheBannerShowsTheProjectVersion) {
  // The banner is fixed text; it names the version that the build sets, followed by blanks.
  const std::string shown = "Ver." + kProjectVersion + " ";
  EXPECT_NE(console::messages::kTitle.find(shown), std::string_view::npos)
      << "the banner does not show " << shown;
}

TEST(SharedFacts, TheDocumentsShowTheProjectVersion) {
  const struct {
    const char* file;
    std::string line_start;  // the line that shows the version begins with this
    std::string shown;       // and holds this
  } cases[] = {
      {"man/mojak.1", ".TH ", "\"mojak " + kProjectVersion + "\""},
      {"man/mojak-text.1", ".TH ", "\"mojak " + kProjectVersion + "\""},
      {"doc/building.md", "The packages' version is",
       "(`" + kProjectVersion + "-1` for `mojak --version` " + kProjectVersion + ")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream in(std::string(MOJAK_SOURCE_DIR) + "/" + c.file);
    ASSERT_TRUE(in) << "cannot read it";
    std::string line;
    bool found = false;
    while (!found && std::getline(in, line)) found = line.starts_with(c.line_start);
    ASSERT_TRUE(found) << "no line begins with " << c.line_start;
    EXPECT_NE(line.find(c.shown), std::string::npos) << line;
  }
}

TEST(SharedFacts, TheClockSeedIsTheLow16BitsOfTheSeconds) {
  const struct {
    std::int64_t seconds;
    std::uint32_t seed;
  } cases[] = {
      {0, 0},
      {65535, 65535},
      {65536, 0},            // the seconds wrap every 18 hours
      {1767225600, 47360},   // 2026-01-01 00:00:00 UTC: 0x6955b900
      {0x1'0000'0007LL, 7},  // past 2106, where 32 bits of seconds end
  };
  for (const auto& c : cases) EXPECT_EQ(seed_from_time(c.seconds), c.seed) << c.seconds;

  const std::time_t before = std::time(nullptr);
  const std::uint32_t seed = clock_seed();
  const std::time_t after = std::time(nullptr);
  bool found = false;
  for (std::time_t t = before; t <= after && !found; ++t) found = seed == (t & 0xffff);
  EXPECT_TRUE(found) << seed << " is no second from " << before << " to " << after;
}

}  // namespace
}  // namespace mojak
