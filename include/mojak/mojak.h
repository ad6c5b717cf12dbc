// mojak: random Japanese sentences that look grammatical, composed from a phrase dictionary.
// This is the library's whole public face: a dictionary, a composer, a few verbs, one error type.
#pragma once

// The header is C++17; under an older standard the error below is the only one it gives.
#if __cplusplus < 201703L
#error "mojak.h needs C++17 or later: compile with -std=c++17 (or a later standard)"
#else

#include <mojak/export.h>
#include <mojak/version.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mojak {

namespace detail {
struct DictionaryData;
struct ComposerState;
struct ParagraphsState;
struct DictionaryAccess;
}  // namespace detail

/// The library's version, as the programs print it ("1.60").
MOJAK_EXPORT std::string_view version();

/// The name of the dictionary read when none is given, without its extension.
inline constexpr std::string_view kDefaultDictionaryName = "mojak";
/// The extension of a dictionary file, which a name without a dot gets.
inline constexpr std::string_view kDictionaryExtension = ".mj1";
/// What stands between two paragraphs of a whole text: an empty line (in the text's encoding).
inline constexpr std::string_view kParagraphSeparator = "\n\n";
/// The width of a line that wrap() breaks at when it is given none, in full-width characters.
inline constexpr int kDefaultWrapWidth = 40;

/// The seed that the clock gives at \a seconds since 1970: their low 16 bits, as the console
/// program takes its seed at start-up.
constexpr std::uint32_t seed_from_time(std::int64_t seconds) {
  return static_cast<std::uint32_t>(seconds & 0xffff);
}
/// The seed that the clock gives now; every face that is given no seed takes this one.
MOJAK_EXPORT std::uint32_t clock_seed();

/// How text is handed back. A dictionary is Shift-JIS (code page 932); UTF-8 and UTF-16 are
/// converted from it, each byte sequence that forms no character becoming U+FFFD. utf16 gives
/// two bytes for each UTF-16 code unit, the low one first (UTF-16LE, as JavaScript strings hold
/// text), with no byte-order mark; each Shift-JIS character is one code unit. A text in UTF-16
/// is for handing over only: wrap() refuses it.
enum class Encoding { utf8, shift_jis, utf16 };

/// How a dictionary file is read. automatic: as UTF-8 when it begins with the byte-order mark
/// EF BB BF; refused (Error unsupported_encoding) when it begins with a UTF-16 mark, FF FE or
/// FE FF; else by its bytes up to its seventh section end: as UTF-8 when they are valid UTF-8,
/// hold a character of more than one byte and are not valid code page 932, else as Shift-JIS.
/// A file valid as both stays Shift-JIS (half-width kana such as ﾃｽ are bytes that UTF-8 reads
/// too), and check_dictionary() tells of it. A UTF-8 file is converted line by line to Shift-JIS
/// (code page 932) before anything else reads it, its mark skipped, so that every rule of the
/// format holds for the converted text; a character that Shift-JIS cannot hold, or bytes that are
/// not UTF-8, end the load. shift_jis reads every file as it is, a mark included.
enum class DictionaryEncoding { automatic, utf8, shift_jis };

