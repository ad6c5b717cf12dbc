// The display form of Shift-JIS text: CP932 to UTF-8 through iconv, and caret form for controls.
#include "platform/display_encoder.h"

#include <cerrno>

namespace mojak {

namespace {

// Tab and line feed lay out text; every other C0 control and DEL could drive the terminal.
bool is_control(unsigned char b) { return (b < 0x20 && b != '\t' && b != '\n') || b == 0x7f; }

void append_caret(unsigned char b, std::string& out) {
  out += '^';
  out += b == 0x7f ? '?' : static_cast<char>(b + 0x40);
}

}  // namespace

DisplayEncoder::DisplayEncoder(bool to_utf8, bool caret_controls)
    : caret_controls_(caret_controls) {
  if (to_utf8) {
    converter_ = std::make_unique<core::Utf8Converter>();
    if (!converter_->available()) converter_.reset();  // stays unconverted if unavailable
  }
}

DisplayEncoder::~DisplayEncoder() = default;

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
    if (core::is_trail_byte(static_cast<unsigned char>(bytes[0]))) {
      const char pair[2] = {held_, bytes[0]};
      convert(std::string_view(pair, 2), out);
      i = 1;
    } else {
      out += core::kReplacementCharacter;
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
    } else if (!core::is_lead_byte(b)) {
      ++i;
    } else if (i + 1 == bytes.size()) {
      convert(bytes.substr(run, i - run), out);
      held_ = bytes[i];
      holding_ = true;
      return;
    } else if (core::is_trail_byte(static_cast<unsigned char>(bytes[i + 1]))) {
      i += 2;
    } else {  // a lead byte cut off from its trail
      convert(bytes.substr(run, i - run), out);
      out += core::kReplacementCharacter;
      run = ++i;
    }
  }
  convert(bytes.substr(run), out);
}

void DisplayEncoder::finish(std::string& out) {
  if (!holding_) return;
  holding_ = false;
  out += core::kReplacementCharacter;
}

void DisplayEncoder::convert(std::string_view characters, std::string& out) {
  converter_->convert_characters(characters, out);
}

}  // namespace mojak
