// A dictionary file's bytes as the loader reads them: a Shift-JIS file as it is, a UTF-8 file
// converted line by line to Shift-JIS (code page 932), and the faults that stop a conversion.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/byte_source.h"
#include "mojak/mojak.h"

namespace mojak::core {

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

/// The bytes of \a raw as Shift-JIS. The first read settles the encoding: UTF-8 when asked for,
/// or when automatic and the file begins with the byte-order mark (which is skipped). A UTF-8
/// file is converted a line at a time, and each read hands out at most one line: what follows a
/// line is never converted before the reader asks for it, and nothing after a 0x1A byte is read.
/// Line feeds and CR bytes pass unchanged, so the lines keep their numbers.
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

  /// Each character of a UTF-8 line that is read back as another character, or as none (code
  /// page 932 holding only a variant of it, or nothing at all), is handed to \a on_change with
  /// its line and the Shift-JIS bytes it became.
  void on_change(std::function<void(int line, char32_t character, std::string_view bytes)> f) {
    on_change_ = std::move(f);
  }

 private:
  enum class Mode { undecided, as_is, utf8 };
  void decide();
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
  int line_ = 1;
};

}  // namespace mojak::core
