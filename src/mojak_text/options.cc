// mojak-text's command line, read with getopt_long; getopt's own messages are turned off so that
// every usage error reads the same way and leaves standard error to the caller.
#include "mojak_text/options.h"

#include <getopt.h>

#include <array>
#include <cstring>
#include <string_view>

#include "mojak/analysis.h"

namespace mojak::text {

namespace {

// Built at compile time from kOptionTable, so getopt_long, the error messages and the short
// options share one list. The extra element stays zeroed: getopt_long needs it as the end of the
// table, and the loops below skip it by its null name.
constexpr auto kLongOptions = [] {
  std::array<option, kOptionTable.size() + 1> table{};
  for (std::size_t i = 0; i < kOptionTable.size(); ++i) {
    const OptionSpec& o = kOptionTable[i];
    // takes_value is tested first, so value_optional counts only on a row that takes a value.
    // --genko, with both true, becomes optional_argument.
    const int argument = !o.takes_value     ? no_argument
                         : o.value_optional ? optional_argument
                                            : required_argument;
    // With a null flag pointer getopt_long returns o.value itself, so a short option and its long
    // name reach the same case in read_options.
    table[i] = {o.name, argument, nullptr, o.value};
  }
  return table;
}();
// The short options in getopt's form. The leading ':' makes a missing value come back as ':'
// rather than '?'.
constexpr auto kShortOptions = [] {
  // The size allows for every row having a letter and a colon. Fewer are filled, and the zeros
  // left over end the string for getopt_long. The present table yields ":i:p:S:c:e:w:f:o:hV".
  std::array<char, 2 + 2 * kOptionTable.size()> letters{};  // ':', a letter and ':' each, '\0'
  std::size_t n = 0;
  letters[n++] = ':';
  for (const OptionSpec& o : kOptionTable) {
    // kSeed, 256, is the lowest LongOnly value. Anything from there up has no letter and would not
    // survive the cast to char.
    if (o.value >= kSeed) continue;
    letters[n++] = static_cast<char>(o.value);
    // One colon means a required value. No lettered option has an optional value, which getopt
    // writes with two colons and for which the array keeps no room.
    if (o.takes_value) letters[n++] = ':';
  }
  return letters;
}();

// Maps a value back to its row, or to null when the table has none. The name test matters for 0,
// which would otherwise match the closing row of zeros.
const option* find_option(int value) {
  for (const option& o : kLongOptions)
    if (o.name != nullptr && o.val == value) return &o;
  return nullptr;
}

// Dereferences the result unchecked, so value must be in kOptionTable. Callers pass what
// getopt_long returned for a known option, or an optopt that belongs to one.
std::string long_name(int value) { return std::string("--") + find_option(value)->name; }

// The message for an argument that getopt_long refused with '?'.
std::string refused(int optopt_value, const char* argument) {
  // optopt tells the cases apart: an unknown letter is in no row, a known option given an unwanted
  // value has its own row, and an unknown or ambiguous long name leaves 0. So -x reports 'x',
  // while --indent=3 carries kIndent and falls to the next test.
  if (optopt_value != 0 && find_option(optopt_value) == nullptr)
    return std::string("invalid option -- '") + static_cast<char>(optopt_value) + "'";
  // The name comes from the table, so an abbreviated option is reported in full: --ind=3 is named
  // as --indent.
  if (optopt_value != 0)
    return "option '" + long_name(optopt_value) + "' doesn't allow an argument";
  // An unknown long option, or a prefix of several.
  std::string_view typed = argument;
  // Drops a value typed with the name: "--foo=1" becomes "--foo". Without a '=' find returns npos
  // and the whole argument stays.
  typed = typed.substr(0, typed.find('='));
  // Skips the two dashes. The argument has them, because optopt is 0 here and that happens for
  // long options.
  const std::string_view prefix = typed.substr(2);
  int matches = 0;
  for (const option& o : kLongOptions)
    if (o.name != nullptr && std::string_view(o.name).starts_with(prefix)) ++matches;
  // getopt_long accepts a prefix that fits one name, so what arrives here fits none or several.
  // "--se" fits seed and sentences and is ambiguous.
  if (matches > 1) return "option '" + std::string(typed) + "' is ambiguous";
  return "unrecognized option '" + std::string(typed) + "'";
}

// Words the message after the way the option was typed: "-w" gives "option requires an argument --
// 'w'", "--width" gives "option '--width' requires an argument".
std::string missing_value(int value, const char* argument) {
  if (std::strncmp(argument, "--", 2) == 0)
    return "option '" + long_name(value) + "' requires an argument";
  // The cast to char holds because an option without a letter can be typed only with two dashes,
  // and so has returned above.
  return std::string("option requires an argument -- '") + static_cast<char>(value) + "'";
}

// Decimal digits only: no sign, no space, nothing after them.
std::optional<std::uint64_t> number(const char* text, std::uint64_t low, std::uint64_t high) {
  // Without this test an empty text would come out as 0, which --seed accepts.
  if (*text == '\0') return std::nullopt;
  std::uint64_t value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return std::nullopt;
    // value is at most high before each step, so high * 10 + 9 must fit 64 bits; the largest high
    // passed in is 4294967295. With high 10000, "10001" passes through 1000, reaches 10001 and is
    // refused. Leading zeros do no harm: "007" is 7.
    value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    if (value > high) return std::nullopt;  // checked on every digit, so it cannot overflow
  }
  // Low can be tested only after the last digit, since the beginning of a valid number may lie
  // below it: "12" with low 2 passes through 1.
  if (value < low) return std::nullopt;
  return value;
}

// Names the long form even when the letter was typed: "-w 0" reports "invalid value '0' for
// --width (a number from 1 to 1000000000)". The limits must be those passed to number().
std::string bad_number(int value, const char* text, std::uint64_t low, std::uint64_t high) {
  return "invalid value '" + std::string(text) + "' for " + long_name(value) + " (a number from " +
         std::to_string(low) + " to " + std::to_string(high) + ")";
}

// Folds ASCII letters only and so does not depend on the locale; other bytes must match exactly.
// Equal sizes are checked first, which keeps b[i] in range.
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

// "auto" is no character set and is tried before the shared table. Any other name goes through
// encoding_named, so a name added for --encoding works here too: "CP932" gives shift_jis.
std::optional<DictionaryEncoding> dictionary_encoding_named(std::string_view name) {
  if (same_name(name, kAutomaticEncoding)) return DictionaryEncoding::automatic;
  if (const auto e = encoding_named(name))
    return *e == Encoding::utf8 ? DictionaryEncoding::utf8 : DictionaryEncoding::shift_jis;
  return std::nullopt;
}

// Compared exactly, unlike the encoding names: "html" is known, "HTML" is not.
std::optional<Format> format_named(std::string_view name) {
  for (const FormatName& n : kFormatNames)
    if (name == n.name) return n.format;
  return std::nullopt;
}

// The size of a sheet as COLSxROWS; an empty value is the default 20x20.
std::optional<ManuscriptOptions> sheet_size(const char* text) {
  ManuscriptOptions sheet;
  // getopt_long leaves optarg null for a bare --genko, while "--genko=" gives an empty string;
  // both mean the default.
  if (text == nullptr || *text == '\0') return sheet;
  const std::string_view value = text;
  // Splits at the first lowercase x. "20x10x5" leaves "10x5" for the rows, which number() refuses,
  // and "20X10" has no x to split at.
  const std::size_t x = value.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  // Copied into strings because number() reads up to a '\0', which a slice of the value does not
  // have at its end.
  const std::string columns(value.substr(0, x)), rows(value.substr(x + 1));
  // A missing side is an empty string and fails in number(), so "x20" and "20x" are refused. The
  // limit of 10000 lets the results fit an int.
  const auto c = number(columns.c_str(), 2, 10000);
  const auto r = number(rows.c_str(), 1, 10000);
  if (!c || !r) return std::nullopt;
  sheet.columns = static_cast<int>(*c);
  sheet.rows = static_cast<int>(*r);
  return sheet;
}

// text is not null here: sheet_size takes a null as the default size and so never refuses it.
std::string bad_sheet(int value, const char* text) {
  return "invalid value '" + std::string(text) + "' for " + long_name(value) +
         " (COLSxROWS: 2 to 10000 squares a line, 1 to 10000 lines, such as 20x20 or 20x10)";
}

// An option that says how to compose, which a check does not do.
bool composing_only(int value) {
  // An option that is not listed counts as one that --check can accept. A new option for composing
  // must be added here, or --check and --count-sheets would pass over it without a word.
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
    case kGenko:
    case kSheets:
    case kLines:
    case kVertical:
    case kPaper:
    case kRuby:
    case kRubyFor:
    case kMecabOption:
      return true;
    default:
      return false;
  }
}

