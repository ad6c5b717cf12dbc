// Text buffers and the byte and character operations on Shift-JIS phrases.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

namespace mojak::core {

/// Longest text that the phrase buffers, and the text operations, accept.
inline constexpr std::size_t kTextRoom = 255;
/// Readable bytes that follow every text a phrase buffer holds or shows in composition (its own
/// bytes, a dictionary item or a predicate's kept joined form), so that the text can be copied
/// in pieces of this size.
inline constexpr std::size_t kTextSlack = 32;

/// A fixed buffer holding one phrase of at most kTextRoom bytes, with kTextSlack readable bytes
/// after it.
class PhraseBuffer {
 public:
  PhraseBuffer() = default;
  PhraseBuffer(const PhraseBuffer& other) { assign(other.view()); }
  PhraseBuffer& operator=(const PhraseBuffer& other) {
    if (this != &other) assign(other.view());
    return *this;
  }

  std::string_view view() const { return std::string_view(bytes_.data(), length_); }
  std::size_t size() const { return length_; }

  /// Replaces the content; a longer text keeps its first kTextRoom bytes.
  void assign(std::string_view text) {
    const std::size_t length = text.size() < kTextRoom ? text.size() : kTextRoom;
    if (length > 0) std::memmove(bytes_.data(), text.data(), length);
    length_ = length;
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
  std::array<char, kTextRoom + kTextSlack> bytes_{};
  std::size_t length_ = 0;
};

/// The last \a n bytes of \a text (the whole text when it is shorter); absent when the text is
/// longer than kTextRoom bytes.
std::optional<std::string_view> tail_bytes(std::string_view text, std::size_t n);

// The two operations below read Shift-JIS characters rather than bytes: a byte 0x81 to 0x9F or
// 0xE0 to 0xFC begins a two-byte character whatever the byte after it, every other byte is a
// character of its own (the half-width kana 0xA1 to 0xDF included), and a text ends at its first
// zero byte or at a first byte with nothing after it. Characters match only whole.

/// True when the characters of \a expression occur one after another in \a text, starting at a
/// character of the text; an empty expression occurs in every text that has a character.
bool contains_text(std::string_view text, std::string_view expression);

/// Expressions (at most 32) looked for in a text all at once, in one pass over its characters.
class ExpressionSet {
 public:
  /// \a expressions must stay in place while the set is used.
  explicit ExpressionSet(std::span<const std::string_view> expressions);
  /// Bit e set when contains_text(\a text, expressions[e]) holds.
  std::uint32_t found_in(std::string_view text) const;

 private:
  std::span<const std::string_view> expressions_;
  std::array<unsigned, 32> first_codes_{};  // the code of each expression's first character
  // The expressions whose first character ends with a byte, by that byte (a two-byte
  // character's second byte tells most characters apart; the first is shared by all the kana):
  // at most characters of a text no expression begins, and nothing more is read there.
  std::array<std::uint32_t, 256> by_last_byte_{};
  std::uint32_t empty_ = 0;  // empty expressions, found in any text that has a character
};

/// \a text less every character that occurs in \a set. Only the first kTextRoom bytes of the
/// text are read, as a phrase buffer would hold them.
PhraseBuffer remove_chars(std::string_view text, std::string_view set);

}  // namespace mojak::core
