// mojak-text's command line, read with getopt_long; getopt's own messages are turned off so that
// every usage error reads the same way and leaves standard error to the caller.
#include "mojak_text/options.h"

#include <getopt.h>

#include <array>
#include <cstring>
#include <string_view>

namespace mojak::text {

namespace {

constexpr auto kLongOptions = [] {
  std::array<option, kOptionTable.size() + 1> table{};
  for (std::size_t i = 0; i < kOptionTable.size(); ++i) {
    const OptionSpec& o = kOptionTable[i];
    table[i] = {o.name, o.takes_value ? required_argument : no_argument, nullptr, o.value};
  }
  return table;
}();
// The short options in getopt's form. The leading ':' makes a missing value come back as ':'
// rather than '?'.
constexpr auto kShortOptions = [] {
  std::array<char, 2 + 2 * kOptionTable.size()> letters{};  // ':', a letter and ':' each, '\0'
  std::size_t n = 0;
  letters[n++] = ':';
  for (const OptionSpec& o : kOptionTable) {
    if (o.value >= kSeed) continue;
    letters[n++] = static_cast<char>(o.value);
    if (o.takes_value) letters[n++] = ':';
  }
  return letters;
}();

const option* find_option(int value) {
  for (const option& o : kLongOptions)
    if (o.name != nullptr && o.val == value) return &o;
  return nullptr;
}

std::string long_name(int value) { return std::string("--") + find_option(value)->name; }

// The message for an argument that getopt_long refused with '?'.
std::string refused(int optopt_value, const char* argument) {
  if (optopt_value != 0 && find_option(optopt_value) == nullptr)
    return std::string("invalid option -- '") + static_cast<char>(optopt_value) + "'";
  if (optopt_value != 0)
    return "option '" + long_name(optopt_value) + "' doesn't allow an argument";
  // An unknown long option, or a prefix of several.
  std::string_view typed = argument;
  typed = typed.substr(0, typed.find('='));
  const std::string_view prefix = typed.substr(2);
  int matches = 0;
  for (const option& o : kLongOptions)
    if (o.name != nullptr && std::string_view(o.name).starts_with(prefix)) ++matches;
  if (matches > 1) return "option '" + std::string(typed) + "' is ambiguous";
  return "unrecognized option '" + std::string(typed) + "'";
}

std::string missing_value(int value, const char* argument) {
  if (std::strncmp(argument, "--", 2) == 0)
    return "option '" + long_name(value) + "' requires an argument";
  return std::string("option requires an argument -- '") + static_cast<char>(value) + "'";
}

// Decimal digits only: no sign, no space, nothing after them.
std::optional<std::uint64_t> number(const char* text, std::uint64_t low, std::uint64_t high) {
  if (*text == '\0') return std::nullopt;
  std::uint64_t value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    if (value > high) return std::nullopt;  // checked on every digit, so it cannot overflow
  }
  if (value < low) return std::nullopt;
  return value;
}

std::string bad_number(int value, const char* text, std::uint64_t low, std::uint64_t high) {
  return "invalid value '" + std::string(text) + "' for " + long_name(value) + " (a number from " +
         std::to_string(low) + " to " + std::to_string(high) + ")";
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Character set names are matched regardless of case, as iconv matches them.
std::optional<Encoding> encoding_named(std::string_view name) {
  for (const EncodingName& n : kEncodingNames)
    if (same_name(name, n.name)) return n.encoding;
  return std::nullopt;
}

std::optional<DictionaryEncoding> dictionary_encoding_named(std::string_view name) {
  if (same_name(name, kAutomaticEncoding)) return DictionaryEncoding::automatic;
  if (const auto e = encoding_named(name))
    return *e == Encoding::utf8 ? DictionaryEncoding::utf8 : DictionaryEncoding::shift_jis;
  return std::nullopt;
}

std::optional<Format> format_named(std::string_view name) {
  for (const FormatName& n : kFormatNames)
    if (name == n.name) return n.format;
  return std::nullopt;
}

// An option that says how to compose, which a check does not do.
bool composing_only(int value) {
  switch (value) {
    case 'p':
    case 'S':
    case 'c':
    case 'e':
    case 'w':
    case 'f':
    case 'o':
    case kSeed:
    case kIndent:
    case kNoHang:
      return true;
    default:
      return false;
  }
}

Request usage_error(std::string message) {
  Request r;
  r.action = Request::Action::usage_error;
  r.error = std::move(message);
  return r;
}

}  // namespace

const option* long_options() { return kLongOptions.data(); }

Request read_options(int argc, char** argv) {
  Request request;
  Options& o = request.options;
  int length_options = 0;  // which of -p, -S and -c were given, one bit each
  bool check = false;
  int composing = 0;  // the first option given that only composing takes, if any
  opterr = 0;
  optind = 0;  // 0 rather than 1 makes glibc start afresh, should it have read before
  for (;;) {
    const int c = getopt_long(argc, argv, kShortOptions.data(), kLongOptions.data(), nullptr);
    if (c == -1) break;
    if (composing == 0 && composing_only(c)) composing = c;
    switch (c) {
      case 'h':
        request.action = Request::Action::help;
        return request;
      case 'V':
        request.action = Request::Action::version;
        return request;
      case kListDictionaries:
        request.action = Request::Action::list_dictionaries;
        return request;
      case '?':
        return usage_error(refused(optopt, argv[optind - 1]));
      case ':':
        return usage_error(missing_value(optopt, argv[optind - 1]));
      case 'i':
      case 'o':
        if (*optarg == '\0') return usage_error("empty file name for " + long_name(c));
        (c == 'i' ? o.dictionary : o.output) = optarg;
        break;
      case 'p':
      case 'S':
      case 'c': {
        const auto n = number(optarg, 1, kMaxCount);
        if (!n) return usage_error(bad_number(c, optarg, 1, kMaxCount));
        o.length = c == 'p'   ? Length::paragraphs(*n)
                   : c == 'S' ? Length::sentences(*n)
                              : Length::chars(*n);
        length_options |= c == 'p' ? 1 : c == 'S' ? 2 : 4;
        break;
      }
      case 'w': {
        const auto n = number(optarg, 1, kMaxCount);
        if (!n) return usage_error(bad_number(c, optarg, 1, kMaxCount));
        o.width = static_cast<int>(*n);
        break;
      }
      case kSeed: {
        const auto n = number(optarg, 0, UINT32_MAX);
        if (!n) return usage_error(bad_number(c, optarg, 0, UINT32_MAX));
        o.seed = static_cast<std::uint32_t>(*n);
        break;
      }
      case kIndent:
        o.indent = true;
        break;
      case kNoHang:
        o.hang = false;
        break;
      case 'e': {
        const auto e = encoding_named(optarg);
        if (!e) return usage_error("unknown encoding '" + std::string(optarg) + "'");
        o.encoding = *e;
        break;
      }
      case kDictionaryEncoding: {
        const auto e = dictionary_encoding_named(optarg);
        if (!e) return usage_error("unknown dictionary encoding '" + std::string(optarg) + "'");
        o.dictionary_encoding = *e;
        break;
      }
      case kCheck:
        check = true;
        break;
      case kVerbose:
        o.verbose = true;
        break;
      case kAvoid:
        if (*optarg == '\0') return usage_error("empty file name for --avoid");
        o.avoid_lists.push_back(optarg);
        break;
      case 'f': {
        const auto f = format_named(optarg);
        if (!f) return usage_error("unknown format '" + std::string(optarg) + "'");
        o.format = *f;
        break;
      }
    }
  }
  if (check) {
    request.action = Request::Action::check;
    if (composing != 0) return usage_error(long_name(composing) + " does not go with --check");
    o.check_files.assign(argv + optind, argv + argc);
    if (!o.check_files.empty() && !o.dictionary.empty())
      return usage_error("--check takes either --dictionary or FILE arguments");
    return request;
  }
  if (o.verbose) return usage_error("--verbose needs --check");
  if (!o.avoid_lists.empty()) return usage_error("--avoid needs --check");
  if (optind < argc) return usage_error("unexpected argument '" + std::string(argv[optind]) + "'");
  if (length_options != 0 && (length_options & (length_options - 1)) != 0)
    return usage_error("--paragraphs, --sentences and --chars exclude each other");
  if (o.format != Format::plain && o.width != 0)
    return usage_error("--width needs the plain format");
  if (o.format != Format::plain && o.indent) return usage_error("--indent needs the plain format");
  if (!o.hang && o.width == 0) return usage_error("--no-hang needs --width");
  // A Shift-JIS trail byte may be a backslash, which JSON would read as an escape.
  if (o.format == Format::json && o.encoding == Encoding::shift_jis)
    return usage_error("--format=json needs the utf-8 encoding");
  return request;
}

namespace {

// One folder a line, indented, as --help shows them.
std::string installed_folders_list() {
  std::string lines;
  for (const std::string& folder : Dictionary::installed_folders()) lines += "  " + folder + "\n";
  return lines;
}

}  // namespace

std::string help_text() {
  const std::string extension(kDictionaryExtension);
  const std::string default_file = std::string(kDefaultDictionaryName) + extension;
  return "Usage: mojak-text [OPTION]...\n"
         "  or:  mojak-text --check [--verbose] [--avoid=FILE]...\n"
         "                  [--dictionary-encoding=ENC] [FILE]...\n"
         "Write random Japanese filler text, composed from a phrase dictionary, to\n"
         "standard output; or check dictionaries for what a writer should mend.\n"
         "\n"
         "  -i, --dictionary=FILE  read the phrases from FILE (" +
         extension +
         " is added when the\n"
         "                           name's last part has no dot); a name without a\n"
         "                           slash that is no file here is looked for among the\n"
         "                           installed dictionaries; default: " +
         default_file +
         " in the\n"
         "                           current directory, or else the installed one\n"
         "  -p, --paragraphs=N     write N paragraphs (default 1)\n"
         "  -S, --sentences=N      write N sentences, in paragraphs as long as the\n"
         "                           dictionary makes them\n"
         "  -c, --chars=N          write exactly N characters of text\n"
         "      --seed=N           start the random generator from N (0 to 4294967295);\n"
         "                           default: the clock\n"
         "  -e, --encoding=ENC     write utf-8 (default) or shift_jis (also sjis, cp932)\n"
         "  -f, --format=FMT       write plain text (default), html or json\n"
         "  -w, --width=N          wrap each paragraph at N full-width characters (plain)\n"
         "      --indent           begin each paragraph with an ideographic space (plain)\n"
         "      --no-hang          with --width, let no 、 or 。 hang past the width: the\n"
         "                           character before it goes down with it\n"
         "  -o, --output=FILE      write to FILE instead of standard output\n"
         "      --dictionary-encoding=ENC\n"
         "                         read the dictionary as auto (default: UTF-8 when it\n"
         "                           begins with the byte-order mark EF BB BF or its\n"
         "                           bytes are UTF-8 and no Shift-JIS, else Shift-JIS),\n"
         "                           utf-8 or shift_jis\n"
         "      --check            report FILE:LINE: message, one a line, for what in\n"
         "                           each FILE (default: the dictionary -i reads) loads\n"
         "                           or composes other than it reads\n"
         "      --verbose          with --check, also show each predicate with the form\n"
         "                           it takes in a joined clause\n"
         "      --avoid=FILE       with --check, report the phrases that hold a word of\n"
         "                           the word list FILE too, beside the installed list\n"
         "      --list-dictionaries  list the installed dictionaries and exit\n"
         "  -h, --help             display this help and exit\n"
         "  -V, --version          output version information and exit\n"
         "\n"
         "N is a whole number from 1 to " +
         std::to_string(kMaxCount) +
         ". --paragraphs, --sentences and\n"
         "--chars exclude each other. Without --seed the generator starts from the\n"
         "clock's seconds, as mojak's does.\n"
         "\n"
         "The installed dictionaries are looked for in these folders, in order:\n" +
         installed_folders_list() +
         "\n"
         "Exit status: 0 on success, 1 when the dictionary cannot be loaded or the text\n"
         "cannot be written, 2 for a usage error. With --check: 0 when nothing but notes\n"
         "is reported, 1 when something is or a file or a word list cannot be read, 2 for\n"
         "a usage error.\n";
}

}  // namespace mojak::text
