// The display form of Shift-JIS text: CP932 to UTF-8 through iconv, and caret form for controls.
#include "platform/display_encoder.h"

#include <cerrno>

namespace mojak {

namespace {

constexpr std::string_view kReplacement = "\xef\xbf\xbd";  // U+FFFD in UTF-8

bool is_lead(unsigned char b) { return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc); }

bool is_trail(unsigned char b) { return (b >= 0x40 && b <= 0x7e) || (b >= 0x80 && b <= 0xfc); }

// Tab and line feed lay out text; every other C0 control and DEL could drive the terminal.
bool is_control(unsigned char b) { return (b < 0x20 && b != '\t' && b != '\n') || b == 0x7f; }

void append_caret(unsigned char b, std::string& out) {
  out += '^';
  out += b == 0x7f ? '?' : static_cast<char>(b + 0x40);
}

}  // namespace

DisplayEncoder::DisplayEncoder(bool to_utf8, bool caret_controls)
    : caret_controls_(caret_controls) {
  if (to_utf8) converter_ = iconv_open("UTF-8", "CP932");  // stays unconverted if unavailable
}

DisplayEncoder::~DisplayEncoder() {
  if (converts()) iconv_close(converter_);
}

void DisplayEncoder::encode(std::string_view bytes, bool outside_text, std::string& out) {
  const bool carets = caret_controls_ && outside_text;
  if (!converts()) {
    for (char c : bytes) {
      if (carets && is_control(static_cast<unsigned char>(c))) {
        append_caret(static_cast<unsigned char>(c), out);
      } else {
        out += c;
      }
    }
    return;
  }

  std::size_t i = 0;
  if (holding_ && !bytes.empty()) {
    holding_ = false;
    if (is_trail(static_cast<unsigned char>(bytes[0]))) {
      const char pair[2] = {held_, bytes[0]};
      convert(std::string_view(pair, 2), out);
      i = 1;
    } else {
      out += kReplacement;
    }
  }
  // Whole characters are gathered into a run and converted together.
  std::size_t run = i;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (carets && is_control(b)) {
      convert(bytes.substr(run, i - run), out);
      append_caret(b, out);
      run = ++i;
    } else if (!is_lead(b)) {
      ++i;
    } else if (i + 1 == bytes.size()) {
      convert(bytes.substr(run, i - run), out);
      held_ = bytes[i];
      holding_ = true;
      return;
    } else if (is_trail(static_cast<unsigned char>(bytes[i + 1]))) {
      i += 2;
    } else {  // a lead byte cut off from its trail
      convert(bytes.substr(run, i - run), out);
      out += kReplacement;
      run = ++i;
    }
  }
  convert(bytes.substr(run), out);
}

void DisplayEncoder::finish(std::string& out) {
  if (!holding_) return;
  holding_ = false;
  out += kReplacement;
}

void DisplayEncoder::convert(std::string_view characters, std::string& out) {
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
        is_lead(static_cast<unsigned char>(characters[0])) && characters.size() > 1 ? 2 : 1;
    out += kReplacement;
    characters.remove_prefix(length);
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
  }
}

}  // namespace mojak