/// The one exception the library throws: memory that runs out is out_of_memory too, with the
/// file being read when one is. what() reads "FILE:LINE: message" (or "FILE: message" when no
/// line is concerned, or the bare message when no file is). An exception that the paragraph
/// callback of compose() throws leaves the call as it is (std::bad_alloc as out_of_memory).
class MOJAK_EXPORT Error : public std::runtime_error {
 public:
  enum class Code {
    cannot_read,           // the file cannot be opened or read
    too_few_sections,      // the dictionary ends before its seventh section is closed
    too_many_phrases,      // the dictionary holds more than 2499 phrases
    out_of_memory,         // memory ran out (the phrases of a file, or a text, do not fit)
    invalid_argument,      // a value given to a call is out of its range
    not_shift_jis,         // a UTF-8 dictionary holds a character that Shift-JIS cannot hold
    invalid_utf8,          // a UTF-8 dictionary holds bytes that form no UTF-8 character
    unsupported_encoding,  // an encoding that the call cannot take or give (a UTF-16 file;
                           // wrapping UTF-16 text)
    empty_text,            // the dictionary composes no characters, so no length can be reached
    too_large,             // the file holds more than the format allows before its seventh
                           // section end
    moved_from,            // the Dictionary or Composer used was moved from
    not_available,         // a part that this build or this machine lacks (MeCab, its
                           // dictionary, the kanji tables, readings a dictionary was not given)
  };
  Error(Code code, const std::string& message, std::string file = {}, int line = 0);
  Code code() const noexcept { return code_; }
  const std::string& file() const noexcept { return file_; }
  /// The line of the file concerned, from 1; 0 when none is.
  int line() const noexcept { return line_; }
  /// The message alone, without the file and line.
  const std::string& message() const noexcept { return message_; }

 private:
  Code code_;
  std::string message_;
  std::string file_;
  int line_;
};

/// What a dictionary's loading went on past. A setting line that could not be applied: its line
/// (from 1), and the line as written in \a text. Or something of the whole dictionary, such as a
/// dictionary whose every sentence is nothing but its marks: line 0, and what it is in \a text.
struct Warning {
  std::string file;
  int line = 0;      // from 1; 0 for the whole dictionary
  std::string text;  // in UTF-8: the line as written, without its line end; or the message
};

/// A dictionary installed with the library, as Dictionary::list_installed() finds it.
struct InstalledDictionary {
  std::string name;         // the file's name without ".mj1", as Dictionary::installed() takes it
  std::string path;         // where the file is
  std::string description;  // its first comment line, in UTF-8 (empty when it has none)
};

/// Something in a dictionary file that a writer should see: where, and what (in UTF-8).
struct Finding {
  std::string file;
  int line = 0;  // from 1
  std::string message;
};

/// What check_dictionary() finds in a dictionary file, each list in the order of the lines.
struct CheckReport {
  /// What keeps the file from loading, or makes it compose other than it reads: too few
  /// section ends, an empty section, too many phrases, a predicate whose ending has no
  /// continuative form, a phrase that is cut, control bytes, bytes that form no character, a
  /// phrase twice in a section (but for a subject marker: see notes), a setting line that is
  /// refused or sets a setting again, a UTF-8 line that cannot be converted (the check goes on
  /// past it), a phrase that holds a word of CheckOptions::avoid.
  std::vector<Finding> problems;
  /// Every predicate with the form it takes in a joined clause: "書く → 書き、".
  std::vector<Finding> predicates;
  /// What is worth knowing but composes as meant: a subject marker listed again in its section,
  /// which is drawn that much more often.
  std::vector<Finding> notes;
};

/// A word to keep out of filler, and the category it is listed under (empty when none).
struct AvoidedWord {
  std::string word;  // in UTF-8
  std::string category;
};

/// The file name of the word list installed beside the dictionaries.
inline constexpr std::string_view kWordListName = "avoid.words";
/// Where the word list installed with the library is: in the first of
/// Dictionary::installed_folders() that holds it (the last of them when none does).
MOJAK_EXPORT std::string installed_word_list_path();
/// The words of a word list: UTF-8 text, one word a line, optionally followed by a tab and its
/// category; lines that begin with # and empty lines are skipped, blanks around a word or a
/// category dropped, and a CR before a line feed too. Throws Error with \a name and the line:
/// invalid_utf8, not_shift_jis for a word that Shift-JIS cannot hold, invalid_argument for a
/// category with no word.
MOJAK_EXPORT std::vector<AvoidedWord> parse_word_list(std::string_view text,
                                                      const std::string& name = "<bytes>");
