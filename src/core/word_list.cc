// Words to keep out of filler: reading a word list, and finding its words in a phrase.
#include "core/word_list.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "core/byte_source.h"
#include "core/encoding.h"

namespace mojak {

namespace core {

namespace {

// Cuts blanks and tabs from both ends only, so a word may keep spaces inside it; text of nothing
// but blanks gives an empty view.
std::string_view without_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool is_utf8(std::string_view text) {
  while (!text.empty()) {
    const Utf8Character c = utf8_character(text);
    if (c.status != Utf8Character::Status::character) return false;
    text.remove_prefix(c.size);
  }
  return true;
}

std::string cannot_be_written(std::string_view word) {
  return std::string(word) + " cannot be written in Shift-JIS (CP932)";
}

}  // namespace

// The first bad line throws, so a caller gets the whole list or nothing. Lines count from 1, with
// comments and blank lines included.
std::vector<AvoidedWord> parse_word_list(std::string_view text, const std::string& name) {
  std::vector<AvoidedWord> words;
  int line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline takes all that is left, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // This comes before the UTF-8 check, so a comment may hold any bytes. Only a # in the first
    // column starts one: " #x" is read as the word "#x".
    if (line.starts_with('#') || without_blanks(line).empty()) continue;
    if (!is_utf8(line))
      throw Error(Error::Code::invalid_utf8, "the line holds bytes that form no UTF-8 character",
                  name, line_number);
    // Only the first tab splits the line: "a b\tc\td" gives the word "a b" and the category
    // "c\td".
    const std::size_t tab = line.find('\t');
    AvoidedWord word{std::string(without_blanks(line.substr(0, tab))), {}};
    if (tab != std::string_view::npos)
      word.category = std::string(without_blanks(line.substr(tab + 1)));
    if (word.word.empty())
      throw Error(Error::Code::invalid_argument, "a category with no word before it", name,
                  line_number);
    // The converted bytes are dropped; converting here lets the error name the line, which the
    // ListedWords constructor no longer knows.
    if (!utf8_to_shift_jis(word.word))
      throw Error(Error::Code::not_shift_jis, cannot_be_written(word.word), name, line_number);
    words.push_back(std::move(word));
  }
  return words;
}

namespace {

// The key of the words that \a text (not empty) may begin with, taking \a size of its bytes.
std::uint32_t start_key(std::string_view text, std::size_t size) {
  const auto b0 = static_cast<unsigned char>(text[0]);
  if (size == 1) return b0;
  // The bit 0x10000 keeps two-byte keys apart from one-byte keys: "a" gives 0x61 and "ab" gives
  // 0x16162. The casts to unsigned char keep bytes from 0x80 up from turning negative.
  return 0x10000u | b0 << 8 | static_cast<unsigned char>(text[1]);
}

}  // namespace

ListedWords::ListedWords(const std::vector<AvoidedWord>& words) {
  words_.reserve(words.size());
  for (const AvoidedWord& w : words) {
    std::optional<std::string> bytes = utf8_to_shift_jis(w.word);
    // An empty word must not get past here, since start_key() reads the first byte.
    if (!bytes || bytes->empty())
      throw Error(Error::Code::not_shift_jis, cannot_be_written(w.word));
    words_.push_back({std::move(*bytes), w.word, w.category});
  }
  for (std::uint32_t i = 0; i < words_.size(); ++i) {
    const std::string& bytes = words_[i].shift_jis;
    by_start_[start_key(bytes, std::min<std::size_t>(bytes.size(), 2))].push_back(i);
  }
  // longest_at() returns the first match in a bucket, so this order is what makes it the longest.
  // The stable sort lets the earlier of two identical words win.
  for (auto& [key, indices] : by_start_)
    std::stable_sort(indices.begin(), indices.end(), [this](std::uint32_t a, std::uint32_t b) {
      return words_[a].shift_jis.size() > words_[b].shift_jis.size();
    });
}

// The result points into words_, so it is good only as long as this object is.
const ListedWord* ListedWords::longest_at(std::string_view text) const {
  // A word of two bytes or more is longer than one of one byte.
  for (const std::size_t size : {std::size_t{2}, std::size_t{1}}) {
    if (text.size() < size) continue;
    const auto bucket = by_start_.find(start_key(text, size));
    if (bucket == by_start_.end()) continue;
    // When nothing in the two-byte bucket matches, the loop still goes on to the one-byte words.
    for (const std::uint32_t i : bucket->second)
      if (text.starts_with(words_[i].shift_jis)) return &words_[i];
  }
  return nullptr;
}

std::vector<const ListedWord*> words_in(std::string_view phrase, const ListedWords& words) {
  std::vector<const ListedWord*> found;
  if (words.empty()) return found;
  std::size_t skip_to = 0;  // the end of the last word found
  for (ShiftJisCursor<LeadRule::any_byte> cursor(phrase); !cursor.done(); cursor.next()) {
    const std::size_t at = cursor.position();
    // The cursor still steps through the characters of a found word: a four-byte word at 2 sets
    // skip_to to 6, so a character at 4 is passed over and the one at 6 is tried.
    if (at < skip_to) continue;
    const ListedWord* longest = words.longest_at(phrase.substr(at));
    if (!longest) continue;
    found.push_back(longest);
    skip_to = at + longest->shift_jis.size();
  }
  return found;
}

}  // namespace core

std::vector<AvoidedWord> parse_word_list(std::string_view text, const std::string& name) {
  return core::parse_word_list(text, name);
}

std::vector<AvoidedWord> read_word_list(const std::string& path) {
  std::unique_ptr<core::ByteSource> source = core::open_file_source(path);
  if (!source) throw Error(Error::Code::cannot_read, std::strerror(errno), path);
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const long n = source->read(buffer, sizeof buffer);
    if (n < 0) throw Error(Error::Code::cannot_read, std::strerror(errno), path);
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  // Parsing waits for all the bytes because a line may straddle two reads.
  return core::parse_word_list(bytes, path);
}

}  // namespace mojak
