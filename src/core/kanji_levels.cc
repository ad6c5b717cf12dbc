// The kanji tables as the library's users see them, and the kanji of a text.
#include "core/encoding.h"
#include "core/kanji_table.h"
#include "core/ruby_text.h"
#include "mojak/mojak.h"

namespace mojak {

// Grade and joyo queries pass straight to the core tables, while the count first reduces ruby text
// to its base, then decodes it character by character and tests each code point.
bool kanji_levels_built() { return core::kanji::kBuilt; }
int kanji_grade(char32_t code_point) { return core::grade_of(code_point); }
bool joyo_kanji(char32_t code_point) { return core::joyo_character(code_point); }

std::uint64_t kanji_count(std::string_view text, Encoding encoding, RubyForm ruby) {
  if (encoding == Encoding::utf16)
    throw Error(Error::Code::unsupported_encoding, "only UTF-8 and Shift-JIS text can be counted");
  const std::string base =
      ruby == RubyForm::none ? std::string(text) : core::ruby_base(text, encoding, ruby);
  std::uint64_t count = 0;
  // A view into base, which must stay alive and unchanged until the loop ends.
  const std::string_view rest = base;
  for (std::size_t at = 0; at < rest.size();) {
    char32_t c = 0;
    if (encoding == Encoding::shift_jis) {
      const core::ShiftJisCharacter character =
          core::shift_jis_character<core::LeadRule::trail_byte>(rest, at);
      c = core::unicode_of(character);
      at += character.size;
    } else {
      const core::Utf8Character character = core::utf8_character(rest.substr(at));
      c = character.status == core::Utf8Character::Status::character ? character.code : 0;
      // A malformed sequence or a NUL leaves c at 0 and advances one byte, so the loop cannot
      // stall: a stray 0xFF before a three-byte kanji moves at from 0 to 1, then to 4.
      at += c != 0 ? character.size : 1;
    }
    if (core::is_kanji(c)) ++count;
  }
  return count;
}

}  // namespace mojak
