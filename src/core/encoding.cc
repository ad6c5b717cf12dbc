// Code page 932 to UTF-8 through iconv, and bytes named as messages name them.
#include "core/encoding.h"

#include <cstdio>

namespace mojak::core {

std::string hex_bytes(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%s0x%02X", text.empty() ? "" : " ",
                  static_cast<unsigned>(static_cast<unsigned char>(c)));
    text += hex;
  }
  return text;
}

Utf8Converter::Utf8Converter() : converter_(iconv_open("UTF-8", "CP932")) {}

Utf8Converter::~Utf8Converter() {
  if (available()) iconv_close(converter_);
}

void Utf8Converter::convert_characters(std::string_view characters, std::string& out) {
  while (!characters.empty()) {
    // One byte of code page 932 never takes more than three bytes of UTF-8.
    const std::size_t start = out.size();
    out.resize(start + 3 * characters.size());
    char* in = const_cast<char*>(characters.data());
    std::size_t in_left = characters.size();
    char* to = out.data() + start;
    std::size_t to_left = 3 * characters.size();
    const std::size_t result = iconv(converter_, &in, &in_left, &to, &to_left);
    out.resize(out.size() - to_left);
    characters.remove_prefix(characters.size() - in_left);
    if (result != static_cast<std::size_t>(-1)) break;
    // A character outside the code page: the caller handed over whole characters only, so its
    // length follows from its first byte.
    const std::size_t length =
        is_lead_byte(static_cast<unsigned char>(characters[0])) && characters.size() > 1 ? 2 : 1;
    out += kReplacementCharacter;
    characters.remove_prefix(length);
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
  }
}

void Utf8Converter::convert(std::string_view text, std::string& out) {
  // Whole characters are gathered into a run and converted together.
  std::size_t run = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (!is_lead_byte(b)) {
      ++i;
    } else if (i + 1 < text.size() && is_trail_byte(static_cast<unsigned char>(text[i + 1]))) {
      i += 2;
    } else {  // a lead byte cut off from its trail
      convert_characters(text.substr(run, i - run), out);
      out += kReplacementCharacter;
      run = ++i;
    }
  }
  convert_characters(text.substr(run), out);
}

std::optional<std::string> to_shift_jis(std::string_view utf8) {
  const iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // A character of UTF-8 never takes more bytes in code page 932.
  std::string out(utf8.size(), '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* to = out.data();
  std::size_t to_left = out.size();
  const std::size_t result = iconv(converter, &in, &in_left, &to, &to_left);
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1) || in_left != 0) return std::nullopt;
  out.resize(out.size() - to_left);
  return out;
}

}  // namespace mojak::core
