// The C interface (mojak/mojak_c.h) over the public C++ API: each call catches whatever the
// library throws and hands it back as a code and an error handle.
#include <mojak/mojak.h>

#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "mojak/mojak_c.h"

// Lets C code hold the library's C++ objects through pointers to structs that wrap them. A call
// with an error place first tests its arguments and turns bad ones away through invalid(); the
// library work then runs as a lambda inside guarded(), and caught() sorts whatever it throws.
// Results reach the caller's place only once that work has succeeded, and a handle lives until its
// _free call. Accessors also take a NULL handle and answer with a neutral value such as 0 or "",
// so C callers need not test before asking.
struct mojak_error {
  mojak_code code;
  std::string file;
  // 0 when the error belongs to no line, as in the shared out_of_memory error and in those made
  // from exceptions other than mojak::Error.
  int line;
  std::string message;
  // What the exception's what() says, where message holds only mojak::Error::message(). For other
  // exceptions the two are the same string.
  std::string text;
};
struct mojak_dictionary {
  mojak::Dictionary dictionary;
};
struct mojak_composer {
  mojak::Composer composer;
};
// A place for text that can be filled again and again: the composing calls assign to bytes and so
// replace what was there. A pointer from mojak_text_data() goes stale at the next fill.
struct mojak_text {
  std::string bytes;
};
// Carries the progress of the composing, so mojak_paragraphs_next() takes it without const while
// mojak_paragraphs_done() only looks.
struct mojak_paragraphs {
  mojak::Paragraphs paragraphs;
};
// Keeps the wrapped lines as strings of its own, so that mojak_lines_line() can lend pointers into
// them until mojak_lines_free().
struct mojak_lines {
  std::vector<std::string> lines;
};
struct mojak_check {
  mojak::CheckReport report;
};
struct mojak_manuscript {
  std::vector<mojak::ManuscriptLine> lines;
};
struct mojak_readings {
  mojak::Readings readings;
};

