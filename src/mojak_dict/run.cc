// mojak-dict's run: its options, reading the documents, building and the report.
#include "mojak_dict/run.h"

#include <getopt.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "mojak/analysis.h"
#include "mojak/mojak.h"

namespace mojak::dict {
namespace {

// Turns a command line into a finished dictionary and a report. parse fills Options or throws
// Usage; run then gathers the avoided words, reads each document into memory as UTF-8, and passes
// everything to build_dictionary. The result goes to standard output, or to a temporary file that
// is renamed into place. Only after that does write_report print to standard error. Usage and
// Error are both caught in run, which maps them to status 2 and 1.
constexpr const char* kUsage =
    "Usage: mojak-dict build FILE... -o OUT [OPTION]...\n"
    "Build a mojak phrase dictionary (UTF-8) from Japanese documents, with MeCab.\n"
    "With FILE -, read standard input.\n"
    "\n"
    "  -o, --output=OUT       write the dictionary to OUT (- for standard output)\n"
    "  -s, --style=STYLE      plain (だ・である, the default) or polite (です・ます)\n"
    "  -l, --limit=N          at most N phrases, 7 to 2499 (default 2499)\n"
    "  -a, --avoid=FILE       leave out phrases with a word of FILE (one word a line),\n"
    "                           beside the installed word list\n"
    "  -e, --encoding=ENC     the documents are utf-8 (the default) or shift_jis\n"
    "                           (also sjis, cp932)\n"
    "  -h, --help             display this help and exit\n"
    "  -V, --version          output version information and exit\n"
    "\n"
    "The report (phrases per section, what was left out, the checker's verdict) goes to\n"
    "standard error. Exit status: 0 when the dictionary is written and the checker finds no\n"
    "problem, 1 on a failure, 2 on a usage error.\n";

// Thrown by parse and parse_limit for a wrong command line. Keeping it apart from Error lets run
// answer with the help hint and status 2.
struct Usage {
  std::string message;
};

// While parsing, files also holds the command word as its first element; parse removes it before
// returning a build request.
struct Options {
  std::vector<std::string> files;
  std::string output;
  std::vector<std::string> avoid_files;
  bool shift_jis = false;
  BuildOptions build;
};

// The order must match the indexes of BuildReport::phrases, since write_report pairs the two by
// position.
constexpr const char* kSections[7] = {"名詞 (nouns)",
                                      "主語の助詞 (subject markers)",
                                      "副詞句 (adverbial phrases)",
                                      "他動詞 (transitive predicates)",
                                      "名詞述語 (noun predicates)",
                                      "接続句 (conjunctive phrases)",
                                      "文末句 (sentence ends)"};

// The count of characters used catches trailing text: "12x" converts to 12 with 2 of 3 characters
// used and is refused. Text that is no number, or one too large for int, makes stoi throw and ends
// in the same message.
int parse_limit(const std::string& text) {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || value < 7 || value > 2499)
    throw Usage{"invalid limit '" + text + "': it is 7 to 2499"};
  return value;
}

Options parse(int argc, char** argv, bool& help, bool& version) {
  static const option kLong[] = {
      {"output", required_argument, nullptr, 'o'},   {"style", required_argument, nullptr, 's'},
      {"limit", required_argument, nullptr, 'l'},    {"avoid", required_argument, nullptr, 'a'},
      {"encoding", required_argument, nullptr, 'e'}, {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},        {nullptr, 0, nullptr, 0}};
  Options o;
  // Silences getopt's own messages, because the Usage thrown below carries the wording.
  opterr = 0;
  // Zero makes glibc's getopt start afresh, rereading the option string's leading characters, even
  // if it has scanned before.
  optind = 0;
  for (;;) {
    // The leading '-' returns operands in place as code 1, so options and files may be mixed. The
    // ':' after it makes a missing argument come back as ':' instead of '?'.
    const int c = getopt_long(argc, argv, "-:o:s:l:a:e:hV", kLong, nullptr);
    if (c == -1) break;
    switch (c) {
      case 1:  // an operand, in its place among the options
        o.files.push_back(optarg);
        break;
      case 'o':
        o.output = optarg;
        break;
      case 's':
        if (std::string(optarg) != "plain" && std::string(optarg) != "polite")
          throw Usage{"invalid style '" + std::string(optarg) + "': plain or polite"};
        o.build.style = optarg;
        break;
      case 'l':
        o.build.limit = parse_limit(optarg);
        break;
      case 'a':
        o.avoid_files.push_back(optarg);
        break;
      case 'e': {
        const std::string e = optarg;
        if (e == "utf-8" || e == "utf8" || e == "UTF-8") {
          o.shift_jis = false;
        } else if (e == "shift_jis" || e == "shift-jis" || e == "sjis" || e == "cp932" ||
                   e == "Shift_JIS") {
          o.shift_jis = true;
        } else {
          throw Usage{"invalid encoding '" + e + "': utf-8 or shift_jis"};
        }
        break;
      }
      // Returns at once, so help needs neither a command nor files. A wrong option standing
      // earlier on the line still throws first.
      case 'h':
        help = true;
        return o;
      case 'V':
        version = true;
        return o;
      case ':':
        throw Usage{"option '" + std::string(argv[optind - 1]) + "' requires an argument"};
      default:
        // For an unknown long option optopt is 0, so the whole argument is quoted from argv; for
        // an unknown short one it holds the letter.
        throw Usage{optopt ? "invalid option -- '" + std::string(1, static_cast<char>(optopt)) + "'"
                           : "unrecognized option '" + std::string(argv[optind - 1]) + "'"};
    }
  }
  // The first operand is the command wherever it stands among the options: "-o out build a.txt"
  // leaves "build" and "a.txt" here.
  if (o.files.empty()) throw Usage{"missing command: build"};
  if (o.files.front() != "build")
    throw Usage{"unknown command '" + o.files.front() + "': the command is build"};
  o.files.erase(o.files.begin());
  if (o.files.empty()) throw Usage{"build: no document given"};
  if (o.output.empty()) throw Usage{"build: no output given (-o OUT)"};
  return o;
}

// Returns the bytes undecoded; run does the conversion, since the encoding option applies to all
// inputs alike.
std::string read_all(const std::string& name) {
  if (name == "-") {
    std::string bytes(std::istreambuf_iterator<char>(std::cin), {});
    if (std::cin.bad()) throw Error(Error::Code::cannot_read, "cannot read standard input");
    return bytes;
  }
  std::ifstream file(name, std::ios::binary);
  if (!file) throw Error(Error::Code::cannot_read, "cannot read it", name);
  std::string bytes(std::istreambuf_iterator<char>(file), {});
  if (file.bad()) throw Error(Error::Code::cannot_read, "cannot read it", name);
  return bytes;
}

// Writes to standard error throughout, so a dictionary sent to standard output stays unmixed.
// Checker findings take the form output:line: message.
void write_report(const std::string& output, const BuildReport& r) {
  int total = 0;
  for (int n : r.phrases) total += n;
  std::cerr << "mojak-dict: wrote " << output << ": " << total << " phrases from " << r.sentences
            << " sentences (" << r.lines << " lines)\n";
  for (int k = 0; k < 7; ++k) std::cerr << "  " << r.phrases[k] << "\t" << kSections[k] << "\n";
  std::cerr << "left out:\n";
  for (const BuildReport::Skipped& s : r.skipped)
    std::cerr << "  " << s.count << "\t" << s.reason << "\n";
  if (r.check.problems.empty()) {
    std::cerr << "check: no problem\n";
  } else {
    std::cerr << "check: " << r.check.problems.size() << " problems\n";
    for (const Finding& f : r.check.problems)
      std::cerr << output << ":" << f.line << ": " << f.message << "\n";
  }
}

}  // namespace