/// The words of the word list file \a path, as parse_word_list() reads them; Error cannot_read
/// when it cannot be read.
MOJAK_EXPORT std::vector<AvoidedWord> read_word_list(const std::string& path);

/// How check_dictionary() checks.
struct CheckOptions {
  /// An encoding alone stands for options that look for no words.
  CheckOptions(DictionaryEncoding encoding = DictionaryEncoding::automatic) : encoding(encoding) {}
  DictionaryEncoding encoding;
  /// Words that no phrase should hold: each phrase that holds one is a problem. A word is found
  /// where it stands, from the first byte of a character, as it is written.
  std::vector<AvoidedWord> avoid;
  /// What stands for the file in the findings of check_dictionary_bytes() (check_dictionary()
  /// names its path).
  std::string name = "<bytes>";
};

/// Reads the dictionary file \a path as load() does, and reports what in it a writer should see
/// to; throws Error only when the file cannot be read (cannot_read), is too long before its
/// seventh section end (too_large) or is UTF-16 (unsupported_encoding).
MOJAK_EXPORT CheckReport check_dictionary(const std::string& path,
                                          const CheckOptions& options = {});
/// Checks the bytes of a dictionary file as check_dictionary() checks a file; options.name
/// stands for the file in the findings.
MOJAK_EXPORT CheckReport check_dictionary_bytes(std::string_view bytes,
                                                const CheckOptions& options = {});

/// How Dictionary::parse() reads the bytes of a file.
struct ParseOptions {
  /// What stands for the file in warnings and errors.
  std::string name = "<bytes>";
  DictionaryEncoding encoding = DictionaryEncoding::automatic;
};

/// How the reading of a word's kanji (ruby) is written into a text.
enum class RubyForm {
  none,  // no ruby: the text as compose() writes it
  html,  // <ruby>漢字<rp>（</rp><rt>かんじ</rt><rp>）</rp></ruby>; the text's own & < > escaped
  aozora,  // ｜漢字《かんじ》 (the notation of Japanese e-text archives)
  paren,   // 漢字（かんじ）
};
/// The forms by name, as every face takes them: "html", "aozora", "paren" and "none"; Error
/// invalid_argument for any other name.
MOJAK_EXPORT RubyForm ruby_form(std::string_view name);
/// The name of \a form, as ruby_form() takes it.
MOJAK_EXPORT std::string_view ruby_form_name(RubyForm form);

/// Which words get ruby.
struct RubyLevel {
  enum class Kind { all, joyo, grade };
  /// all: every word with a kanji; joyo: words with a kanji outside the 常用漢字 list; grade:
  /// words with a kanji not taught by school grade \a grade.
  Kind kind = Kind::all;
  int grade = 0;  // 1..6, for Kind::grade
  /// "all", "joyo", "grade:N" (N 1..6); Error invalid_argument otherwise.
  MOJAK_EXPORT static RubyLevel parse(std::string_view text);
};

/// How composing writes ruby.
struct RubyOptions {
  RubyForm form = RubyForm::none;
  RubyLevel level;
};

/// One word of a phrase as the analyser split it, and its reading.
struct Word {
  std::string surface;  // UTF-8
  std::string reading;  // in hiragana; empty when the word has no kanji (no ruby)
};

namespace detail {
struct ReadingsData;
}

/// The readings of a dictionary's phrases: for each text that composing writes (a phrase of a
/// section, or a predicate's joined form WITH its comma mark, exactly as composed), its words,
/// whose surfaces joined are the text. Copies share their data until one of them is added to.
class MOJAK_EXPORT Readings {
 public:
  Readings();
  ~Readings();
  Readings(const Readings&);
  Readings(Readings&&) noexcept;
  Readings& operator=(const Readings&);
  Readings& operator=(Readings&&) noexcept;