namespace {

using Code = mojak::Error::Code;
// The C codes sit one above the C++ ones: an enumerator of value 0 becomes 1, and one of value 3
// becomes 4. The cast checks nothing, so the static_asserts below hold the two lists together.
constexpr mojak_code code_of(Code code) {
  return static_cast<mojak_code>(static_cast<int>(code) + 1);
}
// Reordering or inserting a code on one side only stops the build here instead of handing C
// callers the wrong code. A new code wants a line in this list and a case in mojak_code_name().
static_assert(code_of(Code::cannot_read) == MOJAK_CANNOT_READ);
static_assert(code_of(Code::too_few_sections) == MOJAK_TOO_FEW_SECTIONS);
static_assert(code_of(Code::too_many_phrases) == MOJAK_TOO_MANY_PHRASES);
static_assert(code_of(Code::out_of_memory) == MOJAK_OUT_OF_MEMORY);
static_assert(code_of(Code::invalid_argument) == MOJAK_INVALID_ARGUMENT);
static_assert(code_of(Code::not_shift_jis) == MOJAK_NOT_SHIFT_JIS);
static_assert(code_of(Code::invalid_utf8) == MOJAK_INVALID_UTF8);
static_assert(code_of(Code::unsupported_encoding) == MOJAK_UNSUPPORTED_ENCODING);
static_assert(code_of(Code::empty_text) == MOJAK_EMPTY_TEXT);
static_assert(code_of(Code::too_large) == MOJAK_TOO_LARGE);
static_assert(code_of(Code::moved_from) == MOJAK_MOVED_FROM);
static_assert(code_of(Code::not_available) == MOJAK_NOT_AVAILABLE);

// Ruby forms are cast straight across in both directions, by ruby_of() and the other ruby calls
// and back again by mojak_ruby_form(), so the numbers have to agree.
static_assert(static_cast<int>(mojak::RubyForm::none) == MOJAK_RUBY_NONE);
static_assert(static_cast<int>(mojak::RubyForm::html) == MOJAK_RUBY_HTML);
static_assert(static_cast<int>(mojak::RubyForm::aozora) == MOJAK_RUBY_AOZORA);
static_assert(static_cast<int>(mojak::RubyForm::paren) == MOJAK_RUBY_PAREN);

using Unit = mojak::Length::Unit;
static_assert(static_cast<int>(Unit::paragraphs) == MOJAK_PARAGRAPHS);
static_assert(static_cast<int>(Unit::sentences) == MOJAK_SENTENCES);
static_assert(static_cast<int>(Unit::chars) == MOJAK_CHARS);
// Encodings cross by static_cast with no table in between; if the numbers drifted apart, text
// would come back in another encoding than the one asked for, with no error.
static_assert(static_cast<int>(mojak::Encoding::utf8) == MOJAK_UTF8);
static_assert(static_cast<int>(mojak::Encoding::shift_jis) == MOJAK_SHIFT_JIS);
static_assert(static_cast<int>(mojak::Encoding::utf16) == MOJAK_UTF16);
// dictionary_encoding() depends on these three in the same way.
static_assert(static_cast<int>(mojak::DictionaryEncoding::automatic) == MOJAK_DICTIONARY_AUTOMATIC);
static_assert(static_cast<int>(mojak::DictionaryEncoding::utf8) == MOJAK_DICTIONARY_UTF8);
static_assert(static_cast<int>(mojak::DictionaryEncoding::shift_jis) == MOJAK_DICTIONARY_SHIFT_JIS);

// Handed out when memory runs out before an error of its own can be made; never freed. Its
// strings are short enough to need no allocation.
mojak_error out_of_memory{MOJAK_OUT_OF_MEMORY, "", 0, "out of memory", "out of memory"};

// The exception being handled, as a code, stored in *error when a place is given.
mojak_code caught(mojak_error** error) {
  // Stands for a std::exception that has no handler of its own below; the more specific handlers
  // replace it.
  mojak_code code = MOJAK_INVALID_ARGUMENT;
  try {
    // Two levels are needed because making a mojak_error allocates and copies strings, which can
    // itself run out of memory. What a handler throws is not seen by the handlers beside it, only
    // by the outer try.
    try {
      // Throws the exception in flight again so that its type can be sorted out in one place.
      // There has to be one: called outside a catch block, this would end the program.
      throw;
    } catch (const mojak::Error& e) {
      code = code_of(e.code());
      // Without a place to put it no handle is made, and the returned code is all that the caller
      // learns.
      if (error) *error = new mojak_error{code, e.file(), e.line(), e.message(), e.what()};
    } catch (const std::bad_alloc&) {
      // bad_alloc is itself a std::exception, so this handler has to stand before the general one.
      // Nothing is allocated here; the static error is lent out instead.
      code = MOJAK_OUT_OF_MEMORY;
      if (error) *error = &out_of_memory;
    } catch (const std::exception& e) {
      // Nothing but mojak::Error and bad_alloc is thrown by the library's own rules; anything
      // else is told as an argument that the library could not take.
      if (error) *error = new mojak_error{code, "", 0, e.what(), e.what()};
    }
  } catch (const std::bad_alloc&) {  // while the error itself was made
    // Overrides a code that was already set, so that code and handle agree: a cannot_read whose
    // handle could not be allocated is told as MOJAK_OUT_OF_MEMORY.
    code = MOJAK_OUT_OF_MEMORY;
    if (error) *error = &out_of_memory;
  }
  return code;
}

// Throws and catches on the spot, so that a refused argument gets its handle, text included, in
// the same way as an error from the library. The exception is built inside the try as well, so
// running out of memory there still ends as a code.
mojak_code invalid(mojak_error** error, const char* message) {
  try {
    throw mojak::Error(Code::invalid_argument, message);
  } catch (...) {
    return caught(error);
  }
}

// Runs \a call, which may throw, and tells how it ended.
template <typename Call>
mojak_code guarded(mojak_error** error, Call&& call) {
  // Cleared first, so that the place holds NULL after MOJAK_OK. A handle left there by an earlier
  // call is overwritten, not freed; the caller frees it before using the place again.
  if (error) *error = nullptr;
  try {
    call();
    return MOJAK_OK;
  } catch (...) {
    return caught(error);
  }
}

// To be called only after valid() has passed the value, since the cast takes whatever number it is
// given.
mojak::DictionaryEncoding dictionary_encoding(mojak_dictionary_encoding encoding) {
  return static_cast<mojak::DictionaryEncoding>(encoding);
}
// A C caller can pass any number as an enum, so the value is tested before it is cast. The range
// leans on automatic being the lowest encoding and shift_jis the highest.
bool valid(mojak_dictionary_encoding encoding) {
  return encoding >= MOJAK_DICTIONARY_AUTOMATIC && encoding <= MOJAK_DICTIONARY_SHIFT_JIS;
}
bool valid(mojak_encoding encoding) {
  return encoding == MOJAK_UTF8 || encoding == MOJAK_SHIFT_JIS || encoding == MOJAK_UTF16;
}

// The length of \a count units.
mojak::Length length_of(mojak_unit unit, uint64_t count) {
  // A unit that is neither of the first two is taken for chars, so an unknown one has to be turned
  // away before this. The callers do that with mojak_unit_name(), which gives NULL for it.
  return unit == MOJAK_PARAGRAPHS  ? mojak::Length::paragraphs(count)
         : unit == MOJAK_SENTENCES ? mojak::Length::sentences(count)
                                   : mojak::Length::chars(count);
}

// Finding \a i of \a findings: its line, and its text at *\a text, *\a size bytes.
int finding(const std::vector<mojak::Finding>* findings, size_t i, const char** text,
            size_t* size) {
  const bool found = findings && i < findings->size();
  if (text) *text = found ? (*findings)[i].message.c_str() : "";
  if (size) *size = found ? (*findings)[i].message.size() : 0;
  return found ? (*findings)[i].line : 0;
}

// The options of a manuscript sheet of \a columns x \a rows for text in \a encoding; the library
// refuses a size or an encoding that it cannot lay out.
mojak::ManuscriptOptions sheet_of(int columns, int rows, mojak_encoding encoding) {
  // Starts from the library's defaults, so that what is not set here, such as the ruby form, keeps
  // its default until a caller changes it.
  mojak::ManuscriptOptions options;
  options.columns = columns;
  options.rows = rows;
  options.encoding = static_cast<mojak::Encoding>(encoding);
  return options;
}

// Square \a square of line \a line of \a manuscript, or NULL when it is not there.
const mojak::ManuscriptSquare* square_at(const mojak_manuscript* manuscript, size_t line,
                                         size_t square) {
  // Both indexes are tested before use, because operator[] on a vector tests nothing. The pointer
  // returned goes into the manuscript's own vectors and lasts until mojak_manuscript_free().
  if (!manuscript || line >= manuscript->lines.size()) return nullptr;
  const std::vector<mojak::ManuscriptSquare>& squares = manuscript->lines[line].squares;
  return square < squares.size() ? &squares[square] : nullptr;
}

// \a bytes, or "" when there are none, with their size at *\a size.
const char* sized(const std::string* bytes, size_t* size) {
  // A string that is empty and one that is missing look the same to the caller: "" with size 0.
  if (size) *size = bytes ? bytes->size() : 0;
  return bytes ? bytes->c_str() : "";
}

// Moves the dictionary into a new handle that the caller owns. *out is written only after the
// allocation has succeeded, so a throw leaves it as it was.
mojak_code made(mojak::Dictionary&& dictionary, mojak_dictionary** out) {
  *out = new mojak_dictionary{std::move(dictionary)};
  return MOJAK_OK;
}

}  // namespace

