// What the screen is sent for a terminal: Shift-JIS (code page 932) turned into UTF-8 where the
// terminal reads UTF-8, and the control bytes of outside text shown in caret form.
#pragma once

#include <string>
#include <string_view>

#include "core/encoding.h"

namespace mojak::platform {

/// Turns the byte stream of one screen into its display form. It keeps state between calls, so
/// that a two-byte character split across two writes is still shown whole.
class DisplayEncoder {
 public:
  /// \a to_utf8: convert CP932 to UTF-8 (bytes that form no character become U+FFFD).
  /// \a caret_controls: show control bytes of outside text as ^X (ESC as ^[, DEL as ^?).
  DisplayEncoder(bool to_utf8, bool caret_controls);
  ~DisplayEncoder();
  DisplayEncoder(const DisplayEncoder&) = delete;
  DisplayEncoder& operator=(const DisplayEncoder&) = delete;

  /// Appends the display form of \a bytes to \a out. Control bytes of \a outside_text (a phrase,
  /// a mark, a name) are shown in caret form; the program's own text, such as its erase
  /// sequence, passes as it is. A lead byte that ends \a bytes is held for the next call.
  void encode(std::string_view bytes, bool outside_text, std::string& out);
  /// Appends what is still held: a lead byte that no trail byte followed shows as U+FFFD.
  void finish(std::string& out);
  /// Appends \a text, already in the terminal's encoding, unconverted but for its C0 controls
  /// and DEL, which show in caret form.
  void encode_native(std::string_view text, std::string& out);

  bool converts() const { return converts_; }

 private:
  /// The character that the held lead byte and \a next begin.
  core::ShiftJisCharacter completed(char next) const;
  /// The unconverted display form: the bytes as they are, but for the controls of outside text
  /// (C0, DEL, and a byte from 0x80 to 0x9F that begins no two-byte character).
  void keep_bytes(std::string_view bytes, bool carets, std::string& out);

  bool converts_;  // false: bytes pass unconverted
  bool caret_controls_;
  bool holding_ = false;
  char held_ = 0;
};

}  // namespace mojak::platform