  /// Adds the words of a text of section \a section (0..6, as the dictionary's sections);
  /// \a joined: of a predicate's joined form. The text is the words' surfaces joined; words
  /// given again for a text replace those it had. Error invalid_argument for a section out of
  /// range, a word with an empty surface, or a surface or reading holding a tab, a line end,
  /// 《 or 》 (which the table form cannot write).
  void add(int section, bool joined, std::vector<Word> words);
  /// The words of the text \a text (UTF-8), or null when none were added.
  const std::vector<Word>* find(int section, bool joined, std::string_view text) const;
  /// The texts that have words.
  std::size_t size() const;
  /// Reads the table form: UTF-8, one text a line: KEY \t WORD \t WORD ...; KEY is the section
  /// digit, followed by "+" for a joined form; a WORD is its surface, or surface《reading》 when
  /// it has a reading. Lines beginning with # and empty lines are skipped; a CR before the line
  /// feed is dropped. Error invalid_argument with \a name and the line on a malformed line (a
  /// text listed twice among them).
  static Readings parse(std::string_view table, const std::string& name = "<readings>");
  /// The table form, its lines sorted by key then text: the same readings give the same bytes.
  std::string table() const;

 private:
  std::shared_ptr<detail::ReadingsData> data_;
};

/// A loaded dictionary. It never changes once loaded; copies share it, and several composers
/// may use one dictionary side by side. A dictionary moved from holds nothing: every member
/// used on it, and a Composer or compose() given it, throws Error moved_from; it may still be
/// destroyed, copied, or assigned a dictionary.
class MOJAK_EXPORT Dictionary {
 public:
  /// Reads the dictionary file \a path.
  static Dictionary load(const std::string& path,
                         DictionaryEncoding encoding = DictionaryEncoding::automatic);
  /// Reads a dictionary from the bytes of a file, as \a options say.
  static Dictionary parse(std::string_view bytes, const ParseOptions& options = {});
  /// The dictionary installed with the library under \a name (".mj1" is added).
  static Dictionary installed(std::string_view name = "mojak");
  /// Where the dictionary installed under \a name is (".mj1" is added).
  static std::string installed_path(std::string_view name = "mojak");
  /// The file that a name given for a dictionary stands for, as mojak-text -i takes it:
  /// ".mj1" is added when the name's last part has no dot; a name without a slash that is
  /// nothing in the current folder is looked for in installed_folder(), and is taken as it is
  /// when it is not there either, so that loading it names what was given. Something by that
  /// name that cannot be looked at counts as present, so that loading it tells why. An empty
  /// name stands for installed_path().
  static std::string find(std::string_view name);
  /// The folder of the installed dictionaries: the one that holds installed_path().
  static std::string installed_folder();
  /// The ".mj1" files of installed_folder(), sorted by name. A file's description is the text
  /// after the quote mark of its first comment line, when that line comes before its first
  /// phrase or section end, without the spaces around it. Throws Error (cannot_read) when the
  /// folder cannot be read.
  static std::vector<InstalledDictionary> list_installed();
  /// Where the installed dictionaries are looked for, in order: as an install lays them out
  /// from the file that holds the library's code (the shared library, or the program or Python
  /// module it is linked into); the folder "dictionaries" beside that file (a Python wheel's);
  /// in a build tree, the dictionaries it built; last, the folder fixed at build time.
  /// installed_path() is in the first that holds the file, installed_folder() the first that
  /// exists; both fall back to the last.
  static std::vector<std::string> installed_folders();

  /// The name of the file it was read from, as given.
  const std::string& name() const;
  const std::vector<Warning>& warnings() const;
  /// Phrases in all seven sections.
  int phrase_count() const;
  /// Sentences in a paragraph, as the dictionary sets it.
  int sentences_per_paragraph() const;
  /// The full-stop mark that ends every sentence, and the comma mark of a joined predicate.
  std::string full_stop(Encoding encoding = Encoding::utf8) const;
  std::string comma(Encoding encoding = Encoding::utf8) const;

  /// This dictionary with \a readings for ruby (the phrases are shared; the readings replace
  /// any it had).
  Dictionary with_readings(Readings readings) const;
  /// The readings it was given, or null.
  const Readings* readings() const;

