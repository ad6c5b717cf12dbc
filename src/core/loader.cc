// Reading a dictionary: DOS text in lines, the seven sections, the directives.
#include "core/loader.h"

#include <memory>
#include <new>
#include <string>

#include "core/directive.h"
#include "mojak/mojak.h"

namespace mojak::core {

int DosLineReader::next_byte() {
  for (;;) {
    if (ended_) return -1;
    if (position_ == filled_) {
      long got = source_.read(buffer_, sizeof buffer_);
      if (got <= 0) {  // the end, or a failed read, ends the file
        ended_ = true;
        return -1;
      }
      taken_before_ += filled_;
      position_ = 0;
      filled_ = static_cast<std::size_t>(got);
    }
    unsigned char byte = static_cast<unsigned char>(buffer_[position_++]);
    if (byte == '\r') continue;  // DOS text: every CR is dropped
    if (byte == 0x1a) {          // DOS end-of-file mark
      ended_ = true;
      return -1;
    }
    return byte;
  }
}

bool DosLineReader::next_line(std::string_view& line) {
  if (line_ended_) ++line_number_;
  std::size_t length = 0;
  while (length < kLinePiece) {
    int byte = next_byte();
    if (byte < 0) break;
    line_[length++] = static_cast<char>(byte);
    if (byte == '\n') break;
  }
  line = std::string_view(line_, length);
  line_ended_ = length > 0 && line_[length - 1] == '\n';
  return length > 0;
}

namespace {

[[noreturn]] void fail(Error::Code code, const std::string& message, int line) {
  throw Error(code, message, {}, line);
}

}  // namespace

LoadedDictionary load_dictionary(ByteSource& source,
                                 const std::function<void(const DirectiveWarning&)>& refused,
                                 DictionaryEncoding encoding, LoadObserver* observer,
                                 std::size_t head_limit) {
  LoadedDictionary loaded;
  Dictionary& d = loaded.dictionary;
  std::function<void(const ConversionFault&)> on_fault;
  if (observer) on_fault = [observer](const ConversionFault& f) { observer->fault(f); };
  DecodedSource decoded(source, encoding, std::move(on_fault));
  if (observer)
    decoded.on_change([observer](int line, char32_t c, std::string_view bytes) {
      observer->changed(line, c, bytes);
    });
  auto reader = std::make_unique<DosLineReader>(decoded);
  int section = 0;
  // The observer learns how the encoding was settled when the load ends, however it ends.
  try {
    for (;;) {
      if (reader->offset() > head_limit) {
        const bool mebibytes = head_limit % (std::size_t{1} << 20) == 0;
        fail(Error::Code::too_large,
             "more than " + std::to_string(mebibytes ? head_limit >> 20 : head_limit) +
                 (mebibytes ? " MiB" : " bytes") +
                 " before the seventh section end: no dictionary is so long",
             0);
      }
      std::string_view line;
      if (!reader->next_line(line)) {
        fail(Error::Code::too_few_sections,
             "the dictionary ends with " + std::to_string(section) +
                 " of its seven sections closed by a line beginning with @",
             0);
      }
      if (observer) observer->piece(reader->line_number(), line);
      // A line is a zero-terminated text: it ends at its first NUL byte. Its last byte (the LF,
      // or the byte where a long line is cut) is not part of a phrase; a line that ends at a NUL
      // has no such byte, and keeps all of its text.
      const std::size_t nul = line.find('\0');
      line = line.substr(0, nul);
      bool has_end_byte = nul == std::string_view::npos;
      if (line.size() > kLineCut) {
        line = line.substr(0, kLineCut);
        has_end_byte = true;
      }
      // A line that begins with a NUL byte is an empty text, which ends the dictionary.
      if (line.empty()) {
        fail(Error::Code::too_few_sections,
             "a line beginning with a NUL byte ends the dictionary before its seventh section",
             reader->line_number());
      }
      switch (line[0]) {
        case '@':
          if (observer) observer->section_end(reader->line_number());
          d.category_last[section] = d.item_count - 1;
          if (++section == kCategoryCount) break;
          d.category_first[section] = d.item_count;
          continue;
        case '/':
        case '-':
          if (observer) observer->directive(reader->line_number(), line);
          if (!apply_directive(loaded.settings, line)) refused({reader->line_number(), line});
          continue;
        case '\'':
        case '\n':
          continue;
        default: {
          const std::string_view stored = has_end_byte ? line.substr(0, line.size() - 1) : line;
          if (observer) observer->phrase(reader->line_number(), stored);
          try {
            d.add_item(stored);
          } catch (const std::bad_alloc&) {
            fail(Error::Code::out_of_memory, "the phrases do not fit in memory",
                 reader->line_number());
          }
          if (d.item_count == kItemLimit) {
            fail(Error::Code::too_many_phrases,
                 "more than " + std::to_string(kItemLimit - 1) + " phrases", reader->line_number());
          }
          continue;
        }
      }
      break;
    }
  } catch (...) {
    if (observer) observer->encoding(decoded.found());
    throw;
  }
  if (observer) observer->encoding(decoded.found());

  for (int k = 0; k < kCategoryCount; ++k) {
    d.category_size[k] = d.category_last[k] - d.category_first[k] + 1;
    const int span = d.category_size[k] * loaded.settings.rc / 10;
    d.cooldown_span[k] = span > 255 ? 255 : span;
  }
  return loaded;
}

bool composes_only_marks(const Dictionary& d, const Settings& s) {
  using C = PhraseCategory;
  // A draw is a percent from 0 to 99: "above sh" never comes when sh is 99 or more, "below jt"
  // always when jt is 100 or more.
  const auto drawn = [&s](C category) {
    switch (category) {
      case C::Adverbial:
        return s.sh < 99;
      case C::TransitivePredicate:
        return s.jt > 0;
      case C::NounPredicate:
        return s.jt < 100;
      case C::Conjunctive:
        return s.sz > 0;
      case C::SentenceEnd:
        return s.bm > 0;
      case C::Noun:  // the subject, which every sentence's first clause has
      case C::SubjectMarker:
        return true;
    }
    return true;
  };
  for (int k = 0; k < kCategoryCount; ++k) {
    if (!drawn(static_cast<C>(k))) continue;
    for (int i = d.category_first[k]; i <= d.category_last[k]; ++i)
      if (!d.item(i).empty()) return false;
  }
  return true;
}

}  // namespace mojak::core
