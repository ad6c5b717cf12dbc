// The code page 932 <-> Unicode tables, made at build time from the C library's CP932 converter
// (tools/cp932-table.cc); read them through core/encoding.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mojak::core::cp932 {

/// Lead bytes 0x81-0x9F and 0xE0-0xFC, in that order.
inline constexpr unsigned kLeadCount = 31 + 29;
/// Trail bytes 0x40-0xFC, 0x7F among them (which never ends a character).
inline constexpr unsigned kFirstTrail = 0x40;
inline constexpr unsigned kTrailCount = 0xfc - kFirstTrail + 1;

/// The scalar value of each byte read alone, U+FFFD where it is none (a lead byte among them).
extern const char16_t kSingle[256];
/// The scalar value of each lead byte and trail byte, U+FFFD where they form none.
extern const char16_t kPairs[kLeadCount * kTrailCount];

// Unicode to code page 932 is derived from the two tables above: each scalar value takes the
// last code, in ascending order, that has it. The scalar values that take another code, or
// none, are the exceptions, in ascending order.

/// An exception's code for a scalar value that has none, and for one that converts to no byte
/// at all (the tag characters U+E0000-U+E007F).
inline constexpr std::uint16_t kNoCode = 0xffff;
inline constexpr std::uint16_t kNoBytes = 0xfffe;
extern const std::size_t kExceptionCount;
extern const char32_t kExceptionScalars[];
/// A byte, or first byte x 256 + second; or kNoCode or kNoBytes.
extern const std::uint16_t kExceptionCodes[];

}  // namespace mojak::core::cp932