 private:
  friend struct detail::DictionaryAccess;  // the library's own code reads the data
  explicit Dictionary(std::shared_ptr<const detail::DictionaryData> data)
      : data_(std::move(data)) {}
  std::shared_ptr<const detail::DictionaryData> data_;
  std::shared_ptr<const Readings> readings_;
};

/// A stream of sentences from one dictionary and one seed. It holds all the state of a text:
/// the random generator, what keeps recently used phrases out, and what the filters remember.
/// The seed S gives the text that the console program writes into its file when the low 16 bits
/// of the clock are S (S below 65536); a larger S sets the generator's whole 32-bit state.
/// A composer moved from holds nothing: every member used on it throws Error moved_from; it may
/// still be destroyed or assigned a composer.
class MOJAK_EXPORT Composer {
 public:
  Composer(Dictionary dictionary, std::uint32_t seed);
  ~Composer();
  Composer(Composer&&) noexcept;
  Composer& operator=(Composer&&) noexcept;

  /// The next sentence, ending with the full-stop mark.
  std::string sentence(Encoding encoding = Encoding::utf8);
  /// The next paragraph: as many sentences as the dictionary puts in one, one after another.
  std::string paragraph(Encoding encoding = Encoding::utf8);
  const Dictionary& dictionary() const;

 private:
  std::unique_ptr<detail::ComposerState> state_;
};

/// How long a text is: a number of paragraphs, of sentences, or of characters.
class MOJAK_EXPORT Length {
 public:
  enum class Unit { paragraphs, sentences, chars };
  /// \a count paragraphs, each as long as the dictionary makes one.
  static Length paragraphs(std::uint64_t count) { return Length(Unit::paragraphs, count); }
  /// \a count sentences in all, in paragraphs as long as the dictionary makes them; the last
  /// paragraph may be shorter.
  static Length sentences(std::uint64_t count) { return Length(Unit::sentences, count); }
  /// Exactly \a count characters (line breaks not counted), cut so that the text ends with the
  /// full-stop mark.
  static Length chars(std::uint64_t count) { return Length(Unit::chars, count); }
  Unit unit() const { return unit_; }
  std::uint64_t count() const { return count_; }

 private:
  Length(Unit unit, std::uint64_t count) : unit_(unit), count_(count) {}
  Unit unit_;
  std::uint64_t count_;
};

/// Hands each paragraph of a text of \a length to \a paragraph as soon as it is composed. The
/// count of \a length must be at least 1.
MOJAK_EXPORT void compose(const Dictionary& dictionary, Length length, std::uint32_t seed,
                          Encoding encoding,
                          const std::function<void(std::string_view paragraph)>& paragraph);
/// The whole text: its paragraphs with an empty line between them ("\n\n", in \a encoding), no
/// final line feed.
MOJAK_EXPORT std::string compose(const Dictionary& dictionary, Length length, std::uint32_t seed,
                                 Encoding encoding = Encoding::utf8);

/// Composing with ruby: the same text as without (same seed, length, choices), each word that
/// the level picks written in the form. Lengths (Length::chars) and the cut of the last
/// paragraph count the base characters only; a cut never falls inside a ruby group's markup
/// (a word cut in its base keeps no ruby). Form none gives exactly the text of the calls
/// without RubyOptions. With another form, a dictionary without readings is Error
/// not_available, and so are the joyo and grade levels when kanji_levels_built() is false. A
/// text that the readings lack is written without ruby.
MOJAK_EXPORT void compose(const Dictionary& dictionary, Length length, std::uint32_t seed,
                          Encoding encoding, const RubyOptions& ruby,
                          const std::function<void(std::string_view paragraph)>& paragraph);
MOJAK_EXPORT std::string compose(const Dictionary& dictionary, Length length, std::uint32_t seed,
                                 Encoding encoding, const RubyOptions& ruby);

