// The display form of Shift-JIS text: CP932 to UTF-8, and caret form for controls.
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
    : converts_(to_utf8), caret_controls_(caret_controls) {}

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
    if (const core::ShiftJisCharacter c = completed(bytes[0]); c.size == 2) {
      core::append_utf8(core::unicode_of(c), out);
      i = 1;
    } else {
      out += core::kReplacementCharacter;
    }
  }
  for (core::ShiftJisCursor<core::LeadRule::trail_byte> cursor(bytes, i); !cursor.done();) {
    const std::size_t at = cursor.position();
    const core::ShiftJisCharacter c = cursor.next();
    if (carets && c.size == 1 && is_control(static_cast<unsigned char>(c.code))) {
      append_caret(static_cast<unsigned char>(c.code), out);
    } else if (c.lone_lead && at + 1 == bytes.size()) {
      held_ = bytes[at];  // the next write may end the character
      holding_ = true;
    } else {
      core::append_utf8(core::unicode_of(c), out);  // U+FFFD for a lone lead byte
    }
  }
}

void DisplayEncoder::keep_bytes(std::string_view bytes, bool carets, std::string& out) {
  std::size_t i = 0;
  if (holding_ && !bytes.empty()) {
    holding_ = false;
    if (completed(bytes[0]).size == 2) {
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
    } else if (const auto c = core::shift_jis_character<core::LeadRule::trail_byte>(bytes, i);
               c.size == 2) {
      out += bytes[i];
      out += bytes[++i];
    } else if (c.lone_lead && i + 1 == bytes.size()) {
      held_ = bytes[i];  // the next write may end the character
      holding_ = true;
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

core::ShiftJisCharacter DisplayEncoder::completed(char next) const {
  const char pair[2] = {held_, next};
  return core::shift_jis_character<core::LeadRule::trail_byte>(std::string_view(pair, 2), 0);
}

}  // namespace mojak::platform
