/*
 * Parses the table of fixes into words with their readings, and splices those words over matching
 * runs in a phrase. Each table field passes through one checking function, so a parsed fix has at
 * least one word and a text that is not empty, which the replacing loop relies on. The compiled-in
 * table is parsed once and then shared.
 */
#include "analysis/reading_fixes.h"

#include <cstddef>
#include <utility>

#include "analysis/kana.h"

namespace mojak::analysis {

extern const std::string_view kShippedReadingFixes;  // reading_fixes.tsv, compiled in

namespace {

constexpr std::string_view kOpen = "《", kClose = "》";

Word word_of(std::string_view field, const std::string& name, std::size_t line) {
  const auto fault = [&](const std::string& what) {
    return Error(Error::Code::invalid_argument,
                 name + ":" + std::to_string(line) + ": " + what + ": " + std::string(field));
  };
  Word w;
  const std::size_t open = field.find(kOpen);
  if (open == std::string_view::npos) {
    w.surface = std::string(field);
  } else {
    if (field.size() < open + kOpen.size() + kClose.size() ||
        field.substr(field.size() - kClose.size()) != kClose)
      throw fault("a reading not closed by 》 at the word's end");
    w.surface = std::string(field.substr(0, open));
    w.reading = std::string(
        field.substr(open + kOpen.size(), field.size() - open - kOpen.size() - kClose.size()));
    if (w.reading.empty()) throw fault("an empty reading");
  }
  if (w.surface.empty()) throw fault("an empty word");
  // The split is at the first 《, so a second one ends up in the reading: 学《が《く》 gives が《く and is
  // refused here. A 》 with no 《 stays in the surface.
  if (w.surface.find(kOpen) != std::string::npos || w.surface.find(kClose) != std::string::npos ||
      w.reading.find(kOpen) != std::string::npos || w.reading.find(kClose) != std::string::npos)
    throw fault("a stray 《 or 》");
  const bool kanji = has_kanji(w.surface);
  if (kanji && w.reading.empty()) throw fault("a word with a kanji and no reading");
  if (!kanji && !w.reading.empty()) throw fault("a reading on a word without a kanji");
  return w;
}

}  // namespace

std::vector<ReadingFix> parse_reading_fixes(std::string_view table, const std::string& name) {
  std::vector<ReadingFix> fixes;
  std::size_t number = 0;
  while (!table.empty()) {
    const std::size_t end = table.find('\n');
    std::string_view line = table.substr(0, end);
    // Without the test for npos, end + 1 would wrap to 0 and the last line would be read forever.
    table = end == std::string_view::npos ? std::string_view() : table.substr(end + 1);
    // Counted before the skips, so that errors give the line's true place in the table.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    ReadingFix fix;
    while (true) {
      const std::size_t tab = line.find('\t');
      Word w = word_of(line.substr(0, tab), name, number);
      fix.text += w.surface;
      fix.words.push_back(std::move(w));
      if (tab == std::string_view::npos) break;
      line.remove_prefix(tab + 1);
    }
    fixes.push_back(std::move(fix));
  }
  return fixes;
}

const std::vector<ReadingFix>& shipped_reading_fixes() {
  // Parsed on the first call; if that throws, the next call parses again.
  static const std::vector<ReadingFix> fixes =
      parse_reading_fixes(kShippedReadingFixes, "reading_fixes.tsv");
  return fixes;
}

void apply_reading_fixes(std::vector<Word>& words, const std::vector<ReadingFix>& fixes) {
  for (const ReadingFix& fix : fixes) {
    for (std::size_t first = 0; first < words.size(); ++first) {
      // The words from \a first on, as long as each is the next part of the fix's text.
      std::size_t size = 0, last = first;
      while (last < words.size() && size < fix.text.size()) {
        const std::string& s = words[last].surface;
        // A word reaching past the text's end fails too, as compare then sees fewer bytes than the
        // word has. For 今日, the words 今 and 日 take size from 0 to 3 to 6.
        if (s.empty() || fix.text.compare(size, s.size(), s) != 0) break;
        size += s.size();
        ++last;
      }
      if (size != fix.text.size()) continue;
      const auto at = words.erase(words.begin() + static_cast<std::ptrdiff_t>(first),
                                  words.begin() + static_cast<std::ptrdiff_t>(last));
      words.insert(at, fix.words.begin(), fix.words.end());
      // Steps to the last inserted word, and the loop's increment past it. Otherwise a fix, whose
      // words spell its own text, would match its own output without end. Later fixes do see these
      // words.
      first += fix.words.size() - 1;
    }
  }
}

}  // namespace mojak::analysis
