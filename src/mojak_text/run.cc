// mojak-text's run, from the command line to the last byte written, and its exit statuses.
#include "mojak_text/run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "mojak/analysis.h"
#include "mojak/mojak.h"
#include "mojak_text/formats.h"
#include "mojak_text/options.h"
#include "mojak_text/writer.h"

namespace mojak::text {

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;
const std::string kDefaultDictionary =
    std::string(kDefaultDictionaryName).append(kDictionaryExtension);

void report(const std::string& message) {
  const std::string line = "mojak-text: " + message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Something by that name is here; a name that cannot be looked at for another reason counts as
// present, so that loading it reports why.
bool present(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// The default name is looked for in the current directory and then where the dictionary is
// installed; a name the user gave is found as the library finds it.
std::string dictionary_path(const std::string& given) {
  if (given.empty())
    return present(kDefaultDictionary) ? kDefaultDictionary : Dictionary::installed_path();
  return Dictionary::find(given);
}

// A dictionary line may hold control bytes; on standard error they are shown in caret form, so
// that a warning cannot move the cursor or retitle a terminal.
std::string shown(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7f) {
      out += '^';
      out += static_cast<char>(b ^ 0x40);
    } else {
      out += c;
    }
  }
  return out;
}

// The output file names the dictionary's own file, by whatever path or link: writing would
// destroy the dictionary.
bool same_file(const std::string& output, const std::string& dictionary) {
  struct stat out, in;
  return stat(output.c_str(), &out) == 0 && stat(dictionary.c_str(), &in) == 0 &&
         out.st_dev == in.st_dev && out.st_ino == in.st_ino;
}

int write_and_exit(const std::string& text) {
  Writer out(STDOUT_FILENO, "");
  out.put(text);
  out.close();
  return 0;
}

// One line a dictionary: its name, a tab, and what it says of itself.
int list_dictionaries() {
  std::string text;
  for (const InstalledDictionary& d : Dictionary::list_installed())
    text += d.name + "\t" + shown(d.description) + "\n";
  return write_and_exit(text);
}

// What this build lacks for the ruby asked for, as a usage error tells it; empty when nothing.
std::string ruby_unavailable(const Options& options) {
  if (options.ruby.form == RubyForm::none) return {};
  if (!analysis_built()) return "--ruby is not available: this mojak-text was built without MeCab";
  if (options.ruby.level.kind != RubyLevel::Kind::all && !kanji_levels_built())
    return "--ruby-for is not available: this mojak-text was built without the kanji tables "
           "(kanjidic, unicode-data)";
  return {};
}

// The dictionary with the readings of its phrases, as MeCab reads them once at the start.
Dictionary with_readings(const Dictionary& dictionary, const Options& options) {
  AnalysisOptions analysis;
  if (!options.mecab_dictionary.empty()) analysis.mecab_dictionary = options.mecab_dictionary;
  return dictionary.with_readings(read_phrases(dictionary, analysis));
}

// The characters of the text with ruby that fills options.manuscript_lines. Ruby counts for
// nothing, but a line never breaks inside a ruby group, so the text that fills the lines
// without ruby may take a line more with it: then the longest shorter one that fits.
std::uint64_t ruby_characters_for_lines(const Dictionary& dictionary, const Options& options,
                                        std::uint32_t seed) {
  ManuscriptOptions sheet = options.sheet;
  sheet.encoding = options.encoding;
  std::uint64_t high = characters_for_lines(dictionary, options.manuscript_lines, seed, sheet);
  sheet.ruby = options.ruby.form;
  const auto fits = [&](std::uint64_t n) {
    const std::string text =
        compose(dictionary, Length::chars(n), seed, options.encoding, options.ruby);
    return count_sheets(text, sheet).lines <= options.manuscript_lines;
  };
  if (fits(high)) return high;
  std::uint64_t low = 1;  // the largest known to fit (one character always does)
  while (high - low > 1) {
    const std::uint64_t middle = low + (high - low) / 2;
    (fits(middle) ? low : high) = middle;
  }
  return low;
}

int compose_text(const Options& options) {
  if (const std::string missing = ruby_unavailable(options); !missing.empty()) {
    report(missing);
    return kUsage;
  }
  // The dictionary is loaded (and read by MeCab) before the output file is opened, so that a
  // run that cannot start leaves no file behind; and an output file that is the dictionary is
  // refused before it is even truncated.
  const std::string path = dictionary_path(options.dictionary);
  if (!options.output.empty() && same_file(options.output, path)) {
    report("cannot write " + options.output + ": it is the dictionary " + path);
    return kFailure;
  }
  const Dictionary loaded = Dictionary::load(path, options.dictionary_encoding);
  for (const Warning& w : loaded.warnings()) {
    if (w.line == 0) {  // of the whole dictionary
      report(w.file + ": " + shown(w.text));
      continue;
    }
    report(w.file + ":" + std::to_string(w.line) + ": setting ignored: " + shown(w.text));
  }
  const bool ruby = options.ruby.form != RubyForm::none;
  const Dictionary dictionary = ruby ? with_readings(loaded, options) : loaded;
  // JSON takes the words out of HTML ruby, whose markup cannot be mistaken for the text's own.
  RubyOptions composed = options.ruby;
  if (ruby && options.format == Format::json) composed.form = RubyForm::html;
  int fd = STDOUT_FILENO;
  if (!options.output.empty()) {
    fd = open(options.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
      report("cannot create " + options.output + ": " + std::strerror(errno));
      return kFailure;
    }
  }
  // Without a seed the generator starts as mojak's does: from the clock.
  const std::uint32_t seed = options.seed ? *options.seed : clock_seed();
  // A terminal is shown the text's control bytes in caret form; a pipe or a file gets them.
  Writer writer(fd, options.output, fd == STDOUT_FILENO && isatty(fd) == 1);
  Layout layout(options, writer);
  const auto each = [&layout](std::string_view paragraph) { layout.paragraph(paragraph); };
  if (options.manuscript_lines != 0 && ruby) {
    compose(dictionary, Length::chars(ruby_characters_for_lines(dictionary, options, seed)), seed,
            options.encoding, composed, each);
  } else if (options.manuscript_lines != 0) {
    ManuscriptOptions sheet = options.sheet;
    sheet.encoding = options.encoding;
    compose_lines(dictionary, options.manuscript_lines, seed, sheet, each);
  } else if (ruby) {
    compose(dictionary, options.length, seed, options.encoding, composed, each);
  } else {
    compose(dictionary, options.length, seed, options.encoding, each);
  }
  layout.finish();
  writer.close();
  return 0;
}

// Each file's report in the form editors and CI read, FILE:LINE: message, on standard output;
// a file that cannot be read is told on standard error, and the others are still checked.
int check_dictionaries(const Options& options) {
  std::vector<std::string> files = options.check_files;
  if (files.empty()) files.push_back(dictionary_path(options.dictionary));
  // Our list, and the user's beside it: a list that cannot be read stops the check.
  CheckOptions check_options(options.dictionary_encoding);
  for (const std::string& list : options.avoid_lists) {
    std::vector<AvoidedWord> words = read_word_list(list);
    check_options.avoid.insert(check_options.avoid.end(), words.begin(), words.end());
  }
  {
    std::vector<AvoidedWord> ours = read_word_list(installed_word_list_path());
    check_options.avoid.insert(check_options.avoid.begin(), ours.begin(), ours.end());
  }
  Writer out(STDOUT_FILENO, "");
  bool reported = false;
  for (const std::string& file : files) {
    CheckReport found;
    try {
      found = check_dictionary(file, check_options);
    } catch (const Error& e) {
      report(e.what());
      reported = true;
      continue;
    }
    reported = reported || !found.problems.empty();
    std::vector<Finding> lines = std::move(found.problems);
    if (options.verbose)
      lines.insert(lines.end(), found.predicates.begin(), found.predicates.end());
    // A note is told as one, and changes no status.
    for (Finding& note : found.notes) {
      note.message.insert(0, "note: ");
      lines.push_back(std::move(note));
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    for (const Finding& f : lines)
      out.put(shown(f.file + ":" + std::to_string(f.line) + ": " + f.message) + "\n");
  }
  out.close();
  return reported ? kFailure : 0;
}

// The whole of a file, or of standard input when \a name is empty; false when it cannot be
// read, which is then reported.
bool read_all(const std::string& name, std::string& bytes) {
  const int fd = name.empty() ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    report("cannot read " + name + ": " + std::strerror(errno));
    return false;
  }
  char block[64 * 1024];
  for (;;) {
    const ssize_t n = read(fd, block, sizeof block);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      report("cannot read " + (name.empty() ? std::string("standard input") : name) + ": " +
             std::strerror(errno));
      if (!name.empty()) ::close(fd);
      return false;
    }
    bytes.append(block, static_cast<std::size_t>(n));
  }
  if (!name.empty()) ::close(fd);
  return true;
}

