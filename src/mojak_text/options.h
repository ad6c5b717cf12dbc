// mojak-text's command line: the options read into what a run needs, or the usage error that
// stops it, and the help text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mojak/mojak.h"

struct option;  // getopt_long's

namespace mojak::text {

enum class Format { plain, html, json, svg };

/// The paper that a page of sheets (-f html --genko) prints on, landscape.
enum class Paper { a4, b4 };

/// What a run is asked to write.
struct Options {
  std::string dictionary;  // as the user gave it, ".mj1" not yet added; empty: the default
  Length length = Length::paragraphs(1);
  std::optional<std::uint32_t> seed;  // none: the clock
  Encoding encoding = Encoding::utf8;
  Format format = Format::plain;
  int width = 0;  // 0: one paragraph a line
  bool indent = false;
  bool hang = true;    // --no-hang: no mark past the width
  std::string output;  // empty: standard output
  DictionaryEncoding dictionary_encoding = DictionaryEncoding::automatic;
  std::vector<std::string> check_files;  // --check: the files named; none: the dictionary's
  bool verbose = false;                  // --check: every predicate's joined form too
  std::vector<std::string> avoid_lists;  // --avoid: word lists of the user's, beside ours
  bool genko = false;                    // --genko: laid out on manuscript sheets
  ManuscriptOptions sheet;               // --genko, --count-sheets: the sheet's size
  std::uint64_t manuscript_lines = 0;    // --sheets, --lines: the length in lines; 0: length
  bool vertical = false;                 // -f html --vertical: a page in vertical writing
  Paper paper = Paper::a4;               // -f html --genko: the paper printed on
  std::string count_file;                // --count-sheets: the file; empty: standard input
  RubyOptions ruby;                      // --ruby, --ruby-for: the readings written, and where
  std::string mecab_dictionary;          // --mecab-dictionary; empty: kMecabDictionary
};

/// The largest N that --paragraphs, --sentences, --chars and --width take.
inline constexpr std::uint64_t kMaxCount = 1000000000;

/// The values of the options that have no short form, above every letter.
enum LongOnly : int {
  kSeed = 256,
  kIndent,
  kListDictionaries,
  kDictionaryEncoding,
  kCheck,
  kVerbose,
  kNoHang,
  kAvoid,
  kGenko,
  kSheets,
  kLines,
  kCountSheets,
  kVertical,
  kPaper,
  kRuby,
  kRubyFor,
  kMecabOption
};

/// One option of the command line: its long name; its short letter, or its LongOnly value; and
/// whether a value follows it. getopt_long reads this table, and the bash completion is checked
/// against it.
struct OptionSpec {
  const char* name;
  int value;
  bool takes_value;
  bool value_optional = false;  // the value, when given, follows a "=": --genko=20x10
};

inline constexpr std::array<OptionSpec, 27> kOptionTable{{
    {"dictionary", 'i', true},
    {"paragraphs", 'p', true},
    {"sentences", 'S', true},
    {"chars", 'c', true},
    {"seed", kSeed, true},
    {"encoding", 'e', true},
    {"width", 'w', true},
    {"indent", kIndent, false},
    {"format", 'f', true},
    {"output", 'o', true},
    {"dictionary-encoding", kDictionaryEncoding, true},
    {"check", kCheck, false},
    {"verbose", kVerbose, false},
    {"help", 'h', false},
    {"version", 'V', false},
    {"list-dictionaries", kListDictionaries, false},
    {"no-hang", kNoHang, false},
    {"avoid", kAvoid, true},
    {"genko", kGenko, true, true},
    {"sheets", kSheets, true},
    {"lines", kLines, true},
    {"count-sheets", kCountSheets, true, true},
    {"vertical", kVertical, false},
    {"paper", kPaper, true},
    {"ruby", kRuby, true, true},
    {"ruby-for", kRubyFor, true},
    {"mecab-dictionary", kMecabOption, true},
}};

/// The names that --encoding takes, regardless of case, and the encoding each means;
/// --dictionary-encoding takes them too, and kAutomaticEncoding.
struct EncodingName {
  std::string_view name;
  Encoding encoding;
};
inline constexpr std::array<EncodingName, 6> kEncodingNames{{
    {"utf-8", Encoding::utf8},
    {"utf8", Encoding::utf8},
    {"shift_jis", Encoding::shift_jis},
    {"shift-jis", Encoding::shift_jis},
    {"sjis", Encoding::shift_jis},
    {"cp932", Encoding::shift_jis},
}};
inline constexpr std::string_view kAutomaticEncoding = "auto";

/// The names that --format takes, as written.
struct FormatName {
  std::string_view name;
  Format format;
};
inline constexpr std::array<FormatName, 4> kFormatNames{{
    {"plain", Format::plain},
    {"html", Format::html},
    {"json", Format::json},
    {"svg", Format::svg},
}};

/// The names that --paper takes, and each paper's size in millimetres, landscape.
struct PaperName {
  std::string_view name;
  Paper paper;
  int width_mm;
  int height_mm;
};
inline constexpr std::array<PaperName, 2> kPaperNames{{
    {"a4", Paper::a4, 297, 210},
    {"b4", Paper::b4, 364, 257},
}};

/// The forms that --ruby takes: the library's names of them (mojak::ruby_form_name), which the
/// bash completion offers.
inline std::vector<std::string_view> ruby_form_names() {
  std::vector<std::string_view> names;
  for (int form = 0; !ruby_form_name(static_cast<RubyForm>(form)).empty(); ++form)
    names.push_back(ruby_form_name(static_cast<RubyForm>(form)));
  return names;
}
/// The levels that --ruby-for takes (mojak::RubyLevel::parse); the bash completion offers these.
inline constexpr std::array<std::string_view, 8> kRubyLevelNames{
    {"all", "joyo", "grade:1", "grade:2", "grade:3", "grade:4", "grade:5", "grade:6"}};

/// kOptionTable as getopt_long reads it, ended by a row of zeros.
const ::option* long_options();

/// What the command line asks for.
struct Request {
  enum class Action { run, check, count_sheets, help, version, list_dictionaries, usage_error };
  Action action = Action::run;
  Options options;
  std::string error;  // usage_error: what is wrong, without the program's name
};

/// Reads the arguments of main() (getopt_long may reorder \a argv).
Request read_options(int argc, char** argv);

/// The text of --help.
std::string help_text();

}  // namespace mojak::text
