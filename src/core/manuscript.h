// Manuscript paper: the rules by which a text is set into the squares of a sheet (which
// characters may hang, which share a square), the layout of one paragraph, and the count.
//
// How the layout reads a text where the rules leave a choice:
// - Characters are read as mojak::wrap() reads them (wrapping::first_character): a character
//   that counts half there is half-width here, and two of them in a row share a square; any
//   other character, a byte that forms no character too, takes a square of its own.
// - The marks that would begin a line hang: 、。，． and the closing brackets. Marks that follow
//   one another at a line start all go into the last square of the line before, so that no
//   line begins with one; the first line of a paragraph begins with its indent.
// - 。 followed by 」 or 』 is one unit of one square, and hangs as one.
// - Small kana, the long-vowel mark and every other character may begin a line: manuscript
//   paper gives each its square where it falls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/wrap.h"
#include "mojak/mojak.h"

namespace mojak::genko {

/// The marks that go into the last square of a line rather than begin the next one.
inline constexpr wrapping::TableEntry kHangingMarks[] = {
    {"\x81\x41", 0x3001},  // 、
    {"\x81\x42", 0x3002},  // 。
    {"\x81\x43", 0xff0c},  // ，
    {"\x81\x44", 0xff0e},  // ．
    {"\x81\x6a", 0xff09},  // ）
    {"\x81\x76", 0x300d},  // 」
    {"\x81\x78", 0x300f},  // 』
    {"\x81\x7a", 0x3011},  // 】
    {"\x81\x6c", 0x3015},  // 〕
    {"\x81\x6e", 0xff3d},  // ］
    {"\x81\x70", 0xff5d},  // ｝
    {"\x81\x72", 0x3009},  // 〉
    {"\x81\x74", 0x300b},  // 》
    {"\x81\x68", 0x201d},  // ”
    {"\x81\x66", 0x2019},  // ’
};

/// The full stop that shares its square with a closing bracket after it.
inline constexpr wrapping::TableEntry kSharingStop = {"\x81\x42", 0x3002};  // 。
/// The closing brackets that share a square with the full stop before them.
inline constexpr wrapping::TableEntry kSharingBrackets[] = {
    {"\x81\x76", 0x300d},  // 」
    {"\x81\x78", 0x300f},  // 』
};

/// What one paragraph took.
struct ParagraphCount {
  std::uint64_t characters = 0;
  std::uint64_t lines = 0;
  int last_squares = 0;  // squares used on its last line
};

/// Lays \a paragraph (one line of text, without its line end) out by the rules, appending its
/// lines to \a lines, or only counting them when \a lines is null. \a options must be valid.
/// \a groups: the ruby groups of the paragraph, whose bases it is, in order; the square where
/// each begins gets its reading and the count of the squares it covers.
struct RubySpan {
  std::size_t begin = 0, end = 0;  // the base's bytes in the paragraph
  std::string reading;
};
ParagraphCount lay_out(std::string_view paragraph, const ManuscriptOptions& options,
                       std::vector<ManuscriptLine>* lines,
                       const std::vector<RubySpan>* groups = nullptr);

/// Throws Error for options out of range.
void check_options(const ManuscriptOptions& options);

}  // namespace mojak::genko
