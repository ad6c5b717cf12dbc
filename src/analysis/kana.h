// Kana and kanji in UTF-8 text, as readings need them: MeCab's katakana readings in hiragana,
// and whether a word holds a kanji (and so gets ruby).
#pragma once

#include <string>
#include <string_view>

namespace mojak::analysis {

/// \a text with every katakana that has a hiragana form in hiragana (ヴ as ゔ, ヽ ヾ as ゝ ゞ);
/// the long vowel mark ー and everything else as it is. Bytes that are not UTF-8 are kept.
std::string to_hiragana(std::string_view text);

/// True when \a code_point is a kanji: a CJK ideograph, or the repetition mark 々 (or 〆).
bool is_kanji(char32_t code_point);

/// True when \a text (UTF-8) holds a kanji.
bool has_kanji(std::string_view text);

}  // namespace mojak::analysis