// The request returned holds default options: whatever was read before the error is dropped.
Request usage_error(std::string message) {
  Request r;
  r.action = Request::Action::usage_error;
  r.error = std::move(message);
  return r;
}

}  // namespace

// The table has static storage, so the pointer stays valid for the whole run.
const option* long_options() { return kLongOptions.data(); }

// Works in two passes. The loop stores each value and checks it by itself; the combinations are
// judged after it, since options may come in any order. --check and --count-sheets then return
// with their own rules, and the remaining tests apply to composing text. The first error found
// ends the reading.
Request read_options(int argc, char** argv) {
  Request request;
  Options& o = request.options;
  int length_options = 0;  // which of -p, -S and -c were given, one bit each
  bool check = false;
  bool count = false;
  bool paper_given = false;
  bool ruby = false;             // --ruby given, with or without its form
  bool ruby_form_named = false;  // and with it
  RubyForm named_form = RubyForm::none;
  bool ruby_for = false;     // --ruby-for given
  std::uint64_t sheets = 0;  // --sheets N, turned into lines once the sheet's size is known
  int composing = 0;         // the first option given that only composing takes, if any
  int not_counting = 0;      // the first of those but --format
  opterr = 0;
  optind = 0;  // 0 rather than 1 makes glibc start afresh, should it have read before
  for (;;) {
    const int c = getopt_long(argc, argv, kShortOptions.data(), kLongOptions.data(), nullptr);
    if (c == -1) break;
    // Noted before the switch, and the first one is kept, so that the message names the option the
    // user typed first: "-w 20 --seed=1 --check" complains of --width.
    if (composing == 0 && composing_only(c)) composing = c;
    // A count takes --format and the sheet's size, and nothing else that composing takes.
    if (not_counting == 0 && composing_only(c) && c != 'f') not_counting = c;
    switch (c) {
      case 'h':
        // Returns without reading further: "--help --bogus" shows the help, while "--bogus --help"
        // is a usage error.
        request.action = Request::Action::help;
        return request;
      case 'V':
        request.action = Request::Action::version;
        return request;
      case kListDictionaries:
        request.action = Request::Action::list_dictionaries;
        return request;
      case '?':
        // getopt_long has already stepped past a long option it refuses, so the argument is at
        // optind - 1. refused() reads it just when optopt is 0, that is, for a long name.
        return usage_error(refused(optopt, argv[optind - 1]));
      case ':':
        // The leading ':' of kShortOptions brings a missing value here, with the option itself in
        // optopt.
        return usage_error(missing_value(optopt, argv[optind - 1]));
      case 'i':
      case 'o':
        // In Options an empty name means the default dictionary or standard output, so an empty
        // argument would pass for an option that was not given.
        if (*optarg == '\0') return usage_error("empty file name for " + long_name(c));
        (c == 'i' ? o.dictionary : o.output) = optarg;
        break;
      case 'p':
      case 'S':
      case 'c': {
        const auto n = number(optarg, 1, kMaxCount);
        if (!n) return usage_error(bad_number(c, optarg, 1, kMaxCount));
        // The last value of one kind stands: "-c 100 -c 200" gives 200 characters. Different kinds
        // are told apart by the bits below and refused after the loop.
        o.length = c == 'p'   ? Length::paragraphs(*n)
                   : c == 'S' ? Length::sentences(*n)
                              : Length::chars(*n);
        // The bits are 1 for -p, 2 for -S and 4 for -c; --sheets and --lines add 8 and 16.
        length_options |= c == 'p' ? 1 : c == 'S' ? 2 : 4;
        break;
      }
      case 'w': {
        const auto n = number(optarg, 1, kMaxCount);
        // The range begins at 1, which leaves a width of 0 to mean that no wrapping was asked for.
        if (!n) return usage_error(bad_number(c, optarg, 1, kMaxCount));
        o.width = static_cast<int>(*n);
        break;
      }
      case kSeed: {
        // 0 is a seed like any other; the absence of one is the empty optional.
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
        // Repeated --avoid options add up, where a repeated --dictionary replaces the one before.
        o.avoid_lists.push_back(optarg);
        break;
      case kGenko:
      case kCountSheets: {
        // Both options keep their size in o.sheet. They cannot be used together: --genko counts as
        // composing, which --count-sheets refuses.
        const auto sheet = sheet_size(optarg);
        if (!sheet) return usage_error(bad_sheet(c, optarg));
        o.sheet = *sheet;
        (c == kGenko ? o.genko : count) = true;
        break;
      }
      case kSheets:
      case kLines: {
        const auto n = number(optarg, 1, kMaxCount);
        if (!n) return usage_error(bad_number(c, optarg, 1, kMaxCount));
        (c == kSheets ? sheets : o.manuscript_lines) = *n;
        if (c == kSheets) o.manuscript_lines = 0;
        if (c == kLines) sheets = 0;
        // Bits of their own above the three of -p, -S and -c, so that the tests after the loop can
        // judge those three apart from these.
        length_options |= c == kSheets ? 8 : 16;
        break;
      }
      case kVertical:
        o.vertical = true;
        break;
      case kPaper: {
        bool known = false;
        for (const PaperName& p : kPaperNames) {
          if (!same_name(optarg, p.name)) continue;
          o.paper = p.paper;
          known = true;
        }
        if (!known) return usage_error("unknown paper '" + std::string(optarg) + "'");
        // Remembered separately because o.paper is a4 from the start: "--paper=a4" without sheets
        // is still an error, and o.paper alone could not show it.
        paper_given = true;
        break;
      }
      case kRuby:
        ruby = true;
        // A later bare --ruby withdraws a form named earlier: after "--ruby=paren --ruby" the form
        // follows the format again.
        ruby_form_named = optarg != nullptr;
        if (optarg == nullptr) break;
        // The library reports an unknown form by throwing Error; caught here, it becomes a usage
        // error like the others.
        try {
          named_form = mojak::ruby_form(optarg);
        } catch (const Error&) {
          return usage_error("unknown ruby form '" + std::string(optarg) + "'");
        }
        break;
      case kRubyFor:
        try {
          o.ruby.level = RubyLevel::parse(optarg);
        } catch (const Error&) {
          return usage_error("invalid value '" + std::string(optarg) +
                             "' for --ruby-for (all, joyo, or grade:N for a school grade N from "
                             "1 to 6)");
        }
        ruby_for = true;
        break;
      case kMecabOption:
        if (*optarg == '\0') return usage_error("empty folder name for --mecab-dictionary");
        o.mecab_dictionary = optarg;
        break;
      case 'f': {
        const auto f = format_named(optarg);
        if (!f) return usage_error("unknown format '" + std::string(optarg) + "'");
        o.format = *f;
        break;
      }
    }
  }
  // Comes before the rules for composing, so that --verbose and --avoid, refused further down, are
  // accepted with --check.
  if (check) {
    request.action = Request::Action::check;
    if (composing != 0) return usage_error(long_name(composing) + " does not go with --check");
    // By default getopt_long moves the arguments that are no options to the end, so "a.txt --check
    // b.txt" leaves both files from optind on.
    o.check_files.assign(argv + optind, argv + argc);
    if (!o.check_files.empty() && !o.dictionary.empty())
      return usage_error("--check takes either --dictionary or FILE arguments");
    return request;
  }
  if (count) {
    request.action = Request::Action::count_sheets;
    // --format was left out of not_counting, so its value still has to be judged below.
    if (not_counting != 0)
      return usage_error(long_name(not_counting) + " does not go with --count-sheets");
    if (!o.dictionary.empty()) return usage_error("--dictionary does not go with --count-sheets");
    if (o.format != Format::plain && o.format != Format::json)
      return usage_error("--count-sheets writes the plain or json format");
    if (argc - optind > 1) return usage_error("--count-sheets takes one FILE at most");
    if (optind < argc) o.count_file = argv[optind];
    return request;
  }
  // Reached without --check or --count-sheets, as both have returned by now.
  if (o.verbose) return usage_error("--verbose needs --check");
  if (ruby_for && !ruby) return usage_error("--ruby-for needs --ruby");
  if (!o.mecab_dictionary.empty() && !ruby) return usage_error("--mecab-dictionary needs --ruby");
  // --ruby alone writes the markup that the format shows: HTML's own in HTML, else the
  // notation of Japanese e-texts, which reads as plain text.
  if (ruby) {
    // Chosen after the loop because --format may follow --ruby: "--ruby -f html" must give HTML's
    // markup too.
    const RubyForm shown = o.format == Format::html ? RubyForm::html : RubyForm::aozora;
    o.ruby.form = ruby_form_named ? named_form : shown;
  }
  if (!o.avoid_lists.empty()) return usage_error("--avoid needs --check");
  if (optind < argc) return usage_error("unexpected argument '" + std::string(argv[optind]) + "'");
  const int counted = length_options & 7;  // -p, -S, -c
  // counted & (counted - 1) clears the lowest bit, so anything left means a second option. -p with
  // -c is 5, and 5 & 4 leaves 4; -c alone is 4, and 4 & 3 leaves 0.
  if (counted != 0 && (counted & (counted - 1)) != 0)
    return usage_error("--paragraphs, --sentences and --chars exclude each other");
  // The same test over all five bits: -c with --sheets is 12, and 12 & 11 leaves 8. It comes
  // second so that -p, -S and -c among themselves get their own message.
  if (length_options != 0 && (length_options & (length_options - 1)) != 0)
    return usage_error("--sheets and --lines go with no other length");
  // Three sheets of 20x10 make 30 lines. The largest product, 1000000000 by 10000, fits 64 bits
  // easily. A sheets of 0 means the option was not given, since its range begins at 1.
  if (sheets != 0) o.manuscript_lines = sheets * static_cast<std::uint64_t>(o.sheet.rows);
  if (o.vertical && o.format != Format::html) return usage_error("--vertical needs --format=html");
  // Tested before a length in lines can turn genko on, so it speaks of a --genko that the user
  // typed.
  if (o.vertical && o.genko) return usage_error("--vertical and --genko exclude each other");
  // A length in lines lays the text out on the sheets it fills, unless it goes on a vertical
  // page or into JSON.
  if (o.manuscript_lines != 0 && !o.vertical && o.format != Format::json) o.genko = true;
  // With JSON the step above leaves genko as it was, so "--lines=5 -f json" passes and just an
  // explicit --genko is refused.
  if (o.genko && o.format == Format::json)
    return usage_error("--genko does not go with --format=json");
  // Covers sheets that came from a length as well: "--lines=10 --width=20" is refused here
  // although --genko was not typed.
  if (o.genko && o.width != 0) return usage_error("--width does not go with --genko");
  if (o.genko && o.indent) return usage_error("--indent does not go with --genko");
  // "--lines=40 -f html" has turned genko on by now, so --paper is accepted with it.
  if (paper_given && (o.format != Format::html || !o.genko))
    return usage_error("--paper needs --format=html --genko");
  // Plain sheets and HTML paragraphs may still be written in Shift-JIS; pictures, vertical pages
  // and HTML pages of sheets may not.
  if ((o.format == Format::svg || o.vertical || (o.format == Format::html && o.genko)) &&
      o.encoding == Encoding::shift_jis)
    return usage_error("pictures and pages need the utf-8 encoding");
  // Set after the tests on genko, so that "-f svg --width=20" gets the message about the plain
  // format below and not one about a --genko nobody typed.
  if (o.format == Format::svg) o.genko = true;  // a picture of the sheets
  if (o.format != Format::plain && o.width != 0)
    return usage_error("--width needs the plain format");
  if (o.format != Format::plain && o.indent) return usage_error("--indent needs the plain format");
  // Sheets refuse a width above, so --no-hang with --genko ends here too.
  if (!o.hang && o.width == 0) return usage_error("--no-hang needs --width");
  // A Shift-JIS trail byte may be a backslash, which JSON would read as an escape.
  if (o.format == Format::json && o.encoding == Encoding::shift_jis)
    return usage_error("--format=json needs the utf-8 encoding");
  // The action is still run, its default, as the other actions have returned.
  return request;
}

namespace {

// One folder a line, indented, as --help shows them.
std::string installed_folders_list() {
  std::string lines;
  // Keeps the order that installed_folders() gives, which the help text calls the order of the
  // search.
  for (const std::string& folder : Dictionary::installed_folders()) lines += "  " + folder + "\n";
  return lines;
}

}  // namespace

// The extension, default names, largest N and folders are taken from the values the program uses,
// so they cannot drift from it. The option descriptions are typed by hand: a new row in
// kOptionTable needs its lines here as well.
std::string help_text() {
  // Made std::string so that + can join it to the literals on either side.
  const std::string extension(kDictionaryExtension);
  const std::string default_file = std::string(kDefaultDictionaryName) + extension;
  return "Usage: mojak-text [OPTION]...\n"
         "  or:  mojak-text --check [--verbose] [--avoid=FILE]...\n"
         "                  [--dictionary-encoding=ENC] [FILE]...\n"
         "  or:  mojak-text --count-sheets[=COLSxROWS] [--format=FMT] [FILE]\n"
         "Write random Japanese filler text, composed from a phrase dictionary, to\n"
         "standard output; or check dictionaries for what a writer should mend; or\n"
         "count a text's length in manuscript sheets.\n"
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
         "  -f, --format=FMT       write plain text (default), html, json, or svg (a\n"
         "                           picture of the manuscript sheets)\n"
         "  -w, --width=N          wrap each paragraph at N full-width characters (plain)\n"
         "      --indent           begin each paragraph with an ideographic space (plain)\n"
         "      --no-hang          with --width, let no 、 or 。 hang past the width: the\n"
         "                           character before it goes down with it\n"
         "      --genko[=COLSxROWS]  lay the text out on manuscript sheets of COLS\n"
         "                           squares a line and ROWS lines (default 20x20): one\n"
         "                           line of output a manuscript line, a form feed\n"
         "                           between sheets; with html, a page of sheets\n"
         "      --sheets=N         write the text that fills exactly N sheets\n"
         "      --lines=N          write the text that fills exactly N manuscript lines\n"
         "      --vertical         with html, a page in vertical writing\n"
         "      --paper=PAPER      with html --genko, print on a4 (default) or b4\n"
         "      --ruby[=FORM]      write each word's reading over its kanji (ruby), as\n"
         "                           MeCab reads the phrases: FORM html (<ruby>\n"
         "                           markup), aozora (｜漢字《かんじ》) or paren\n"
         "                           (漢字（かんじ）); default: html with --format=html,\n"
         "                           else aozora; with json, the text's pieces and their\n"
         "                           readings\n"
         "      --ruby-for=LEVEL   with --ruby, ruby only on the words that hold a kanji\n"
         "                           beyond LEVEL: all (default: every word with a\n"
         "                           kanji), joyo (one outside the 常用漢字) or\n"
         "                           grade:N (one not taught by school grade N, 1 to 6)\n"
         "      --mecab-dictionary=DIR\n"
         "                         with --ruby, the MeCab dictionary that reads the\n"
         "                           phrases, with IPADIC's fields (default:\n"
         "                           " +
         std::string(kMecabDictionary) +
         ")\n"
         "      --count-sheets[=COLSxROWS]\n"
         "                         count FILE (default: standard input; UTF-8 or\n"
         "                           Shift-JIS, one paragraph a line) in manuscript\n"
         "                           sheets: characters, lines, sheets, squares left\n"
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
         ". --paragraphs, --sentences, --chars,\n"
         "--sheets and --lines exclude each other. Without --seed the generator starts\n"
         "from the clock's seconds, as mojak's does.\n"
         "\n"
         "On manuscript sheets a paragraph begins a line with one empty square; each\n"
         "character takes a square, two half-width ones share one, and a comma, full\n"
         "stop or closing bracket that would begin a line goes into the last square of\n"
         "the line before. The man page tells every rule.\n"
         "\n"
         "The installed dictionaries are looked for in these folders, in order:\n" +
         installed_folders_list() +
         "\n"
         "Exit status: 0 on success, 1 when the dictionary cannot be loaded or the text\n"
         "cannot be written, 2 for a usage error. With --check: 0 when nothing but notes\n"
         "is reported, 1 when something is or a file or a word list cannot be read, 2 for\n"
         "a usage error. --ruby in a mojak-text built without MeCab is a usage error;\n"
         "MeCab or its dictionary missing when it runs, a failure.\n";
}

}  // namespace mojak::text