extern "C" {

const char* mojak_version(void) { return mojak::version().data(); }
const char* mojak_default_dictionary_name(void) { return mojak::kDefaultDictionaryName.data(); }
const char* mojak_dictionary_extension(void) { return mojak::kDictionaryExtension.data(); }
const char* mojak_paragraph_separator(void) { return mojak::kParagraphSeparator.data(); }
int mojak_default_wrap_width(void) { return mojak::kDefaultWrapWidth; }
uint32_t mojak_clock_seed(void) { return mojak::clock_seed(); }
uint32_t mojak_seed_from_time(int64_t seconds) { return mojak::seed_from_time(seconds); }

// Takes an int, so that any number can be asked about. The NULL for an unknown one also serves as
// the unit test of the compose and paragraphs calls, so a new unit needs a case here before they
// accept it.
const char* mojak_unit_name(int unit) {
  switch (unit) {
    case MOJAK_PARAGRAPHS:
      return "paragraphs";
    case MOJAK_SENTENCES:
      return "sentences";
    case MOJAK_CHARS:
      return "chars";
    default:
      return nullptr;
  }
}

const char* mojak_encoding_name(int encoding) {
  switch (encoding) {
    case MOJAK_UTF8:
      return "utf-8";
    case MOJAK_SHIFT_JIS:
      return "shift_jis";
    case MOJAK_UTF16:
      return "utf-16le";
    default:
      return nullptr;
  }
}

const char* mojak_dictionary_encoding_name(int encoding) {
  switch (encoding) {
    case MOJAK_DICTIONARY_AUTOMATIC:
      return "automatic";
    case MOJAK_DICTIONARY_UTF8:
      return "utf-8";
    case MOJAK_DICTIONARY_SHIFT_JIS:
      return "shift_jis";
    default:
      return nullptr;
  }
}

// NULL reads as no error, with MOJAK_OK here and "" or 0 from the accessors below, so they can be
// called on the place that guarded() has cleared.
mojak_code mojak_error_code(const mojak_error* error) { return error ? error->code : MOJAK_OK; }
const char* mojak_error_file(const mojak_error* error) { return error ? error->file.c_str() : ""; }
int mojak_error_line(const mojak_error* error) { return error ? error->line : 0; }
const char* mojak_error_message(const mojak_error* error) {
  return error ? error->message.c_str() : "";
}
const char* mojak_error_text(const mojak_error* error) { return error ? error->text.c_str() : ""; }
void mojak_error_free(mojak_error* error) {
  // The shared error was never allocated, so deleting it would be undefined behaviour. NULL does
  // reach delete, which ignores it.
  if (error != &out_of_memory) delete error;
}

// There is no error place here, so a failed allocation shows as NULL; with plain new, a bad_alloc
// would leave a function that C calls.
mojak_text* mojak_text_new(void) { return new (std::nothrow) mojak_text; }
void mojak_text_free(mojak_text* text) { delete text; }
const char* mojak_text_data(const mojak_text* text) { return text ? text->bytes.c_str() : ""; }
// Needed for UTF-16, where an ASCII character has a zero byte in it: strlen on the data would stop
// at the first one.
size_t mojak_text_size(const mojak_text* text) { return text ? text->bytes.size() : 0; }

mojak_code mojak_dictionary_load(const char* path, mojak_dictionary_encoding encoding,
                                 mojak_dictionary** dictionary, mojak_error** error) {
  if (!path || !dictionary || !valid(encoding))
    return invalid(error, "mojak_dictionary_load takes a path, a place and an encoding");
  return guarded(error, [&] {
    made(mojak::Dictionary::load(path, dictionary_encoding(encoding)), dictionary);
  });
}

mojak_code mojak_dictionary_parse(const char* bytes, size_t size, const char* name,
                                  mojak_dictionary_encoding encoding, mojak_dictionary** dictionary,
                                  mojak_error** error) {
  // NULL bytes are taken when size is 0, as an empty buffer may have no address; NULL with a size
  // above 0 is refused. The other calls that take a text and a size keep the same rule.
  if ((!bytes && size > 0) || !dictionary || !valid(encoding))
    return invalid(error, "mojak_dictionary_parse takes bytes, a place and an encoding");
  return guarded(error, [&] {
    // The view is given "" in place of NULL, and the test above has made sure that size is 0 in
    // that case. A missing name becomes "<bytes>".
    made(mojak::Dictionary::parse({bytes ? bytes : "", size},
                                  {name ? name : "<bytes>", dictionary_encoding(encoding)}),
         dictionary);
  });
}

mojak_code mojak_dictionary_installed(const char* name, mojak_dictionary** dictionary,
                                      mojak_error** error) {
  if (!dictionary) return invalid(error, "mojak_dictionary_installed takes a place");
  return guarded(error, [&] {
    // A NULL name asks for the default dictionary, the one that mojak_default_dictionary_name()
    // tells.
    made(mojak::Dictionary::installed(name ? name : mojak::kDefaultDictionaryName), dictionary);
  });
}

void mojak_dictionary_free(mojak_dictionary* dictionary) { delete dictionary; }

int mojak_dictionary_phrase_count(const mojak_dictionary* dictionary) {
  return dictionary ? dictionary->dictionary.phrase_count() : 0;
}
int mojak_dictionary_sentences_per_paragraph(const mojak_dictionary* dictionary) {
  return dictionary ? dictionary->dictionary.sentences_per_paragraph() : 0;
}
size_t mojak_dictionary_warning_count(const mojak_dictionary* dictionary) {
  return dictionary ? dictionary->dictionary.warnings().size() : 0;
}
int mojak_dictionary_warning(const mojak_dictionary* dictionary, size_t i, const char** text,
                             size_t* size) {
  // The count is 0 for a NULL dictionary, so this one test covers the missing handle as well as
  // the index, and the code below may follow the pointer. With 2 warnings, i may be 0 or 1, and 2
  // ends here.
  if (i >= mojak_dictionary_warning_count(dictionary)) {  // no such warning: "", on no line
    if (text) *text = "";
    if (size) *size = 0;
    return 0;
  }
  const mojak::Warning& warning = dictionary->dictionary.warnings()[i];
  if (text) *text = warning.text.data();
  if (size) *size = warning.text.size();
  return warning.line;
}

mojak_code mojak_composer_new(const mojak_dictionary* dictionary, uint32_t seed,
                              mojak_composer** composer, mojak_error** error) {
  if (!dictionary || !composer)
    return invalid(error, "mojak_composer_new takes a dictionary and a place");
  return guarded(error, [&] {
    *composer = new mojak_composer{mojak::Composer(dictionary->dictionary, seed)};
  });
}

void mojak_composer_free(mojak_composer* composer) { delete composer; }

mojak_code mojak_composer_sentence(mojak_composer* composer, mojak_encoding encoding,
                                   mojak_text* text, mojak_error** error) {
  if (!composer || !text || !valid(encoding))
    return invalid(error, "mojak_composer_sentence takes a composer, an encoding and a text");
  return guarded(error, [&] {
    // The sentence is finished before it is assigned, so when composing throws the text keeps the
    // bytes it had.
    text->bytes = composer->composer.sentence(static_cast<mojak::Encoding>(encoding));
  });
}

mojak_code mojak_composer_paragraph(mojak_composer* composer, mojak_encoding encoding,
                                    mojak_text* text, mojak_error** error) {
  if (!composer || !text || !valid(encoding))
    return invalid(error, "mojak_composer_paragraph takes a composer, an encoding and a text");
  return guarded(error, [&] {
    text->bytes = composer->composer.paragraph(static_cast<mojak::Encoding>(encoding));
  });
}

mojak_code mojak_compose(const mojak_dictionary* dictionary, mojak_unit unit, uint64_t count,
                         uint32_t seed, mojak_encoding encoding, mojak_text* text,
                         mojak_error** error) {
  // The count is passed on untested; if the library throws over it, guarded() hands that back as a
  // code.
  if (!dictionary || !text || !valid(encoding) || !mojak_unit_name(unit))
    return invalid(error, "mojak_compose takes a dictionary, a unit, an encoding and a text");
  return guarded(error, [&] {
    text->bytes = mojak::compose(dictionary->dictionary, length_of(unit, count), seed,
                                 static_cast<mojak::Encoding>(encoding));
  });
}

// MOJAK_OK has a name as well, so the result of any call can be printed as it is. A number that is
// no code gives NULL, which the caller has to expect.
const char* mojak_code_name(int code) {
  switch (code) {
    case MOJAK_OK:
      return "ok";
    case MOJAK_CANNOT_READ:
      return "cannot_read";
    case MOJAK_TOO_FEW_SECTIONS:
      return "too_few_sections";
    case MOJAK_TOO_MANY_PHRASES:
      return "too_many_phrases";
    case MOJAK_OUT_OF_MEMORY:
      return "out_of_memory";
    case MOJAK_INVALID_ARGUMENT:
      return "invalid_argument";
    case MOJAK_NOT_SHIFT_JIS:
      return "not_shift_jis";
    case MOJAK_INVALID_UTF8:
      return "invalid_utf8";
    case MOJAK_UNSUPPORTED_ENCODING:
      return "unsupported_encoding";
    case MOJAK_EMPTY_TEXT:
      return "empty_text";
    case MOJAK_TOO_LARGE:
      return "too_large";
    case MOJAK_MOVED_FROM:
      return "moved_from";
    case MOJAK_NOT_AVAILABLE:
      return "not_available";
    default:
      return nullptr;
  }
}

// Takes the same choices as mojak_compose(), but the text comes in pieces from
// mojak_paragraphs_next() instead of in one string. The caller asks for pieces until
// mojak_paragraphs_done() is no longer 0.
mojak_code mojak_paragraphs_new(const mojak_dictionary* dictionary, mojak_unit unit, uint64_t count,
                                uint32_t seed, mojak_encoding encoding,
                                mojak_paragraphs** paragraphs, mojak_error** error) {
  if (!dictionary || !paragraphs || !valid(encoding) || !mojak_unit_name(unit))
    return invalid(error,
                   "mojak_paragraphs_new takes a dictionary, a unit, an encoding and a place");
  return guarded(error, [&] {
    *paragraphs =
        new mojak_paragraphs{mojak::Paragraphs(dictionary->dictionary, length_of(unit, count), seed,
                                               static_cast<mojak::Encoding>(encoding))};
  });
}

void mojak_paragraphs_free(mojak_paragraphs* paragraphs) { delete paragraphs; }

int mojak_paragraphs_done(const mojak_paragraphs* paragraphs) {
  // NULL counts as done, so a loop on this test ends at once when the handle was never made.
  return !paragraphs || paragraphs->paragraphs.done();
}

mojak_code mojak_paragraphs_next(mojak_paragraphs* paragraphs, mojak_text* text,
                                 mojak_error** error) {
  if (!paragraphs || !text)
    return invalid(error, "mojak_paragraphs_next takes paragraphs and a text");
  return guarded(error, [&] { text->bytes = paragraphs->paragraphs.next(); });
}

mojak_code mojak_wrap(const char* paragraph, size_t size, int width, unsigned flags,
                      mojak_encoding encoding, mojak_lines** lines, mojak_error** error) {
  // Bits other than the two known flags are refused, not ignored, so a caller learns at once that
  // a flag has no effect here. The width is left to the library.
  if ((!paragraph && size > 0) || !lines || !valid(encoding) ||
      (flags & ~unsigned{MOJAK_WRAP_INDENT | MOJAK_WRAP_NO_HANG}) != 0)
    return invalid(error, "mojak_wrap takes a paragraph, its flags, an encoding and a place");
  return guarded(error, [&] {
    // Filled by position as width, indent, encoding and hang, so it depends on the order of the
    // members in WrapOptions. The last flag is turned round: flags of 0 mean no indent, but
    // hanging on.
    const mojak::WrapOptions options{width, (flags & MOJAK_WRAP_INDENT) != 0,
                                     static_cast<mojak::Encoding>(encoding),
                                     (flags & MOJAK_WRAP_NO_HANG) == 0};
    *lines = new mojak_lines{mojak::wrap({paragraph ? paragraph : "", size}, options)};
  });
}

void mojak_lines_free(mojak_lines* lines) { delete lines; }

size_t mojak_lines_count(const mojak_lines* lines) { return lines ? lines->lines.size() : 0; }

const char* mojak_lines_line(const mojak_lines* lines, size_t i, size_t* size) {
  // Covers NULL lines too, since their count is 0; lines is followed only when this is true.
  const bool found = i < mojak_lines_count(lines);
  if (size) *size = found ? lines->lines[i].size() : 0;
  return found ? lines->lines[i].c_str() : "";
}

mojak_code mojak_check_dictionary(const char* path, mojak_dictionary_encoding encoding,
                                  mojak_check** check, mojak_error** error) {
  if (!path || !check || !valid(encoding))
    return invalid(error, "mojak_check_dictionary takes a path, an encoding and a place");
  // Problems found in the dictionary are a result, not a failure: the call still returns MOJAK_OK,
  // and the caller reads them from the report. Another code means that no report was handed out.
  return guarded(error, [&] {
    *check = new mojak_check{mojak::check_dictionary(path, dictionary_encoding(encoding))};
  });
}

mojak_code mojak_check_bytes(const char* bytes, size_t size, const char* name,
                             mojak_dictionary_encoding encoding, mojak_check** check,
                             mojak_error** error) {
  if ((!bytes && size > 0) || !check || !valid(encoding))
    return invalid(error, "mojak_check_bytes takes bytes, an encoding and a place");
  return guarded(error, [&] {
    mojak::CheckOptions options(dictionary_encoding(encoding));
    // Without a name the options keep the one that CheckOptions starts with.
    if (name) options.name = name;
    *check = new mojak_check{mojak::check_dictionary_bytes({bytes ? bytes : "", size}, options)};
  });
}

void mojak_check_free(mojak_check* check) { delete check; }

size_t mojak_check_problem_count(const mojak_check* check) {
  return check ? check->report.problems.size() : 0;
}
size_t mojak_check_predicate_count(const mojak_check* check) {
  return check ? check->report.predicates.size() : 0;
}
int mojak_check_problem(const mojak_check* check, size_t i, const char** text, size_t* size) {
  // The address is taken only of a report that is there; for the null list finding() gives the
  // empty answer.
  return finding(check ? &check->report.problems : nullptr, i, text, size);
}
int mojak_check_predicate(const mojak_check* check, size_t i, const char** text, size_t* size) {
  return finding(check ? &check->report.predicates : nullptr, i, text, size);
}
size_t mojak_check_note_count(const mojak_check* check) {
  return check ? check->report.notes.size() : 0;
}
int mojak_check_note(const mojak_check* check, size_t i, const char** text, size_t* size) {
  return finding(check ? &check->report.notes : nullptr, i, text, size);
}

mojak_code mojak_manuscript_new(const char* text, size_t size, int columns, int rows,
                                mojak_encoding encoding, mojak_manuscript** manuscript,
                                mojak_error** error) {
  if ((!text && size > 0) || !manuscript || !valid(encoding))
    return invalid(error, "mojak_manuscript_new takes a text, an encoding and a place");
  return guarded(error, [&] {
    *manuscript = new mojak_manuscript{
        mojak::manuscript({text ? text : "", size}, sheet_of(columns, rows, encoding))};
  });
}

void mojak_manuscript_free(mojak_manuscript* manuscript) { delete manuscript; }

size_t mojak_manuscript_line_count(const mojak_manuscript* manuscript) {
  return manuscript ? manuscript->lines.size() : 0;
}

const char* mojak_manuscript_line(const mojak_manuscript* manuscript, size_t line, size_t* size) {
  // The line count is 0 for a NULL manuscript, so the handle is followed only when the line
  // exists.
  return sized(
      line < mojak_manuscript_line_count(manuscript) ? &manuscript->lines[line].text : nullptr,
      size);
}

size_t mojak_manuscript_square_count(const mojak_manuscript* manuscript, size_t line) {
  return line < mojak_manuscript_line_count(manuscript) ? manuscript->lines[line].squares.size()
                                                        : 0;
}

const char* mojak_manuscript_square_body(const mojak_manuscript* manuscript, size_t line,
                                         size_t square, size_t* size) {
  const mojak::ManuscriptSquare* found = square_at(manuscript, line, square);
  return sized(found ? &found->body : nullptr, size);
}

const char* mojak_manuscript_square_marks(const mojak_manuscript* manuscript, size_t line,
                                          size_t square, size_t* size) {
  const mojak::ManuscriptSquare* found = square_at(manuscript, line, square);
  return sized(found ? &found->marks : nullptr, size);
}

int mojak_manuscript_square_half_width(const mojak_manuscript* manuscript, size_t line,
                                       size_t square) {
  const mojak::ManuscriptSquare* found = square_at(manuscript, line, square);
  // 0 is the answer both for a square that is not half-width and for one that is not there;
  // mojak_manuscript_square_count() tells the two apart.
  return found && found->half_width;
}

mojak_code mojak_count_sheets(const char* text, size_t size, int columns, int rows,
                              mojak_encoding encoding, mojak_sheet_count* count,
                              mojak_error** error) {
  if ((!text && size > 0) || !count || !valid(encoding))
    return invalid(error, "mojak_count_sheets takes a text, an encoding and a place");
  return guarded(error, [&] {
    // Held apart from *count, so that the caller's struct stays untouched when counting throws.
    // The values then go over by position, so their order has to match the members of
    // mojak_sheet_count.
    const mojak::SheetCount counted =
        mojak::count_sheets({text ? text : "", size}, sheet_of(columns, rows, encoding));
    *count = {counted.characters, counted.lines, counted.sheets, counted.squares_left,
              counted.kanji};
  });
}

// Works in two steps: it asks how many characters fill the wanted lines at this many columns, then
// composes that many. Both steps have to get the same dictionary and seed, or the text composed
// would not be the one that was measured. The caller gives no rows, so the sheet takes the default
// number.
mojak_code mojak_compose_lines(const mojak_dictionary* dictionary, uint64_t lines, uint32_t seed,
                               int columns, mojak_encoding encoding, mojak_text* text,
                               mojak_error** error) {
  if (!dictionary || !text || !valid(encoding))
    return invalid(error, "mojak_compose_lines takes a dictionary, an encoding and a text");
  return guarded(error, [&] {
    // Where the text is cut does not depend on the encoding it is handed back in.
    const std::uint64_t characters =
        mojak::characters_for_lines(dictionary->dictionary, lines, seed,
                                    sheet_of(columns, mojak::ManuscriptOptions{}.rows, MOJAK_UTF8));
    text->bytes = mojak::compose(dictionary->dictionary, mojak::Length::chars(characters), seed,
                                 static_cast<mojak::Encoding>(encoding));
  });
}

mojak_code mojak_ruby_form(const char* name, int* form, mojak_error** error) {
  if (!name || !form) return invalid(error, "mojak_ruby_form takes a name and a place");
  // The lookup runs inside the guard, so a name that makes it throw comes back as a code, and
  // *form keeps its old value.
  return guarded(error, [&] { *form = static_cast<int>(mojak::ruby_form(name)); });
}

const char* mojak_ruby_form_name(int form) {
  // Tested before the cast, so that the library is not asked to name a number outside the known
  // forms.
  if (form < MOJAK_RUBY_NONE || form > MOJAK_RUBY_PAREN) return nullptr;
  return mojak::ruby_form_name(static_cast<mojak::RubyForm>(form)).data();
}

mojak_code mojak_ruby_level(const char* level, mojak_error** error) {
  if (!level) return invalid(error, "mojak_ruby_level takes a level");
  // The parsed level is dropped; whether parse throws is the whole answer. A caller can test a
  // level here before giving it to the ruby calls, which parse it again in ruby_of().
  return guarded(error, [&] { mojak::RubyLevel::parse(level); });
}

mojak_code mojak_readings_parse(const char* table, size_t size, const char* name,
                                mojak_readings** readings, mojak_error** error) {
  if ((!table && size > 0) || !readings)
    return invalid(error, "mojak_readings_parse takes a table and a place");
  return guarded(error, [&] {
    // A NULL table gets this far only with size 0, and becomes an empty view.
    std::string_view bytes(table ? table : "", size);
    *readings = new mojak_readings{name ? mojak::Readings::parse(bytes, name)
                                        : mojak::Readings::parse(bytes)};
  });
}

void mojak_readings_free(mojak_readings* readings) { delete readings; }

size_t mojak_readings_size(const mojak_readings* readings) {
  return readings ? readings->readings.size() : 0;
}

mojak_code mojak_dictionary_with_readings(const mojak_dictionary* dictionary,
                                          const mojak_readings* readings, mojak_dictionary** out,
                                          mojak_error** error) {
  if (!dictionary || !readings || !out)
    return invalid(error,
                   "mojak_dictionary_with_readings takes a dictionary, readings and a place");
  // The dictionary passed in is const and stays the caller's. The result is a second handle, with
  // a mojak_dictionary_free() of its own.
  return guarded(error,
                 [&] { made(dictionary->dictionary.with_readings(readings->readings), out); });
}

int mojak_dictionary_has_readings(const mojak_dictionary* dictionary) {
  // The && stops at a NULL dictionary before the handle is followed, and the answer is then 0.
  return dictionary && dictionary->dictionary.readings() != nullptr;
}

}  // extern "C"