// A text's length on manuscript sheets, one count a line, or as a JSON object. The text is
// UTF-8 when it reads as UTF-8, else Shift-JIS.
int count_text(const Options& options) {
  std::string bytes;
  if (!read_all(options.count_file, bytes)) return kFailure;
  ManuscriptOptions sheet = options.sheet;
  sheet.encoding = text_encoding(bytes);
  const SheetCount count = count_sheets(bytes, sheet);
  const auto n = [](std::uint64_t value) { return std::to_string(value); };
  const std::string text =
      options.format == Format::json
          ? "{\"characters\": " + n(count.characters) + ", \"lines\": " + n(count.lines) +
                ", \"sheets\": " + n(count.sheets) +
                ", \"squares left\": " + n(count.squares_left) + ", \"kanji\": " + n(count.kanji) +
                ", \"kanji share\": " +
                kanji_share(count.kanji, count.characters, ShareForm::fraction) + "}\n"
          : "characters: " + n(count.characters) + "\nlines: " + n(count.lines) +
                "\nsheets: " + n(count.sheets) + "\nsquares left: " + n(count.squares_left) +
                "\nkanji: " + n(count.kanji) + " (" +
                kanji_share(count.kanji, count.characters, ShareForm::percent) + ")\n";
  return write_and_exit(text);
}

}  // namespace

int run(int argc, char** argv) {
  const Request request = read_options(argc, argv);
  try {
    switch (request.action) {
      case Request::Action::usage_error:
        report(request.error);
        std::fputs("Try 'mojak-text --help' for more information.\n", stderr);
        return kUsage;
      case Request::Action::help:
        return write_and_exit(help_text());
      case Request::Action::version:
        return write_and_exit("mojak-text " + std::string(version()) + "\n");
      case Request::Action::list_dictionaries:
        return list_dictionaries();
      case Request::Action::run:
        return compose_text(request.options);
      case Request::Action::check:
        return check_dictionaries(request.options);
      case Request::Action::count_sheets:
        return count_text(request.options);
    }
  } catch (const std::bad_alloc&) {
    report("out of memory");
  } catch (const std::exception& e) {
    // A write error, or the library's: a dictionary that cannot be read or loaded names the
    // file and, where there is one, the line.
    report(e.what());
  }
  return kFailure;
}

}  // namespace mojak::text
