// The dictionary checker: a LoadObserver that looks at every line the loader reads, and what it
// reports of each.
#include "core/checker.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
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

constexpr std::string_view kI = "\x82\xa2";            // い
constexpr std::string_view kDa = "\x82\xbe";           // だ
constexpr std::string_view kFullWidthAt = "\x81\x97";  // ＠

/// How many reports of one kind are given before the rest of them are only counted.
constexpr int kShownOfAKind = 3;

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

// What stands for \a n more reports of a kind: "… and 7,490 more lines like it".
std::string more_lines_like_it(std::size_t n) {
  const std::string digits = std::to_string(n);
  std::string text = "\xe2\x80\xa6 and ";  // …
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text + " more lines like it";
}

// The file's bytes on their way to the loader, for what the loader drops without a trace: CR
// bytes that end lines on their own (the loader joins those lines), a 0x1A byte with text after
// it, and the lines after the seventh section, which the loader never asks for. Lines are
// numbered by their line feeds, as the loader numbers them.
class RawLines : public ByteSource {
 public:
  explicit RawLines(ByteSource& source) : source_(source) {}

  long read(char* buffer, std::size_t size) override {
    if (ahead_at_ == ahead_.size()) return pull(buffer, size);
    const std::size_t n = std::min(size, ahead_.size() - ahead_at_);
    std::memcpy(buffer, ahead_.data() + ahead_at_, n);
    ahead_at_ += n;
    if (ahead_at_ == ahead_.size()) {
      ahead_.clear();
      ahead_at_ = 0;
    }
    return static_cast<long>(n);
  }

  /// Whether CR bytes join \a line to the next, the line read through to its end first (or
  /// through its first MiB, for a line that may never end): a CR byte that stands before
  /// another byte than a line feed, or at the end of the file.
  bool joined(int line) {
    while (line_ <= line && cut_line_ == 0 && !ended_ && ahead_.size() < kLookAhead) {
      const std::size_t had = ahead_.size();
      ahead_.resize(had + kChunk);
      const long n = pull(ahead_.data() + had, kChunk);
      ahead_.resize(had + static_cast<std::size_t>(std::max(n, 0L)));
    }
    while (!cr_lines_.empty() && cr_lines_.front() < line) cr_lines_.pop_front();
    return !cr_lines_.empty() && cr_lines_.front() == line;
  }

  /// Reads the bytes that the loader left unread, handing each line that holds anything but a
  /// comment, after \a line and before any 0x1A byte, to \a text_line: when \a line is a
  /// seventh section's end, up to \a limit bytes further (false when the file goes on past
  /// them); else only as far as it takes to see whether text follows a 0x1A byte.
  template <typename F>
  bool read_rest(int line, std::size_t limit, F text_line) {
    char buffer[kChunk];
    for (std::size_t read = 0;;) {
      for (int l : text_lines_)
        if (l > line) text_line(l);
      text_lines_.clear();
      if (line == 0 && (cut_line_ == 0 || text_after_cut_)) return true;
      if (read >= limit) return ended_;
      const long n = pull(buffer, sizeof buffer);
      if (n <= 0) return true;
      read += static_cast<std::size_t>(n);
    }
  }

  /// Forgets the lines before \a line, which the loader has read.
  void read_up_to(int line) {
    while (!text_lines_.empty() && text_lines_.front() < line) text_lines_.pop_front();
  }

  /// The line of the first 0x1A byte when bytes other than line ends follow it, or 0.
  int cut_at() const { return text_after_cut_ ? cut_line_ : 0; }

 private:
  static constexpr std::size_t kChunk = 1 << 16;
  static constexpr std::size_t kLookAhead = std::size_t{1} << 20;

  long pull(char* buffer, std::size_t size) {
    if (ended_) return end_;
    const long n = source_.read(buffer, size);
    for (long i = 0; i < n; ++i) take(static_cast<unsigned char>(buffer[i]));
    if (n <= 0) {
      if (cr_waits_) cr_ends();  // a CR that ends the file
      ended_ = true;
      end_ = n;
    }
    return n;
  }

  void take(unsigned char b) {
    if (cut_line_ != 0) {
      if (b != '\r' && b != '\n' && b != 0x1a) text_after_cut_ = true;
      return;
    }
    if (b == '\r') {
      cr_waits_ = true;
      return;
    }
    if (cr_waits_ && b != '\n') cr_ends();
    cr_waits_ = false;
    if (b == 0x1a) {
      cut_line_ = line_;
    } else if (b == '\n') {
      ++line_;
      line_begun_ = false;
    } else if (!line_begun_) {
      line_begun_ = true;
      if (b != '\'') text_lines_.push_back(line_);
    }
  }

  void cr_ends() {
    cr_waits_ = false;
    if (cr_lines_.empty() || cr_lines_.back() != line_) cr_lines_.push_back(line_);
  }

