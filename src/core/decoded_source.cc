// Reading a dictionary as Shift-JIS: the byte-order mark, the encoding told by the bytes of the
// head, UTF-8 checked character by character, and its conversion to code page 932.
#include "core/decoded_source.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/dictionary.h"
#include "core/encoding.h"

namespace mojak::core {

namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
constexpr std::string_view kUtf16LittleEndianMark = "\xff\xfe";
constexpr std::string_view kUtf16BigEndianMark = "\xfe\xff";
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

std::size_t HeadScanner::take(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (done_) return i;
    const char b = bytes[i];
    if (b == '\x1a') {  // the DOS end of the file
      done_ = true;
      return i + 1;
    }
    if (b == '\r') continue;  // dropped, so no part of a piece
    if (piece_ == 0 && !last_line_) {
      if (b == '\0') {  // ends the dictionary
        done_ = true;
        return i + 1;
      }
      if (b == '@' && ++sections_ == kCategoryCount) last_line_ = true;
    }
    if (b == '\n') {
      if (last_line_) {
        done_ = true;
        return i + 1;
      }
      piece_ = 0;
    } else if (++piece_ == kLinePiece) {
      piece_ = 0;
    }
  }
  return bytes.size();
}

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
  if (encoding_ == DictionaryEncoding::automatic && !marked) {
    for (const auto& [mark, name] : {std::pair{kUtf16LittleEndianMark, "little-endian, FF FE"},
                                     std::pair{kUtf16BigEndianMark, "big-endian, FE FF"}}) {
      if (start.starts_with(mark))
        throw Error(Error::Code::unsupported_encoding,
                    std::string("the file is UTF-16 (its byte-order mark says so: ") + name +
                        "), which is not read: save it as UTF-8 or Shift-JIS");
    }
    mode_ = Mode::sniffing;
    held_ = start;
    return;
  }
  if (encoding_ == DictionaryEncoding::shift_jis) {
    mode_ = Mode::as_is;
    head_ = start;
    return;
  }
  mode_ = Mode::utf8;
  found_.utf8 = true;
  if (!marked) pending_ = start;
}

long DecodedSource::read(char* buffer, std::size_t size) {
  if (mode_ == Mode::undecided) decide();
  if (mode_ == Mode::sniffing) return sniff(buffer, size);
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

// Hands out the head's bytes while none of them is above 0x7F; from the first that is, holds
// them until they settle the encoding.
long DecodedSource::sniff(char* buffer, std::size_t size) {
  for (;;) {
    examine_held();
    if (mode_ != Mode::sniffing) return read(buffer, size);
    if (clear_ > 0) {  // read the same in either encoding
      const std::size_t n = std::min(size, clear_);
      std::memcpy(buffer, held_.data(), n);
      line_ += static_cast<int>(std::count(held_.begin(), held_.begin() + n, '\n'));
      held_.erase(0, n);
      clear_ -= n;
      scanned_ -= n;
      head_end_ -= n;
      if (seen_high_) {
        utf8_at_ -= n;
        cp932_at_ -= n;
      }
      before_held_ += n;
      return static_cast<long>(n);
    }
    if (before_held_ + held_.size() > kHeadLimit) {
      settle(false);  // the loader's own bound tells of such a file, if it has one
      continue;
    }
    const std::size_t had = held_.size();
    held_.resize(had + kRawRead);
    const long n = raw_.read(held_.data() + had, kRawRead);
    held_.resize(had + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n <= 0) raw_ended_ = true;
  }
}

// Follows the bytes held that were not looked at yet, and settles the encoding when they tell it.
void DecodedSource::examine_held() {
  const std::string_view held(held_);
  if (!scanner_.done() && scanned_ < held.size()) {
    head_end_ = scanned_ + scanner_.take(held.substr(scanned_));
    scanned_ = held.size();
  }
  const bool complete = scanner_.done() || raw_ended_;
  if (!seen_high_) {
    std::size_t i = clear_;
    while (i < head_end_ && static_cast<unsigned char>(held[i]) < 0x80) ++i;
    clear_ = i;
    if (i == head_end_) {
      if (complete) settle(false);  // nothing above 0x7F: as it is
      return;
    }
    seen_high_ = true;
    found_.line = line_ + static_cast<int>(std::count(held.begin(), held.begin() + i, '\n'));
    utf8_at_ = cp932_at_ = i;
  }
  const std::string_view head = held.substr(0, head_end_);
  while (utf8_at_ < head.size()) {
    const Utf8Character c = utf8_character(head.substr(utf8_at_));
    if (c.status == Utf8Character::Status::incomplete && !complete) break;
    if (c.status != Utf8Character::Status::character) {
      settle(false);  // no UTF-8
      return;
    }
    utf8_at_ += c.size;
  }
  while (cp932_valid_ && cp932_at_ < head.size()) {
    const ShiftJisCharacter c = shift_jis_character<LeadRule::trail_byte>(head, cp932_at_);
    if (c.lone_lead && cp932_at_ + 1 == head.size() && !complete) break;  // its trail may follow
    cp932_valid_ = unicode_of(c) != kReplacement;
    cp932_at_ += c.size;
  }
  if (complete) {
    found_.could_be_utf8 = cp932_valid_;
    settle(!cp932_valid_);
  }
}

// Goes on in the encoding settled, with the bytes held not yet handed out.
void DecodedSource::settle(bool utf8) {
  found_.utf8 = utf8;
  if (!found_.could_be_utf8) found_.line = 0;
  if (utf8) {
    mode_ = Mode::utf8;
    pending_ = std::move(held_);
  } else {
    mode_ = Mode::as_is;
    head_ = std::move(held_);
  }
  held_.clear();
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
