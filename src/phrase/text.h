// Text buffers and the byte and character operations on Shift-JIS phrases.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

namespace mojak {

/// Longest text that the phrase buffers, and the text operations, accept.
inline constexpr std::size_t kTextRoom = 255;

/// A fixed buffer holding one phrase of at most kTextRoom bytes.
class PhraseBuffer {
 public:
  std::string_view view() const { return std::string_view(bytes_.data(), length_); }
  std::size_t size() const { return length_; }
  /// Replaces the content; a longer text keeps its first kTextRoom bytes.
  void assign(std::string_view text) {
    length_ = text.size() < kTextRoom ? text.size() : kTextRoom;
    if (length_ > 0) std::memmove(bytes_.data(), text.data(), length_);
  }
  /// Shortens the content to its first \a length bytes.
  void truncate(std::size_t length) {
    if (length < length_) length_ = length;
  }
  /// Appends as much of \a text as there is room for.
  void append(std::string_view text) {
    std::size_t n = text.size() < kTextRoom - length_ ? text.size() : kTextRoom - length_;
    if (n > 0) std::memcpy(bytes_.data() + length_, text.data(), n);
    length_ += n;
  }

 private:
  std::array<char, kTextRoom> bytes_{};
  std::size_t length_ = 0;
};

/// The last \a n bytes of \a text (the whole text when it is shorter); absent when the text is
/// longer than kTextRoom bytes.
std::optional<std::string_view> tail_bytes(std::string_view text, std::size_t n);

}  // namespace mojak
