// Byte and character operations on Shift-JIS phrases.
#include "phrase/text.h"

namespace mojak {

std::optional<std::string_view> tail_bytes(std::string_view text, std::size_t n) {
  if (text.size() > kTextRoom) return std::nullopt;
  if (text.size() < n) n = text.size();
  return text.substr(text.size() - n);
}

}  // namespace mojak