/// The paragraphs of the text that compose() makes of the same choices, one at a time as they
/// are asked for, so that a text of any length needs the memory of one paragraph. The count of
/// \a length must be at least 1. A Paragraphs moved from throws Error moved_from when used.
class MOJAK_EXPORT Paragraphs {
 public:
  Paragraphs(Dictionary dictionary, Length length, std::uint32_t seed,
             Encoding encoding = Encoding::utf8);
  /// The same text with ruby: each word that \a ruby's level picks written in its form (see
  /// compose() with RubyOptions).
  Paragraphs(Dictionary dictionary, Length length, std::uint32_t seed, Encoding encoding,
             const RubyOptions& ruby);
  ~Paragraphs();
  Paragraphs(Paragraphs&&) noexcept;
  Paragraphs& operator=(Paragraphs&&) noexcept;

  /// True once the last paragraph has been handed out.
  bool done() const;
  /// The next paragraph, valid until the next call; empty once done().
  std::string_view next();

 private:
  std::unique_ptr<detail::ParagraphsState> state_;
};

/// How wrap() breaks a paragraph into lines.
struct WrapOptions {
  /// The longest line, in full-width characters (a character that is one byte in Shift-JIS
  /// counts half); at least 1.
  int width = kDefaultWrapWidth;
  /// An ideographic space first, as a paragraph's indent.
  bool indent = false;
  /// The encoding of the paragraph and of the lines: UTF-8 or Shift-JIS.
  Encoding encoding = Encoding::utf8;
  /// Whether 、。，． may hang one place past the width; if not, each takes the character before
  /// it to the next line, and no line is wider than the width.
  bool hang = true;
  /// The ruby form that the paragraph is written in: widths count the base text only, and no
  /// line breaks inside a ruby group.
  RubyForm ruby = RubyForm::none;
};

/// The lines of \a paragraph wrapped at \a options.width by the Japanese rules for line breaks:
/// 、。，． may hang past the width, a character that may not begin a line takes the one before it
/// along, an opening bracket never ends a line, a Latin run ("Wi-Fi", "3.14") is never broken;
/// where no break keeps the rules, the width wins.
/// The lines joined give back the paragraph (with the indent in front); an empty paragraph gives
/// no lines, or the indent alone. A width below 1 is Error invalid_argument, UTF-16 Error
/// unsupported_encoding.
MOJAK_EXPORT std::vector<std::string> wrap(std::string_view paragraph, const WrapOptions& options);

/// The size of a manuscript sheet and the encoding of the text laid out on it.
struct ManuscriptOptions {
  /// Squares in a line (a column of the sheet as it is written, top to bottom); at least 2.
  int columns = 20;
  /// Lines in a sheet; at least 1. 20 x 20 is the common sheet of 400 squares, 20 x 10 the other.
  int rows = 20;
  /// The encoding of the text and of what is handed back: UTF-8 or Shift-JIS.
  Encoding encoding = Encoding::utf8;
  /// Whether manuscript() fills each line's squares; without them it gives the lines' text
  /// alone, which is all that a face writing plain text needs, and several times faster.
  bool squares = true;
  /// The ruby form that the text is written in: its base text is laid out, and each square
  /// where a ruby group's base begins carries its reading.
  RubyForm ruby = RubyForm::none;
};

/// One square of a manuscript line: the character it holds, and the marks set in its upper
/// right as vertical writing places them. A paragraph's first square holds the ideographic
/// space U+3000 of its indent; a mark (、。，． or a closing bracket) standing in a square of
/// its own has an empty \a body; the last square of a line may hold a character and the mark
/// hung after it; 。」 share one square.
struct ManuscriptSquare {
  std::string body;   // one full-width character, one or two half-width ones, or none
  std::string marks;  // the marks of the square, in the order of the text
  /// The body is half-width characters, which vertical writing sets across the line.
  bool half_width = false;
  /// The reading of the ruby group whose base begins in this square, and the squares that its
  /// base covers (on this line); empty and 0 elsewhere.
  std::string ruby{};
  int ruby_squares = 0;
};

