// Fuzz target: any bytes as a dictionary for the library, composed to an exact number of
// characters in both encodings and wrapped; the length and the lines are checked against what
// the text must be, and the UTF-8 text against the Shift-JIS text converted whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/encoding.h"
#include "mojak/mojak.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// Shift-JIS characters as the library counts them: a lead byte and a trail byte are one.
std::size_t shift_jis_characters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const bool pair = i + 1 < text.size() &&
                      mojak::core::is_lead_byte(static_cast<unsigned char>(text[i])) &&
                      mojak::core::is_trail_byte(static_cast<unsigned char>(text[i + 1]));
    i += pair ? 2 : 1;
  }
  return count;
}

std::size_t code_points(std::string_view utf8) {
  std::size_t count = 0;
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return count;
}

std::vector<std::string> paragraphs(const mojak::Dictionary& d, std::uint64_t chars,
                                    mojak::Encoding encoding) {
  std::vector<std::string> found;
  mojak::compose(d, mojak::Length::chars(chars), 7, encoding,
                 [&found](std::string_view p) { found.emplace_back(p); });
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint64_t chars = 1 + (data[0] | (data[1] & 1) << 8);  // 1 to 512
  const int width = 1 + data[2] % 40;
  const bool indent = data[2] >= 128;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 3, size - 3);
  try {
    const mojak::Dictionary d = mojak::Dictionary::parse(bytes, {"fuzz.mj1"});
    // A dictionary may ask for 32000 sentences of 100 clauses a paragraph: too slow to fuzz.
    if (d.sentences_per_paragraph() > 20) return 0;
    const std::vector<std::string> sjis = paragraphs(d, chars, mojak::Encoding::shift_jis);
    std::size_t counted = 0;
    for (const std::string& p : sjis) {
      check(!p.empty());
      counted += shift_jis_characters(p);
      // The lines joined give back the paragraph, after the ideographic space of the indent.
      const std::string whole = (indent ? "\x81\x40" : "") + p;
      std::string joined;
      for (const std::string& line : mojak::wrap(p, {width, indent, mojak::Encoding::shift_jis})) {
        check(!line.empty());
        joined += line;
      }
      check(joined == whole);
    }
    check(counted == chars);
    // The UTF-8 text holds one code point for each character of the Shift-JIS one, and is
    // that text converted paragraph by paragraph, however it was composed.
    const std::vector<std::string> utf8 = paragraphs(d, chars, mojak::Encoding::utf8);
    check(utf8.size() == sjis.size());
    std::size_t points = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      points += code_points(utf8[i]);
      check(mojak::core::shift_jis_to_utf8(sjis[i]) == utf8[i]);
    }
    check(points == chars);
  } catch (const mojak::Error&) {
  }
  return 0;
}
