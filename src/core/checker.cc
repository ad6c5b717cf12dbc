// The dictionary checker: a LoadObserver that looks at every line the loader reads, and what it
// reports of each.
#include "core/checker.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string_view>

#include "core/directive.h"
#include "core/encoding.h"
#include "core/loader.h"
#include "core/picker.h"
#include "core/settings.h"
#include "core/text.h"

namespace mojak::core {

namespace {

constexpr std::array<std::string_view, kCategoryCount> kSectionNames = {
    "nouns",           "subject markers",     "adverbial phrases",    "transitive predicates",
    "noun predicates", "conjunctive phrases", "sentence-end phrases",
};

constexpr std::string_view kI = "\x82\xa2";   // い
constexpr std::string_view kDa = "\x82\xbe";  // だ

bool is_control(unsigned char b) { return (b < 0x20 && b != '\t') || b == 0x7f; }

// Where the last character of \a text begins, reading it as the composer does: a lead byte
// takes the byte after it, whatever that is. Set \a split when the text ends in a lead byte.
std::size_t last_character(std::string_view text, bool& split) {
  std::size_t last = 0;
  split = false;
  for (ShiftJisCursor<LeadRule::any_byte> cursor(text); !cursor.done();) {
    last = cursor.position();
    split = cursor.next().lone_lead;
  }
  return last;
}

class Checker : public LoadObserver {
 public:
  void piece(int line, std::string_view piece) override {
    const bool continued = line == last_line_;
    last_line_ = line;
    if (continued) {
      ++pieces_of_line_;
      // A line feed alone, after a piece of 239 bytes, makes an empty line, which is skipped.
      if (piece != "\n")
        report(line, "line longer than " + std::to_string(kLinePiece) + " bytes: from byte " +
                         std::to_string(kLinePiece * pieces_of_line_ + 1) +
                         " on it is read as a line of its own");
    } else {
      pieces_of_line_ = 0;
    }
    piece_ = piece;
    check_bytes(line, piece);
  }

  void phrase(int line, std::string_view stored) override {
    ++section_phrases_;
    // A line that could not be converted holds 〓 for what it means: its fault tells it all.
    if (line == last_fault_line_) return;
    check_cut(line, stored);
    const auto [at, added] = phrases_in_section_.emplace(std::string(stored), line);
    if (!added) report(line, "the same phrase as line " + std::to_string(at->second));
    if (section_ == index_of(PhraseCategory::TransitivePredicate) ||
        section_ == index_of(PhraseCategory::NounPredicate)) {
      predicates_.push_back({line, std::string(stored)});
      bool split = false;
      const std::string_view last = stored.substr(last_character(stored, split));
      if (join_rule_for(stored) == 0 && last != kI && last != kDa)
        report(line, "no continuative form fits the ending of " + utf8(stored) +
                         ": joined, it reads " + utf8(joined(stored, settings_.tt)));
    }
  }

  void directive(int line, std::string_view text) override {
    const Refusal refusal = apply_directive_or_refuse(settings_, text);
    if (refusal != Refusal::none) {
      report(line, "setting ignored: " + reason(refusal, text));
      return;
    }
    const std::string key = directive_key(text);
    const auto [at, added] = set_at_.emplace(key, line);
    if (!added)
      report(line, upper(key) + " set again (first at line " + std::to_string(at->second) +
                       "): this line counts");
  }

  void section_end(int line) override {
    if (section_phrases_ == 0)
      report(line, "section " + std::to_string(section_ + 1) + " (" +
                       std::string(kSectionNames[section_]) + ") holds no phrase");
    ++section_;
    section_phrases_ = 0;
    phrases_in_section_.clear();
  }

  void encoding(const EncodingFound& found) override {
    if (found.could_be_utf8)
      report(found.line,
             "read as Shift-JIS, yet the file is valid UTF-8 too: if it was saved as UTF-8, say so "
             "(use --dictionary-encoding=utf-8)");
  }

  void fault(const ConversionFault& fault) override {
    if (fault.line == last_fault_line_) return;  // the first bad character of a line tells it
    last_fault_line_ = fault.line;
    report(fault.line, fault.message());
  }

  /// The load ended with \a error.
  void ended(const Error& error) {
    // A file that ends too soon is reported at its last line.
    const int line = error.line() > 0 ? error.line() : std::max(last_line_, 1);
    report(line, error.message());
  }

  DictionaryCheck result() {
    DictionaryCheck check;
    check.problems = std::move(problems_);
    std::stable_sort(check.problems.begin(), check.problems.end(),
                     [](const CheckLine& a, const CheckLine& b) { return a.line < b.line; });
    // The comma mark is the one the whole file sets.
    for (const auto& [line, text] : predicates_)
      check.predicates.push_back(
          {line, utf8(text) + " \xe2\x86\x92 " + utf8(joined(text, settings_.tt))});
    return check;
  }