  ByteSource& source_;
  std::string ahead_;  // bytes read to see a line through, not yet handed on
  std::size_t ahead_at_ = 0;
  bool ended_ = false;
  long end_ = 0;  // what the last read gave: 0, or -1 for a failure
  int line_ = 1;
  bool line_begun_ = false;  // a byte other than CR stands on the line
  bool cr_waits_ = false;    // the last byte was a CR
  std::deque<int> text_lines_;
  std::deque<int> cr_lines_;
  int cut_line_ = 0;
  bool text_after_cut_ = false;
};

class Checker : public LoadObserver {
 public:
  Checker(RawLines& raw, const ListedWords& words) : words_(words), raw_(raw) {}

  void piece(int line, std::string_view piece) override {
    const bool continued = line == last_line_;
    last_line_ = line;
    raw_.read_up_to(line);
    if (!continued && raw_.joined(line)) report(line, "CR", "CR line ends: convert to LF or CR LF");
    if (continued) {
      ++pieces_of_line_;
      // A line feed alone, after a piece of 239 bytes, makes an empty line, which is skipped.
      if (piece != "\n")
        report(line, "long line",
               "line longer than " + std::to_string(kLinePiece) + " bytes: from byte " +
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
    check_words(line, stored);
    // A line meant as a comment or as a section's end, which the loader takes as a phrase, is
    // told that alone.
    const bool meant_otherwise = stored.starts_with('#') || stored.starts_with(kFullWidthAt);
    if (stored.starts_with('#'))
      report(line, "hash", "a line beginning with # is a phrase: comments begin with '");
    if (stored.starts_with(kFullWidthAt))
      report(line, "full-width at", "a full-width \xef\xbc\xa0 does not end a section");  // ＠
    const auto [at, added] = phrases_in_section_.emplace(std::string(stored), line);
    if (!added && !meant_otherwise) {
      // A subject marker listed again weighs it: the writer's way of having は drawn more often.
      if (section_ == index_of(PhraseCategory::SubjectMarker))
        notes_.push_back({line, "the same subject marker as line " + std::to_string(at->second) +
                                    ": listed again, it is drawn more often"});
      else
        report(line, "same phrase", "the same phrase as line " + std::to_string(at->second));
    }
    if (section_ == index_of(PhraseCategory::TransitivePredicate) ||
        section_ == index_of(PhraseCategory::NounPredicate)) {
      predicates_.push_back({line, std::string(stored)});
      if (meant_otherwise) return;
      bool split = false;
      const std::string_view last = stored.substr(last_character(stored, split));
      if (join_rule_for(stored) == 0 && last != kI && last != kDa)
        report(line, "no continuative form",
               "no continuative form fits the ending of " + utf8(stored) + ": joined, it reads " +
                   utf8(joined(stored, settings_.tt)));
    }
  }

  void directive(int line, std::string_view text) override {
    const Refusal refusal = apply_directive_or_refuse(settings_, text);
    if (refusal != Refusal::none) {
      report(line, "refused " + std::to_string(static_cast<int>(refusal)),
             "setting ignored: " + reason(refusal, text));
      return;
    }
    const std::string key = directive_key(text);
    const auto [at, added] = set_at_.emplace(key, line);
    if (!added)
      report(line, "set again " + key,
             upper(key) + " set again (first at line " + std::to_string(at->second) +
                 "): this line counts");
  }

  void section_end(int line) override {
    if (section_ + 1 == kCategoryCount) last_section_end_ = line;
    if (section_phrases_ == 0)
      report(line, "empty section " + std::to_string(section_),
             "section " + std::to_string(section_ + 1) + " (" +
                 std::string(kSectionNames[section_]) + ") holds no phrase");
    ++section_;
    section_phrases_ = 0;
    phrases_in_section_.clear();
  }

  void encoding(const EncodingFound& found) override {
    if (found.could_be_utf8)
      report(found.line, "could be UTF-8",
             "read as Shift-JIS, yet the file is valid UTF-8 too: if it was saved as UTF-8, say so "
             "(use --dictionary-encoding=utf-8)");
  }

  void fault(const ConversionFault& fault) override {
    if (fault.line == last_fault_line_) return;  // the first bad character of a line tells it
    last_fault_line_ = fault.line;
    report(fault.line, "fault " + std::to_string(static_cast<int>(fault.code)), fault.message());
  }

  void changed(int line, char32_t character, std::string_view bytes) override {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
    // Each character once a line; they come in the order of the lines.
    if (line != changed_line_) changed_.clear();
    changed_line_ = line;
    if (std::find(changed_.begin(), changed_.end(), character) != changed_.end()) return;
    changed_.push_back(character);
    report(line, name,
           bytes.empty()
               ? std::string(name) + " is dropped"
               : std::string(name) + " is read as " + hex_bytes(bytes) + " '" + utf8(bytes) + "'");
  }

  /// The load ended with \a error.
  void ended(const Error& error) { error_ = error; }

  /// What the file's bytes show once the load is over: the file read to its end.
  void finish() {
    loading_ = false;
    const int end = last_section_end_;
    // A file may go on for millions of lines after its end: past the few kept, they are only
    // counted.
    std::size_t after_end = 0;
    // Past the dictionary the file is read as far as the head may reach before it, so that a
    // file that never ends (a device, a pipe) ends the check too.
    const bool read_to_end = raw_.read_rest(end, kHeadLimit, [this, end, &after_end](int line) {
      if (end != 0 && ++after_end <= kShownOfAKind + 1)
        report(line, "after the end",
               "this line comes after the seventh section and is never read");
    });
    if (!read_to_end)
      report(end, "not read on",
             "the file goes on for more than 64 MiB after the seventh section: the rest is not "
             "checked");
    if (after_end > kShownOfAKind + 1) reported_["after the end"] = after_end;
    if (end == 0 && raw_.cut_at() != 0)
      report(raw_.cut_at(), "0x1A", "0x1A ends the file here: the lines after it are never read");
    else if (unended_line_ != 0)
      report(unended_line_, "no line feed",
             "the file ends in this line without a line feed: its last byte is dropped");
    if (error_) {
      // A file that ends too soon is reported at its last line.
      const int line = error_->line() > 0 ? error_->line() : std::max(last_line_, 1);
      report(line, "ended", error_->message());
    }
  }

  DictionaryCheck result() {
    std::stable_sort(problems_.begin(), problems_.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    DictionaryCheck check;
    // A few of each kind, then how many more.
    std::map<std::string, std::size_t> given;
    for (Problem& p : problems_) {
      const std::size_t all = reported_[p.kind];
      const std::size_t n = ++given[p.kind];
      if (all <= kShownOfAKind + 1 || n <= kShownOfAKind)
        check.problems.push_back({p.line, std::move(p.message)});
      if (all > kShownOfAKind + 1 && n == kShownOfAKind)
        check.problems.push_back({p.line, more_lines_like_it(all - n)});
    }
    // The comma mark is the one the whole file sets.
    for (const auto& [line, text] : predicates_)
      check.predicates.push_back(
          {line, utf8(text) + " \xe2\x86\x92 " + utf8(joined(text, settings_.tt))});
    check.notes = std::move(notes_);
    return check;
  }

 private:
  struct Problem {
    int line;
    std::string kind;  // reports of one kind are counted past a few
    std::string message;
  };

  // Reports of one kind come in the order of the lines: past the few that are shown, they are
  // only counted. A line that CR bytes join to the next is told that alone (and how the load
  // ended, which is told after it): what else it shows would change once its lines are apart.
  void report(int line, std::string kind, std::string message) {
    if (loading_ && kind != "CR" && raw_.joined(line)) return;
    if (++reported_[kind] <= kShownOfAKind + 1)
      problems_.push_back({line, std::move(kind), std::move(message)});
  }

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
          report(line, "NUL",
                 "a NUL byte after byte " + std::to_string(at) + " ends the line's text");
        return;
      }
      if (is_control(b) && !control_told) {
        control_told = true;
        report(line, "control byte",
               "control byte " + hex_bytes(text.substr(at, 1)) + " in the line");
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
        report(line, "no character", problem);
      }
      at += c.size;
    }
  }

