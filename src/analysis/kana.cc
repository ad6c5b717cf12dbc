#include "analysis/kana.h"

#include "core/encoding.h"

namespace mojak::analysis {

namespace {

// Calls \a each with every character of UTF-8 \a text and its bytes; a byte that begins no
// character is handed on alone, as the code point 0.
template <class Each>
void for_each_character(std::string_view text, Each&& each) {
  while (!text.empty()) {
    const core::Utf8Character c = core::utf8_character(text);
    const bool ok = c.status == core::Utf8Character::Status::character;
    const std::size_t size = ok ? c.size : 1;
    each(ok ? c.code : U'\0', text.substr(0, size));
    text.remove_prefix(size);
  }
}

}  // namespace

std::string to_hiragana(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for_each_character(text, [&](char32_t c, std::string_view bytes) {
    if ((c >= U'ァ' && c <= U'ヶ') || c == U'ヽ' || c == U'ヾ') {
      core::append_utf8(c - (U'ァ' - U'ぁ'), out);
    } else {
      out.append(bytes);
    }
  });
  return out;
}

bool is_kanji(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) ||    // CJK Unified Ideographs
         (c >= 0x3400 && c <= 0x4DBF) ||    // Extension A
         (c >= 0xF900 && c <= 0xFAFF) ||    // Compatibility Ideographs
         (c >= 0x20000 && c <= 0x3FFFF) ||  // Extensions B and after, and their supplement
         c == U'々' || c == U'〆';
}

bool has_kanji(std::string_view text) {
  bool found = false;
  for_each_character(text, [&](char32_t c, std::string_view) { found = found || is_kanji(c); });
  return found;
}

}  // namespace mojak::analysis