 private:
  void report(int line, std::string message) { problems_.push_back({line, std::move(message)}); }

  std::string utf8(std::string_view text) { return shift_jis_to_utf8(text); }

  static std::string joined(std::string_view predicate, std::string_view tt) {
    PhraseBuffer buffer;
    buffer.assign(predicate);
    join_in_place(buffer, join_rule_for(predicate), tt);
    return std::string(buffer.view());
  }

  static std::string upper(std::string key) {
    for (char& c : key)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
  }

  std::string reason(Refusal refusal, std::string_view text) {
    switch (refusal) {
      case Refusal::too_short:
        return "too short to name a setting";
      case Refusal::unknown_key:
        return "no setting is named '" + utf8(text.substr(1, 2)) + "'";
      case Refusal::negative_number:
        return upper(directive_key(text)) + " takes no number below 0";
      case Refusal::long_mark_line:
        return "a " + upper(directive_key(text)) + " line holds at most " +
               std::to_string(kMarkLineLimit) + " bytes, its line feed counted (this one " +
               std::to_string(text.size()) + ")";
      case Refusal::unquoted_mark:
        return "the " + upper(directive_key(text)) + " mark stands between two double quotes";
      case Refusal::none:
        break;
    }
    return {};
  }

  // Control bytes, and bytes that form no Shift-JIS character, in the text of a piece (up to a
  // NUL byte, which ends it).
  void check_bytes(int line, std::string_view piece) {
    const bool continues = piece.size() == kLinePiece && piece.back() != '\n';
    std::string_view text = piece;
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    bool control_told = false, character_told = false;
    for (std::size_t at = 0; at < text.size();) {
      const auto b = static_cast<unsigned char>(text[at]);
      if (b == 0) {
        // A line that begins with NUL ends the dictionary, which the load reports.
        if (at > 0)
          report(line, "a NUL byte after byte " + std::to_string(at) + " ends the line's text");
        return;
      }
      if (is_control(b) && !control_told) {
        control_told = true;
        report(line, "control byte " + hex_bytes(text.substr(at, 1)) + " in the line");
      }
      const ShiftJisCharacter c = shift_jis_character<LeadRule::trail_byte>(text, at);
      std::string problem;
      if (c.lone_lead) {
        if (!(continues && at + 1 == text.size()))  // else its trail begins the next piece
          problem = "lead byte " + hex_bytes(text.substr(at, 1)) + " without a trail byte";
      } else if (unicode_of(c) == kReplacement) {
        problem = c.size == 2
                      ? "bytes " + hex_bytes(text.substr(at, 2)) + " form no Shift-JIS character"
                      : "byte " + hex_bytes(text.substr(at, 1)) + " forms no Shift-JIS character";
      }
      if (!problem.empty() && !character_told) {
        character_told = true;
        report(line, problem);
      }
      at += c.size;
    }
  }

  void check_cut(int line, std::string_view stored) {
    std::string_view written = std::string_view(piece_).substr(0, piece_.find('\0'));
    if (!written.empty() && written.back() == '\n') written.remove_suffix(1);
    if (stored.size() >= written.size()) return;
    if (piece_.back() != '\n' && piece_.size() < kLinePiece && written.size() <= kLineCut) {
      report(line, "the file ends in this line without a line feed: its last byte is dropped");
      return;
    }
    bool split = false;
    last_character(stored, split);
    report(line, "phrase longer than " + std::to_string(kLineCut - 1) +
                     " bytes in Shift-JIS: only its first " + std::to_string(stored.size()) +
                     " are kept" + (split ? ", the last of them half a character" : ""));
  }

  Settings settings_;  // as the directives read so far make them
  int section_ = 0;
  int section_phrases_ = 0;
  std::map<std::string, int> phrases_in_section_;  // each phrase, at its first line
  std::map<std::string, int> set_at_;              // each setting's key, at its first line
  std::vector<std::pair<int, std::string>> predicates_;
  int last_line_ = 0;
  int pieces_of_line_ = 0;
  std::string piece_;  // the last piece read
  int last_fault_line_ = 0;
  std::vector<CheckLine> problems_;
};

}  // namespace

DictionaryCheck check_dictionary(ByteSource& source, DictionaryEncoding encoding) {
  Checker checker;
  try {
    load_dictionary(
        source, [](const DirectiveWarning&) {}, encoding, &checker);
  } catch (const Error& error) {
    // What keeps the file from being read as a dictionary at all is no finding of a line.
    if (error.code() == Error::Code::cannot_read || error.code() == Error::Code::too_large ||
        error.code() == Error::Code::unsupported_encoding)
      throw;
    checker.ended(error);
  }
  return checker.result();
}

}  // namespace mojak::core