/// One line of a manuscript sheet.
struct ManuscriptLine {
  /// The line as text: its squares' characters in order, the indent as U+3000.
  std::string text;
  std::vector<ManuscriptSquare> squares;
};

/// How long a text is on manuscript sheets.
struct SheetCount {
  std::uint64_t characters = 0;    // the text's characters, without indents and line ends
  std::uint64_t lines = 0;         // the manuscript lines it takes
  std::uint64_t sheets = 0;        // lines / rows, rounded up
  std::uint64_t squares_left = 0;  // the squares after its last character on its last sheet
  std::uint64_t kanji = 0;         // the text's kanji characters (々 among them)
};

/// The manuscript lines of \a text, one paragraph a line (empty lines separate nothing, and a
/// paragraph's own leading U+3000 is taken as its indent), by the rules of manuscript paper: a
/// paragraph begins a line with one empty square; one character a square, two half-width ones
/// to a square; a comma, full stop or closing bracket that would begin a line goes into the
/// last square of the line before; 。」 share one square; small kana and the long-vowel mark
/// take a square of their own and may begin a line. Options out of range are Error
/// invalid_argument, UTF-16 Error unsupported_encoding.
MOJAK_EXPORT std::vector<ManuscriptLine> manuscript(std::string_view text,
                                                    const ManuscriptOptions& options = {});
/// What manuscript() would lay \a text out in, counted without building the lines.
MOJAK_EXPORT SheetCount count_sheets(std::string_view text, const ManuscriptOptions& options = {});
/// The encoding that a text of unknown origin is read in, found as a dictionary file's is: UTF-8
/// when it begins with the byte-order mark, or when it is valid UTF-8, holds a character of more
/// than one byte and is not valid code page 932; else Shift-JIS. ASCII alone, which reads the
/// same either way, is UTF-8; a text that begins with a UTF-16 mark is Error
/// unsupported_encoding.
MOJAK_EXPORT Encoding text_encoding(std::string_view bytes);
/// Hands each paragraph, as compose() does, of the text that takes exactly \a lines
/// manuscript lines (at least 1) of \a options: the longest text of Length::chars() that takes
/// no more lines than that, so that it runs to the last line and ends with the full-stop mark
/// as Length::chars() ends it.
MOJAK_EXPORT void compose_lines(const Dictionary& dictionary, std::uint64_t lines,
                                std::uint32_t seed, const ManuscriptOptions& options,
                                const std::function<void(std::string_view paragraph)>& paragraph);
/// The number of characters at which compose() gives the text of compose_lines().
MOJAK_EXPORT std::uint64_t characters_for_lines(const Dictionary& dictionary, std::uint64_t lines,
                                                std::uint32_t seed,
                                                const ManuscriptOptions& options);

/// The kanji characters of \a text (々 among them; the markup of ruby form \a ruby and the
/// readings it carries not counted). Their share of the text is this over count_sheets()'
/// characters.
MOJAK_EXPORT std::uint64_t kanji_count(std::string_view text, Encoding encoding = Encoding::utf8,
                                       RubyForm ruby = RubyForm::none);

/// Whether this build holds the kanji tables (made at build time from the kanji data of the
/// build machine); without them the joyo and grade levels are Error not_available.
MOJAK_EXPORT bool kanji_levels_built();
/// The school grade (1..6) that teaches \a code_point, 0 when none does.
MOJAK_EXPORT int kanji_grade(char32_t code_point);
/// Whether \a code_point is one of the 常用漢字 (叱 填 剥 頬, the forms that code page 932 has,
/// standing for 𠮟 塡 剝 頰).
MOJAK_EXPORT bool joyo_kanji(char32_t code_point);

}  // namespace mojak

#endif  // C++17