  // Each listed word is reported a few times, then counted, like any other kind of report.
  void check_words(int line, std::string_view stored) {
    for (const ListedWord* w : words_in(stored, words_)) {
      std::string message = w->word + " is on the list of words to keep out of filler";
      if (!w->category.empty()) message += " (" + w->category + ")";
      report(line, "listed word " + w->word, std::move(message));
    }
  }

  void check_cut(int line, std::string_view stored) {
    std::string_view written = std::string_view(piece_).substr(0, piece_.find('\0'));
    if (!written.empty() && written.back() == '\n') written.remove_suffix(1);
    if (stored.size() >= written.size()) return;
    if (piece_.back() != '\n' && piece_.size() < kLinePiece && written.size() <= kLineCut) {
      // Told at the end, unless a 0x1A byte ends the file there, or CR bytes join the line.
      if (!raw_.joined(line)) unended_line_ = line;
      return;
    }
    bool split = false;
    last_character(stored, split);
    report(line, "cut",
           "phrase longer than " + std::to_string(kLineCut - 1) +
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
  int changed_line_ = 0;
  std::vector<char32_t> changed_;  // the characters of that line read as others
  int last_section_end_ = 0;       // the line of the seventh section's end
  std::optional<Error> error_;     // what the load ended with
  bool loading_ = true;
  int unended_line_ = 0;  // the last line, when it has no line feed
  const ListedWords& words_;
  std::vector<CheckLine> notes_;
  RawLines& raw_;
  std::vector<Problem> problems_;
  std::map<std::string, std::size_t> reported_;  // of each kind
};

}  // namespace

DictionaryCheck check_dictionary(ByteSource& source, DictionaryEncoding encoding,
                                 const ListedWords& words) {
  RawLines raw(source);
  Checker checker(raw, words);
  try {
    load_dictionary(
        raw, [](const DirectiveWarning&) {}, encoding, &checker);
  } catch (const Error& error) {
    // What keeps the file from being read as a dictionary at all is no finding of a line.
    if (error.code() == Error::Code::cannot_read || error.code() == Error::Code::too_large ||
        error.code() == Error::Code::unsupported_encoding)
      throw;
    checker.ended(error);
  }
  checker.finish();
  return checker.result();
}

}  // namespace mojak::core
