// A dictionary file's bytes as the loader reads them: a Shift-JIS file as it is, a UTF-8 file
// converted line by line to Shift-JIS (code page 932), how the two are told apart, and the
// faults that stop a conversion.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/byte_source.h"
#include "mojak/mojak.h"

namespace mojak::core {

/// Longest piece of a line that one read takes, its line feed counted.
inline constexpr std::size_t kLinePiece = 239;
/// Most bytes a dictionary file may hold before its seventh section end. Comment lines make a
/// file as long as one likes, so without a bound an endless file would be read until memory
/// runs out; no dictionary comes near this.
inline constexpr std::size_t kHeadLimit = std::size_t{64} << 20;
/// No bound at all: the file is read for as long as it goes on.
inline constexpr std::size_t kNoHeadLimit = static_cast<std::size_t>(-1);

/// Follows a file's bytes as the loader reads them as Shift-JIS DOS text (CR bytes dropped, a
/// 0x1A byte the end, lines in pieces of kLinePiece bytes, each piece classified by its first
/// byte) to find where its head ends: the line of its seventh section end, or the piece that
/// begins with a NUL byte and so ends the dictionary, or the 0x1A byte.
class HeadScanner {
 public:
  /// Follows \a bytes, the next ones of the file; returns how many of them are in the head (all
  /// of them, unless it ends among them).
  std::size_t take(std::string_view bytes);
  bool done() const { return done_; }

 private:
  int sections_ = 0;
  std::size_t piece_ = 0;   // bytes of the piece being read, CR bytes not counted
  bool last_line_ = false;  // in the line of the seventh section end
  bool done_ = false;
};

/// How a file's encoding was settled.
struct EncodingFound {
  bool utf8 = false;  ///< it is read as UTF-8
  /// Read as Shift-JIS (it is valid code page 932), yet its head is valid UTF-8 too, with a
  /// character of more than one byte: half-width kana in Shift-JIS, or UTF-8 that only looks so.
  bool could_be_utf8 = false;
  int line = 0;  ///< when it could be UTF-8: the line of its first byte above 0x7F
};

/// A line of a UTF-8 dictionary that cannot be converted, at its first bad character.
struct ConversionFault {
  Error::Code code = Error::Code::not_shift_jis;  // or invalid_utf8
  int line = 0;                                   // from 1
  /// The character as "U+1F600", or the bytes that form no character as "0xE3 0x81".
  std::string character;
  /// What is wrong, in English: "character U+1F600 cannot be written in Shift-JIS (CP932)".
  std::string message() const;
};

/// The Error that a fault of conversion throws; the console program words it in Japanese.
class ConversionError : public Error {
 public:
  explicit ConversionError(ConversionFault fault);
  const ConversionFault& fault() const { return fault_; }

 private:
  ConversionFault fault_;
};

/// What stands for a character that could not be converted, when the conversion goes on.
inline constexpr std::string_view kGetaMark = "\x81\xac";  // 〓

/// The bytes of \a raw as Shift-JIS. The encoding is settled by the reads: UTF-8 when asked for,
/// or when automatic and the file begins with the byte-order mark (which is skipped); when
/// automatic, a file beginning with the UTF-16 mark FF FE or FE FF throws Error
/// unsupported_encoding; else by the bytes of its head (see HeadScanner): UTF-8 when they are
/// valid UTF-8, hold a character of more than one byte and are not valid code page 932, else
/// Shift-JIS. While the head holds no byte above 0x7F its bytes are handed out as they come (they
/// read the same either way); from the first such byte the head is held, at most kHeadLimit bytes
/// of the file (beyond that it is Shift-JIS), until the bytes settle it: the rest of the head,
/// or a byte that is no UTF-8. Nothing after the head is read to decide, so a pipe that stays
/// open after the seventh section end holds nothing up. A UTF-8 file is converted a line at a
/// time, and each read hands out at most one line: what follows a line is never converted
/// before the reader asks for it, and nothing after a 0x1A byte is read. Line feeds and CR bytes
/// pass unchanged, so the lines keep their numbers.
class DecodedSource : public ByteSource {
 public:
  /// Each fault is handed to \a on_fault, and the conversion goes on with kGetaMark in place of
  /// the bad character; without \a on_fault a fault throws ConversionError.
  DecodedSource(ByteSource& raw, DictionaryEncoding encoding,
                std::function<void(const ConversionFault&)> on_fault = {});
  ~DecodedSource() override;
  DecodedSource(const DecodedSource&) = delete;
  DecodedSource& operator=(const DecodedSource&) = delete;

  long read(char* buffer, std::size_t size) override;
  /// What the reads so far found of the encoding.
  const EncodingFound& found() const { return found_; }

  /// Each character of a UTF-8 line that is read back as another character, or as none (code
  /// page 932 holding only a variant of it, or nothing at all), is handed to \a on_change with
  /// its line and the Shift-JIS bytes it became.
  void on_change(std::function<void(int line, char32_t character, std::string_view bytes)> f) {
    on_change_ = std::move(f);
  }

 private:
  enum class Mode { undecided, sniffing, as_is, utf8 };
  void decide();
  long sniff(char* buffer, std::size_t size);
  void examine_held();
  void settle(bool utf8);
  bool gather(std::size_t& end, bool& line_ended);
  void convert_segment();
  void convert_characters(std::string_view characters);
  void fail(Error::Code code, std::string character);

  ByteSource& raw_;
  DictionaryEncoding encoding_;
  std::function<void(const ConversionFault&)> on_fault_;
  std::function<void(int, char32_t, std::string_view)> on_change_;
  Mode mode_ = Mode::undecided;
  std::string head_;  // as_is: the bytes read to decide, handed out first
  std::size_t head_given_ = 0;
  bool raw_ended_ = false;
  std::string pending_;  // utf8: raw bytes read and not yet converted, from pending_at_
  std::size_t pending_at_ = 0;
  std::string converted_;  // utf8: Shift-JIS bytes not yet handed out, from converted_at_
  std::size_t converted_at_ = 0;
  bool converted_all_ = false;  // the raw bytes ended, or a 0x1A byte was converted
  int line_ = 1;                // of the next byte handed out (utf8: converted)
  // sniffing: the bytes read and not yet handed out, from where the head's first byte above
  // 0x7F is, or will be
  std::string held_;
  std::size_t clear_ = 0;     // held_ up to here holds no byte above 0x7F
  std::size_t scanned_ = 0;   // held_ up to here went through scanner_
  std::size_t head_end_ = 0;  // held_ up to here is in the head
  bool seen_high_ = false;    // a byte above 0x7F is in the head
  std::size_t utf8_at_ = 0;   // held_ up to here is valid UTF-8
  std::size_t cp932_at_ = 0;  // held_ up to here was looked at as code page 932
  bool cp932_valid_ = true;
  std::size_t before_held_ = 0;  // bytes of the file handed out before held_
  HeadScanner scanner_;
  EncodingFound found_;
};

}  // namespace mojak::core
