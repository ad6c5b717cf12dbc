// Characters of Shift-JIS text, and the cut of a text to an exact number of them.
#include "core/length.h"

#include <vector>

#include "core/encoding.h"

namespace mojak::core {

namespace {

std::size_t character_size(std::string_view text, std::size_t at) {
  return shift_jis_character<LeadRule::trail_byte>(text, at).size;
}

// Where each character of a text begins, and its end last.
std::vector<std::size_t> character_starts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size(); at += character_size(text, at)) starts.push_back(at);
  starts.push_back(text.size());
  return starts;
}

// True when \a text ends with \a mark, which begins at one of its characters.
bool ends_with_mark(std::string_view text, std::string_view mark) {
  if (mark.empty() || text.size() < mark.size() || !text.ends_with(mark)) return false;
  const std::vector<std::size_t> starts = character_starts(text);
  const std::size_t at = text.size() - mark.size();
  for (std::size_t start : starts) {
    if (start == at) return true;
    if (start > at) return false;
  }
  return false;
}

// True when a lead byte that no trail byte followed ends \a text and \a next would give it one:
// the two would read as one character.
bool joins_with(std::string_view text, std::string_view next) {
  if (text.empty() || next.empty()) return false;
  const std::vector<std::size_t> starts = character_starts(text);
  const std::size_t last = starts[starts.size() - 2];
  if (!shift_jis_character<LeadRule::trail_byte>(text, last).lone_lead) return false;
  const char pair[2] = {text[last], next[0]};
  return shift_jis_character<LeadRule::trail_byte>(std::string_view(pair, 2), 0).size == 2;
}

}  // namespace

std::uint64_t character_count(std::string_view text) {
  std::uint64_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += character_size(text, at)) ++count;
  return count;
}

std::string cut_text(std::string_view text, std::uint64_t count, std::string_view kt,
                     std::string_view tt) {
  const std::vector<std::size_t> starts = character_starts(text);
  const auto first = [&](std::uint64_t n) {
    return std::string(text.substr(0, starts[n < starts.size() ? n : starts.size() - 1]));
  };
  const std::uint64_t mark = character_count(kt);
  std::string whole = first(count);
  if (mark == 0 || count < mark || ends_with_mark(whole, kt)) return whole;

  // The characters before the mark, taken one by one; a mark that would stand last before it
  // is dropped, and the next character is taken instead. So is a stray lead byte that would
  // make one character with the mark's first byte.
  const std::uint64_t wanted = count - mark;
  std::string body;
  std::uint64_t taken = 0;
  std::size_t next = 0;
  for (;;) {
    if (taken == wanted) {
      std::size_t dropped = 0;
      if (ends_with_mark(body, tt)) {
        dropped = tt.size();
      } else if (ends_with_mark(body, kt)) {
        dropped = kt.size();
      } else if (joins_with(body, kt)) {
        dropped = 1;
      } else {
        break;
      }
      taken -= character_count(std::string_view(body).substr(body.size() - dropped));
      body.resize(body.size() - dropped);
      continue;
    }
    // Nothing but marks is left to run on to: the length comes first.
    if (next + 1 >= starts.size()) return whole;
    body.append(text.substr(starts[next], starts[next + 1] - starts[next]));
    ++next;
    ++taken;
  }
  return body + std::string(kt);
}

}  // namespace mojak::core