namespace {

// Depends on none being the lowest form and paren the highest. A form added after paren needs this
// bound moved, and the one in mojak_ruby_form_name() with it.
bool valid_ruby(int form) { return form >= MOJAK_RUBY_NONE && form <= MOJAK_RUBY_PAREN; }

mojak::RubyOptions ruby_of(int form, const char* level) {
  // Called inside guarded(), because parsing the level may throw. A NULL level means "all".
  return {static_cast<mojak::RubyForm>(form), mojak::RubyLevel::parse(level ? level : "all")};
}

}  // namespace

extern "C" {

mojak_code mojak_paragraphs_new_ruby(const mojak_dictionary* dictionary, mojak_unit unit,
                                     uint64_t count, uint32_t seed, mojak_encoding encoding,
                                     int ruby_form, const char* level,
                                     mojak_paragraphs** paragraphs, mojak_error** error) {
  // The ruby form is tested here, but the level is not: it is parsed under the guard, so a level
  // that parse throws on is told with the library's own message.
  if (!dictionary || !paragraphs || !valid(encoding) || !mojak_unit_name(unit) ||
      !valid_ruby(ruby_form))
    return invalid(error,
                   "mojak_paragraphs_new_ruby takes a dictionary, a unit, an encoding, a ruby "
                   "form and a place");
  return guarded(error, [&] {
    *paragraphs = new mojak_paragraphs{
        mojak::Paragraphs(dictionary->dictionary, length_of(unit, count), seed,
                          static_cast<mojak::Encoding>(encoding), ruby_of(ruby_form, level))};
  });
}

mojak_code mojak_compose_ruby(const mojak_dictionary* dictionary, mojak_unit unit, uint64_t count,
                              uint32_t seed, mojak_encoding encoding, int ruby_form,
                              const char* level, mojak_text* text, mojak_error** error) {
  if (!dictionary || !text || !valid(encoding) || !mojak_unit_name(unit) || !valid_ruby(ruby_form))
    return invalid(error,
                   "mojak_compose_ruby takes a dictionary, a unit, an encoding, a ruby form and "
                   "a text");
  return guarded(error, [&] {
    // The options are built before compose() is entered, so a level that cannot be parsed stops
    // the call before any text is made, and the old bytes stay.
    text->bytes = mojak::compose(dictionary->dictionary, length_of(unit, count), seed,
                                 static_cast<mojak::Encoding>(encoding), ruby_of(ruby_form, level));
  });
}

mojak_code mojak_wrap_ruby(const char* paragraph, size_t size, int width, unsigned flags,
                           mojak_encoding encoding, int ruby_form, mojak_lines** lines,
                           mojak_error** error) {
  // Tested apart from the rest, so that the message can name the form. When other arguments are
  // wrong too, the form is the one that is told.
  if (!valid_ruby(ruby_form)) return invalid(error, "mojak_wrap_ruby takes a ruby form");
  if ((!paragraph && size > 0) || !lines || !valid(encoding) ||
      (flags & ~unsigned{MOJAK_WRAP_INDENT | MOJAK_WRAP_NO_HANG}) != 0)
    return invalid(error, "mojak_wrap_ruby takes a paragraph, its flags, an encoding and a place");
  return guarded(error, [&] {
    // Set member by member, unlike the list in mojak_wrap(), so the order of the members does not
    // matter here.
    mojak::WrapOptions options;
    options.width = width;
    options.indent = (flags & MOJAK_WRAP_INDENT) != 0;
    options.encoding = static_cast<mojak::Encoding>(encoding);
    // The C flag switches hanging off while the option switches it on, hence the comparison with
    // 0.
    options.hang = (flags & MOJAK_WRAP_NO_HANG) == 0;
    options.ruby = static_cast<mojak::RubyForm>(ruby_form);
    *lines = new mojak_lines{mojak::wrap({paragraph ? paragraph : "", size}, options)};
  });
}

mojak_code mojak_manuscript_new_ruby(const char* text, size_t size, int columns, int rows,
                                     mojak_encoding encoding, int ruby_form,
                                     mojak_manuscript** manuscript, mojak_error** error) {
  if ((!text && size > 0) || !manuscript || !valid(encoding) || !valid_ruby(ruby_form))
    return invalid(error,
                   "mojak_manuscript_new_ruby takes a text, an encoding, a ruby form and a place");
  return guarded(error, [&] {
    mojak::ManuscriptOptions options = sheet_of(columns, rows, encoding);
    // sheet_of() knows nothing of ruby, so the form has to be put in after it; without this line
    // the text would be laid out under the default form.
    options.ruby = static_cast<mojak::RubyForm>(ruby_form);
    *manuscript = new mojak_manuscript{mojak::manuscript({text ? text : "", size}, options)};
  });
}

mojak_code mojak_count_sheets_ruby(const char* text, size_t size, int columns, int rows,
                                   mojak_encoding encoding, int ruby_form, mojak_sheet_count* count,
                                   mojak_error** error) {
  if ((!text && size > 0) || !count || !valid(encoding) || !valid_ruby(ruby_form))
    return invalid(error,
                   "mojak_count_sheets_ruby takes a text, an encoding, a ruby form and a place");
  return guarded(error, [&] {
    // Builds the same options as mojak_manuscript_new_ruby(), so equal arguments describe the same
    // sheet to the count and to the layout.
    mojak::ManuscriptOptions options = sheet_of(columns, rows, encoding);
    options.ruby = static_cast<mojak::RubyForm>(ruby_form);
    const mojak::SheetCount counted = mojak::count_sheets({text ? text : "", size}, options);
    *count = {counted.characters, counted.lines, counted.sheets, counted.squares_left,
              counted.kanji};
  });
}

const char* mojak_manuscript_square_ruby(const mojak_manuscript* manuscript, size_t line,
                                         size_t square, size_t* size) {
  const mojak::ManuscriptSquare* found = square_at(manuscript, line, square);
  return sized(found ? &found->ruby : nullptr, size);
}

int mojak_manuscript_square_ruby_squares(const mojak_manuscript* manuscript, size_t line,
                                         size_t square) {
  const mojak::ManuscriptSquare* found = square_at(manuscript, line, square);
  // 0 also when there is no such square.
  return found ? found->ruby_squares : 0;
}

uint64_t mojak_kanji_count(const char* text, size_t size, mojak_encoding encoding, int ruby_form) {
  // There is no error place, so arguments that cannot be used give 0, the same as a text without
  // kanji. The two encodings are spelled out because valid() would let MOJAK_UTF16 through, which
  // is not counted here.
  if ((!text && size > 0) || (encoding != MOJAK_UTF8 && encoding != MOJAK_SHIFT_JIS) ||
      !valid_ruby(ruby_form))
    return 0;
  return mojak::kanji_count({text ? text : "", size}, static_cast<mojak::Encoding>(encoding),
                            static_cast<mojak::RubyForm>(ruby_form));
}

int mojak_kanji_levels_built(void) { return mojak::kanji_levels_built(); }
// Takes one code point, not encoded bytes, so the caller decodes its text first.
int mojak_kanji_grade(uint32_t code_point) { return mojak::kanji_grade(code_point); }
int mojak_joyo_kanji(uint32_t code_point) { return mojak::joyo_kanji(code_point); }

}  // extern "C"