int run(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  bool help = false, version = false;
  Options o;
  try {
    o = parse(argc, argv, help, version);
  } catch (const Usage& u) {
    std::cerr << "mojak-dict: " << u.message << "\nTry 'mojak-dict --help' for more information.\n";
    return 2;
  }
  if (help) {
    std::cout << kUsage;
    // Flushing here lets a failed write show in the exit status.
    return std::cout.flush() ? 0 : 1;
  }
  if (version) {
    std::cout << "mojak-dict " << mojak::version() << "\n";
    return std::cout.flush() ? 0 : 1;
  }
  // Tested after help and version, which work without MeCab, and before any file is read.
  if (!analysis_built()) {
    std::cerr << "mojak-dict: MeCab is not available: this mojak-dict was built without MeCab\n";
    return 1;
  }
  try {
    // The user's lists are added to the installed one and do not replace it.
    std::vector<AvoidedWord> words = read_word_list(installed_word_list_path());
    for (const std::string& list : o.avoid_files) {
      std::vector<AvoidedWord> more = read_word_list(list);
      words.insert(words.end(), more.begin(), more.end());
    }
    o.build.avoid = std::move(words);
    std::vector<Source> sources;
    for (const std::string& name : o.files) {
      std::string bytes = read_all(name);
      if (o.shift_jis) {
        bytes = core::shift_jis_to_utf8(bytes);
      } else if (bytes.starts_with("\xef\xbb\xbf")) {
        bytes.erase(0, 3);
      }
      sources.push_back({name == "-" ? "標準入力" : name, std::move(bytes)});
    }
    BuildReport report;
    // The whole text is built before any output is opened, so an Error up to here leaves an
    // existing dictionary untouched.
    const std::string text = build_dictionary(sources, o.build, &report);
    if (o.output == "-") {
      std::cout << text;
      if (!std::cout.flush()) throw Error(Error::Code::cannot_read, "cannot write standard output");
    } else {
      // The temporary file sits beside the target, so the rename stays within one directory and
      // replaces the old dictionary in one step. If writing fails, the old one is still there.
      const std::string partial = o.output + ".part";
      {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << text;
        // Closing before the test matters: buffered bytes are written out only now, and a full
        // disk may not show until then.
        file.close();
        if (!file) {
          std::remove(partial.c_str());
          throw Error(Error::Code::cannot_read, "cannot write it", o.output);
        }
      }
      if (std::rename(partial.c_str(), o.output.c_str()) != 0) {
        std::remove(partial.c_str());
        throw Error(Error::Code::cannot_read, "cannot write it", o.output);
      }
    }
    write_report(o.output, report);
    // Problems found by the checker give status 1, although the dictionary has been written and is
    // kept.
    return report.check.problems.empty() ? 0 : 1;
  } catch (const Error& e) {
    std::cerr << "mojak-dict: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace mojak::dict
