// Naming and opening the run's two files, and reading the dictionary.
#include "dictionary/loader.h"

#include <new>
#include <string>

#include "dictionary/directive.h"
#include "dictionary/messages.h"
#include "driver/run.h"
#include "phrase/filters.h"

namespace mojak {

int DosLineReader::next_byte() {
  for (;;) {
    if (ended_) return -1;
    if (position_ == filled_) {
      long got = source_.read(buffer_, sizeof buffer_);
      if (got <= 0) {  // the end, or a failed read, ends the file
        ended_ = true;
        return -1;
      }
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
  std::size_t length = 0;
  while (length < kLinePiece) {
    int byte = next_byte();
    if (byte < 0) break;
    line_[length++] = static_cast<char>(byte);
    if (byte == '\n') break;
  }
  line = std::string_view(line_, length);
  return length > 0;
}

namespace {

// Reads one line of standard input as a file name; an exhausted input gives the empty name.
std::string ask_name(Run& run, std::string_view prompt) {
  run.platform.write_stdout(prompt);
  std::string name;
  if (!run.platform.read_line(name)) name.clear();
  end_if_signalled(run);
  while (!name.empty() && name.back() == '\r') name.pop_back();
  return name;
}

void check_room(Run& run, const std::string& name) {
  if (name.size() > kPathRoom) fatal_error(run, messages::kNameTooLong);
}

}  // namespace

std::string installed_dictionary_path() {
  return std::string(MOJAK_DATA_DIR "/") + std::string(messages::kDefaultDictionary);
}

std::unique_ptr<ByteSource> open_dictionary(Run& run) {
  Settings& s = run.settings;
  if (!s.dictionary_given) s.dictionary_path = ask_name(run, messages::kDictionaryPrompt);
  const bool default_name = s.dictionary_path.empty();
  if (default_name) {
    s.dictionary_path = messages::kDefaultDictionary;
  } else if (s.dictionary_path.find('.') == std::string::npos) {
    s.dictionary_path += messages::kDictionaryExtension;
  }
  check_room(run, s.dictionary_path);
  std::unique_ptr<ByteSource> source = run.platform.open_read(s.dictionary_path);
  if (!source && default_name) {
    // The installed program works from any directory; a name the user gave is never looked
    // up anywhere else.
    source = run.platform.open_read(installed_dictionary_path());
    if (source) s.dictionary_path = installed_dictionary_path();
  }
  if (!source) fatal_error(run, messages::kDictionaryMissing);
  run.platform.write_stdout("\n");
  return source;
}

void load_dictionary(Run& run, std::unique_ptr<ByteSource> source) {
  Dictionary& d = run.dictionary;
  d = Dictionary();
  auto reader = std::make_unique<DosLineReader>(*source);
  int section = 0;
  for (;;) {
    std::string_view line;
    if (!reader->next_line(line)) fatal_error(run, messages::kDictionaryShort);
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
    if (line.empty()) fatal_error(run, messages::kDictionaryShort);
    switch (line[0]) {
      case '@':
        d.category_last[section] = d.item_count - 1;
        if (++section == kCategoryCount) break;
        d.category_first[section] = d.item_count;
        continue;
      case '/':
      case '-':
        apply_directive(run, line);
        continue;
      case '\'':
      case '\n':
        continue;
      default:
        try {
          d.add_item(has_end_byte ? line.substr(0, line.size() - 1) : line);
        } catch (const std::bad_alloc&) {
          fatal_error(run, messages::kOutOfMemory);
        }
        if (d.item_count == kItemLimit) fatal_error(run, messages::kTooManyItems);
        continue;
    }
    break;
  }
  reader.reset();
  source.reset();  // closes the dictionary file

  run.platform.write_stdout(std::to_string(d.item_count));
  run.platform.write_stdout(messages::kCountReport);

  for (int k = 0; k < kCategoryCount; ++k) {
    d.category_size[k] = d.category_last[k] - d.category_first[k] + 1;
    int span = d.category_size[k] * run.settings.rc / 10;
    d.cooldown_span[k] = span > 255 ? 255 : span;
  }
  prepare_filters(run.filters, d, run.settings.tt);
}

void open_output(Run& run) {
  Settings& s = run.settings;
  if (!s.output_given) s.output_path = ask_name(run, messages::kOutputPrompt);
  if (s.output_path.empty()) s.output_path = messages::kDefaultOutput;
  check_room(run, s.output_path);
  std::unique_ptr<OutputFile> file = run.platform.open_append(s.output_path);
  if (!file) fatal_error(run, messages::kOutputUnavailable);
  run.output_file.open(std::move(file));
}

}  // namespace mojak
