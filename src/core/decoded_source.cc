// Reading a dictionary as Shift-JIS: the byte-order mark, UTF-8 checked character by character,
// and its conversion to code page 932.
#include "core/decoded_source.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/encoding.h"

namespace mojak::core {

namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
/// Most raw bytes converted at once when a line is longer.
constexpr std::size_t kSegment = 4096;
constexpr std::size_t kRawRead = 1 << 16;

std::string code_point_name(std::uint32_t code) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
  return name;
}

// Whether the Shift-JIS \a bytes that \a c became read back as \a c.
bool reads_back(char32_t c, std::string_view bytes) {
  return !bytes.empty() && unicode_of(shift_jis_character<LeadRule::trail_byte>(bytes, 0)) == c;
}

}  // namespace

std::string ConversionFault::message() const {
  if (code == Error::Code::invalid_utf8) {
    const bool one = character.find(' ') == std::string::npos;
    return (one ? "byte " : "bytes ") + character + (one ? " forms" : " form") +
           " no UTF-8 character";
  }
  return "character " + character + " cannot be written in Shift-JIS (CP932)";
}

ConversionError::ConversionError(ConversionFault fault)
    : Error(fault.code, fault.message(), {}, fault.line), fault_(std::move(fault)) {}

DecodedSource::DecodedSource(ByteSource& raw, DictionaryEncoding encoding,
                             std::function<void(const ConversionFault&)> on_fault)
    : raw_(raw), encoding_(encoding), on_fault_(std::move(on_fault)) {}

DecodedSource::~DecodedSource() = default;

void DecodedSource::decide() {
  // Enough bytes to see the mark; a file that ends or fails before them is as short as that.
  char head[3];
  std::size_t got = 0;
  while (got < sizeof head) {
    const long n = raw_.read(head + got, sizeof head - got);
    if (n <= 0) {
      raw_ended_ = true;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  const std::string_view start(head, got);
  const bool marked = start == kByteOrderMark;
  if (encoding_ == DictionaryEncoding::shift_jis ||
      (encoding_ == DictionaryEncoding::automatic && !marked)) {
    mode_ = Mode::as_is;
    head_ = start;
    return;
  }
  mode_ = Mode::utf8;
  if (!marked) pending_ = start;
}

long DecodedSource::read(char* buffer, std::size_t size) {
  if (mode_ == Mode::undecided) decide();
  if (mode_ == Mode::as_is) {
    if (head_given_ < head_.size()) {
      const std::size_t n = std::min(size, head_.size() - head_given_);
      std::memcpy(buffer, head_.data() + head_given_, n);
      head_given_ += n;
      return static_cast<long>(n);
    }
    return raw_ended_ ? 0 : raw_.read(buffer, size);
  }
  while (converted_at_ == converted_.size()) {
    if (converted_all_) return 0;
    converted_.clear();
    converted_at_ = 0;
    convert_segment();
  }
  const std::size_t n = std::min(size, converted_.size() - converted_at_);
  std::memcpy(buffer, converted_.data() + converted_at_, n);
  converted_at_ += n;
  return static_cast<long>(n);
}

// Settles the raw bytes to convert next: up to the end of their line (its line feed, or a
// 0x1A byte) or kSegment bytes, whichever comes first. False when no byte is left.
bool DecodedSource::gather(std::size_t& end, bool& line_ended) {
  for (;;) {
    const std::size_t left = pending_.size() - pending_at_;
    const std::size_t window = std::min(left, kSegment);
    const char* from = pending_.data() + pending_at_;
    for (std::size_t i = 0; i < window; ++i) {
      if (from[i] == '\n' || from[i] == '\x1a') {
        end = pending_at_ + i + 1;
        line_ended = true;
        return true;
      }
    }
    if (left >= kSegment || raw_ended_) {
      end = pending_at_ + window;
      line_ended = false;
      return window > 0;
    }
    pending_.erase(0, pending_at_);
    pending_at_ = 0;
    const std::size_t had = pending_.size();
    pending_.resize(had + kRawRead);
    const long n = raw_.read(pending_.data() + had, kRawRead);
    pending_.resize(had + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n <= 0) raw_ended_ = true;
  }
}

void DecodedSource::convert_segment() {
  std::size_t end = 0;
  bool line_ended = false;
  if (!gather(end, line_ended)) {
    converted_all_ = true;
    return;
  }
  const std::string_view segment(pending_.data() + pending_at_, end - pending_at_);
  // The last bytes of a file, or of a line, have nothing more to wait for.
  const bool final = line_ended || (raw_ended_ && end == pending_.size());
  std::size_t at = 0;
  std::size_t run = 0;  // where the characters not yet converted begin
  while (at < segment.size()) {
    const Utf8Character c = utf8_character(segment.substr(at));
    if (c.status == Utf8Character::Status::character) {
      at += c.size;
      continue;
    }
    if (c.status == Utf8Character::Status::incomplete && !final) break;  // the rest is read first
    convert_characters(segment.substr(run, at - run));
    fail(Error::Code::invalid_utf8, hex_bytes(segment.substr(at, c.size)));
    at += c.size;
    run = at;
  }
  convert_characters(segment.substr(run, at - run));
  pending_at_ += at;
  if (at == segment.size() && line_ended) {
    if (segment.back() == '\x1a') converted_all_ = true;  // the DOS end of the file
    ++line_;
  }
}

// Converts well-formed UTF-8; a character that code page 932 cannot hold is a fault.
void DecodedSource::convert_characters(std::string_view characters) {
  while (!characters.empty()) {
    const Utf8Character c = utf8_character(characters);
    const std::size_t at = converted_.size();
    if (!append_shift_jis(c.code, converted_))
      fail(Error::Code::not_shift_jis, code_point_name(c.code));
    else if (on_change_ && !reads_back(c.code, std::string_view(converted_).substr(at)))
      on_change_(line_, c.code, std::string_view(converted_).substr(at));
    characters.remove_prefix(c.size);
  }
}

void DecodedSource::fail(Error::Code code, std::string character) {
  ConversionFault fault{code, line_, std::move(character)};
  if (!on_fault_) throw ConversionError(std::move(fault));
  on_fault_(fault);
  converted_ += kGetaMark;
}

}  // namespace mojak::core
