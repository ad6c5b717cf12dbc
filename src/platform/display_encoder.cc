// The display form of Shift-JIS text: CP932 to UTF-8 through iconv, and caret form for controls.
#include "platform/display_encoder.h"

#include <cerrno>

namespace mojak::platform {

namespace {

// Tab and line feed lay out text; every other C0 control and DEL could drive the terminal.
bool is_control(unsigned char b) { return (b < 0x20 && b != '\t' && b != '\n') || b == 0x7f; }

void append_caret(unsigned char b, std::string& out) {
  out += '^';
  out += b == 0x7f ? '?' : static_cast<char>(b + 0x40);
}

// A C1 control (0x80 to 0x9F) as M- and the caret form of its C0 counterpart.
void append_c1(unsigned char b, std::string& out) {
  out += "M-";
  append_caret(static_cast<unsigned char>(b - 0x80), out);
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
    keep_bytes(bytes, carets, out);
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

void DisplayEncoder::keep_bytes(std::string_view bytes, bool carets, std::string& out) {
  std::size_t i = 0;
  if (holding_ && !bytes.empty()) {
    holding_ = false;
    if (core::is_trail_byte(static_cast<unsigned char>(bytes[0]))) {
      out += held_;
      out += bytes[0];
      i = 1;
    } else {
      append_c1(static_cast<unsigned char>(held_), out);
    }
  }
  for (; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (!carets || (!is_control(b) && (b < 0x80 || b > 0x9f))) {
      out += bytes[i];
    } else if (is_control(b)) {
      append_caret(b, out);
    } else if (!core::is_lead_byte(b)) {
      append_c1(b, out);
    } else if (i + 1 == bytes.size()) {
      held_ = bytes[i];  // the next write may end the character
      holding_ = true;
    } else if (core::is_trail_byte(static_cast<unsigned char>(bytes[i + 1]))) {
      out += bytes[i];
      out += bytes[++i];
    } else {
      append_c1(b, out);
    }
  }
}

void DisplayEncoder::encode_native(std::string_view text, std::string& out) {
  finish(out);
  for (char c : text) {
    if (is_control(static_cast<unsigned char>(c))) {
      append_caret(static_cast<unsigned char>(c), out);
    } else {
      out += c;
    }
  }
}

void DisplayEncoder::finish(std::string& out) {
  if (!holding_) return;
  holding_ = false;
  if (converts()) {
    out += core::kReplacementCharacter;
  } else {
    append_c1(static_cast<unsigned char>(held_), out);
  }
}

void DisplayEncoder::convert(std::string_view characters, std::string& out) {
  converter_->convert_characters(characters, out);
}

}  // namespace mojak::platform
