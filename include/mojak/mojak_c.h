/* mojak's C interface: the library's dictionaries, composers and texts behind opaque handles,
 * for C programs and every foreign-function face (WebAssembly, Node). No exception crosses it.
 *
 * A call that can fail returns MOJAK_OK or the code of what went wrong; when it is given a place
 * for an error (a mojak_error**, which may be NULL), it stores there an error that the caller
 * frees with mojak_error_free, or NULL on success. Strings are NUL-terminated UTF-8 unless a
 * size goes with them. A NULL handle is refused: a call that returns a code returns
 * MOJAK_INVALID_ARGUMENT, any other gives 0, "" or nothing. */
#ifndef MOJAK_MOJAK_C_H
#define MOJAK_MOJAK_C_H

#include <mojak/export.h>
#include <mojak/version.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What a call ended with: the codes of mojak::Error, in its order, after MOJAK_OK. */
typedef enum mojak_code {
  MOJAK_OK = 0,
  MOJAK_CANNOT_READ,          /* the file cannot be opened or read */
  MOJAK_TOO_FEW_SECTIONS,     /* the dictionary ends before its seventh section is closed */
  MOJAK_TOO_MANY_PHRASES,     /* the dictionary holds more than 2499 phrases */
  MOJAK_OUT_OF_MEMORY,        /* memory ran out */
  MOJAK_INVALID_ARGUMENT,     /* a value given to a call is out of its range */
  MOJAK_NOT_SHIFT_JIS,        /* a UTF-8 dictionary holds a character that Shift-JIS cannot hold */
  MOJAK_INVALID_UTF8,         /* a UTF-8 dictionary holds bytes that form no UTF-8 character */
  MOJAK_UNSUPPORTED_ENCODING, /* an encoding that the call cannot take or give */
  MOJAK_EMPTY_TEXT,           /* the dictionary composes no characters */
  MOJAK_TOO_LARGE,            /* the file holds more than the format allows */
  MOJAK_MOVED_FROM,           /* the object used was moved from (C++ only) */
  MOJAK_NOT_AVAILABLE         /* a part that this build or this machine lacks */
} mojak_code;

/* How long a text is: a number of paragraphs, of sentences, or of characters. */
typedef enum mojak_unit { MOJAK_PARAGRAPHS = 0, MOJAK_SENTENCES, MOJAK_CHARS } mojak_unit;

/* How text is handed back: UTF-8, the dictionary's own Shift-JIS (code page 932), or UTF-16 as
 * two bytes for each code unit, the low one first (UTF-16LE, as JavaScript strings hold text;
 * no byte-order mark). A text's size counts bytes in every encoding; the NUL after it is one
 * byte. */
typedef enum mojak_encoding { MOJAK_UTF8 = 0, MOJAK_SHIFT_JIS, MOJAK_UTF16 } mojak_encoding;

/* How a dictionary file is read: automatic takes it as UTF-8 when it begins with the byte-order
 * mark, or when it has none and its bytes are valid UTF-8 and not code page 932 (as
 * mojak::DictionaryEncoding::automatic tells), else as Shift-JIS. */
typedef enum mojak_dictionary_encoding {
  MOJAK_DICTIONARY_AUTOMATIC = 0,
  MOJAK_DICTIONARY_UTF8,
  MOJAK_DICTIONARY_SHIFT_JIS
} mojak_dictionary_encoding;

typedef struct mojak_error mojak_error;
typedef struct mojak_dictionary mojak_dictionary;
typedef struct mojak_composer mojak_composer;
typedef struct mojak_text mojak_text;

/* --- Facts --------------------------------------------------------------------------------- */

/* The library's version, as the programs print it ("1.60"). */
MOJAK_EXPORT const char* mojak_version(void);
/* The name of the dictionary read when none is given ("mojak"), and the extension that a
 * dictionary's name without a dot gets (".mj1"). */
MOJAK_EXPORT const char* mojak_default_dictionary_name(void);
MOJAK_EXPORT const char* mojak_dictionary_extension(void);
/* What stands between two paragraphs of a whole text ("\n\n", in UTF-8), and the width of a
 * line that mojak::wrap breaks at when it is given none. */
MOJAK_EXPORT const char* mojak_paragraph_separator(void);
MOJAK_EXPORT int mojak_default_wrap_width(void);
/* The seed that the clock gives now, and the one it gives at \a seconds since 1970. */
MOJAK_EXPORT uint32_t mojak_clock_seed(void);
MOJAK_EXPORT uint32_t mojak_seed_from_time(int64_t seconds);
/* The name of \a unit ("paragraphs", "sentences", "chars"); NULL for a value that is no unit,
 * so that a caller can list them all. */
MOJAK_EXPORT const char* mojak_unit_name(int unit);
/* The name of \a encoding, as a TextDecoder takes it ("utf-8", "shift_jis", "utf-16le"), and
 * that of \a encoding of a dictionary file ("automatic", "utf-8", "shift_jis"); NULL for a value
 * that is none. */
MOJAK_EXPORT const char* mojak_encoding_name(int encoding);
MOJAK_EXPORT const char* mojak_dictionary_encoding_name(int encoding);

/* --- Errors -------------------------------------------------------------------------------- */

MOJAK_EXPORT mojak_code mojak_error_code(const mojak_error* error);
/* The file concerned, or "" when none is. */
MOJAK_EXPORT const char* mojak_error_file(const mojak_error* error);
/* The line of the file concerned, from 1; 0 when none is. */
MOJAK_EXPORT int mojak_error_line(const mojak_error* error);
/* The message alone, without the file and line. */
MOJAK_EXPORT const char* mojak_error_message(const mojak_error* error);
/* The whole text: "FILE:LINE: message", "FILE: message" or the bare message. */
MOJAK_EXPORT const char* mojak_error_text(const mojak_error* error);
MOJAK_EXPORT void mojak_error_free(mojak_error* error);

/* --- Texts --------------------------------------------------------------------------------- */

/* A new, empty text, or NULL when memory runs out. */
MOJAK_EXPORT mojak_text* mojak_text_new(void);
MOJAK_EXPORT void mojak_text_free(mojak_text* text);
/* The bytes of \a text, followed by a NUL that is not counted; valid until it changes or is
 * freed. */
MOJAK_EXPORT const char* mojak_text_data(const mojak_text* text);
MOJAK_EXPORT size_t mojak_text_size(const mojak_text* text);

/* --- Dictionaries -------------------------------------------------------------------------- */

/* Reads the dictionary file \a path into *\a dictionary. */
MOJAK_EXPORT mojak_code mojak_dictionary_load(const char* path, mojak_dictionary_encoding encoding,
                                              mojak_dictionary** dictionary, mojak_error** error);
/* Reads a dictionary from the \a size bytes of a file at \a bytes; \a name stands for the file
 * in warnings and errors. */
MOJAK_EXPORT mojak_code mojak_dictionary_parse(const char* bytes, size_t size, const char* name,
                                               mojak_dictionary_encoding encoding,
                                               mojak_dictionary** dictionary, mojak_error** error);
/* The dictionary installed with the library under \a name (NULL: the default one). */
MOJAK_EXPORT mojak_code mojak_dictionary_installed(const char* name, mojak_dictionary** dictionary,
                                                   mojak_error** error);
/* A dictionary may be freed while composers made from it live on: they hold what they use. */
MOJAK_EXPORT void mojak_dictionary_free(mojak_dictionary* dictionary);
/* Phrases in all seven sections. */
MOJAK_EXPORT int mojak_dictionary_phrase_count(const mojak_dictionary* dictionary);
/* Sentences in a paragraph, as the dictionary sets it. */
MOJAK_EXPORT int mojak_dictionary_sentences_per_paragraph(const mojak_dictionary* dictionary);
/* The setting lines of the dictionary that could not be applied, and what concerns the whole
 * dictionary (see mojak::Warning). */
MOJAK_EXPORT size_t mojak_dictionary_warning_count(const mojak_dictionary* dictionary);
/* The line (from 1; 0 for the whole dictionary) of the warning \a i; the line as written, or the
 * message, in UTF-8, is at *\a text, *\a size bytes, as long as the dictionary lives. An \a i
 * from the count on gives line 0 and no text. */
MOJAK_EXPORT int mojak_dictionary_warning(const mojak_dictionary* dictionary, size_t i,
                                          const char** text, size_t* size);

/* --- Composing ----------------------------------------------------------------------------- */

/* A composer over \a dictionary from \a seed, as mojak::Composer. */
MOJAK_EXPORT mojak_code mojak_composer_new(const mojak_dictionary* dictionary, uint32_t seed,
                                           mojak_composer** composer, mojak_error** error);
MOJAK_EXPORT void mojak_composer_free(mojak_composer* composer);
/* The next sentence, or the next paragraph, of \a composer into \a text (replacing what it
 * held). */
MOJAK_EXPORT mojak_code mojak_composer_sentence(mojak_composer* composer, mojak_encoding encoding,
                                                mojak_text* text, mojak_error** error);
MOJAK_EXPORT mojak_code mojak_composer_paragraph(mojak_composer* composer, mojak_encoding encoding,
                                                 mojak_text* text, mojak_error** error);

/* The whole text of \a count units (at least 1) from \a seed into \a text, its paragraphs with
 * an empty line between them and no final line feed, as mojak::compose makes it. */
MOJAK_EXPORT mojak_code mojak_compose(const mojak_dictionary* dictionary, mojak_unit unit,
                                      uint64_t count, uint32_t seed, mojak_encoding encoding,
                                      mojak_text* text, mojak_error** error);

/* --- Names of codes ------------------------------------------------------------------------ */

/* The name of \a code, as mojak::Error::Code names it ("ok" for MOJAK_OK, "cannot_read", ...,
 * "moved_from"); NULL for a value that is no code, so that a caller can list them all. */
MOJAK_EXPORT const char* mojak_code_name(int code);

/* --- Paragraphs one at a time -------------------------------------------------------------- */

typedef struct mojak_paragraphs mojak_paragraphs;

/* The paragraphs of the text that mojak_compose makes of the same choices, handed out one at a
 * time in \a encoding, as mojak::Paragraphs: a text of any length in the memory of one
 * paragraph. */
MOJAK_EXPORT mojak_code mojak_paragraphs_new(const mojak_dictionary* dictionary, mojak_unit unit,
                                             uint64_t count, uint32_t seed, mojak_encoding encoding,
                                             mojak_paragraphs** paragraphs, mojak_error** error);
MOJAK_EXPORT void mojak_paragraphs_free(mojak_paragraphs* paragraphs);
/* 1 once the last paragraph has been handed out, else 0. */
MOJAK_EXPORT int mojak_paragraphs_done(const mojak_paragraphs* paragraphs);
/* The next paragraph into \a text (replacing what it held); an empty text once done. */
MOJAK_EXPORT mojak_code mojak_paragraphs_next(mojak_paragraphs* paragraphs, mojak_text* text,
                                              mojak_error** error);

/* --- Lines --------------------------------------------------------------------------------- */

typedef struct mojak_lines mojak_lines;

/* How mojak_wrap breaks lines, the flags or-ed together (0: as mojak::WrapOptions by default). */
enum {
  MOJAK_WRAP_INDENT = 1, /* an ideographic space first, as a paragraph's indent */
  MOJAK_WRAP_NO_HANG = 2 /* no mark hangs past the width: a 、 or 。 that would begin a line
                            takes the character before it along */
};

/* The lines of the \a size bytes of \a paragraph (UTF-8 or Shift-JIS, as \a encoding says)
 * broken at \a width full-width characters by the Japanese rules, as mojak::wrap, with the
 * MOJAK_WRAP_ \a flags. */
MOJAK_EXPORT mojak_code mojak_wrap(const char* paragraph, size_t size, int width, unsigned flags,
                                   mojak_encoding encoding, mojak_lines** lines,
                                   mojak_error** error);
MOJAK_EXPORT void mojak_lines_free(mojak_lines* lines);
MOJAK_EXPORT size_t mojak_lines_count(const mojak_lines* lines);
/* The bytes of line \a i, *\a size of them and a NUL after them, as long as the lines live;
 * an \a i from the count on gives "". */
MOJAK_EXPORT const char* mojak_lines_line(const mojak_lines* lines, size_t i, size_t* size);

/* --- Checking a dictionary ----------------------------------------------------------------- */

typedef struct mojak_check mojak_check;

/* What mojak::check_dictionary finds in the dictionary file \a path. */
MOJAK_EXPORT mojak_code mojak_check_dictionary(const char* path, mojak_dictionary_encoding encoding,
                                               mojak_check** check, mojak_error** error);
/* The same of the \a size bytes of a file at \a bytes; \a name (NULL: "<bytes>") stands for
 * the file. */
MOJAK_EXPORT mojak_code mojak_check_bytes(const char* bytes, size_t size, const char* name,
                                          mojak_dictionary_encoding encoding, mojak_check** check,
                                          mojak_error** error);
MOJAK_EXPORT void mojak_check_free(mojak_check* check);
/* The problems found (what keeps the file from loading or makes it compose other than it
 * reads), and every predicate with its joined form, each list in the order of the lines. */
MOJAK_EXPORT size_t mojak_check_problem_count(const mojak_check* check);
MOJAK_EXPORT size_t mojak_check_predicate_count(const mojak_check* check);
/* The line (from 1) of problem, or predicate, \a i; its text in UTF-8 is at *\a text, *\a size
 * bytes, as long as the check lives. An \a i from the count on gives line 0 and "". */
MOJAK_EXPORT int mojak_check_problem(const mojak_check* check, size_t i, const char** text,
                                     size_t* size);
MOJAK_EXPORT int mojak_check_predicate(const mojak_check* check, size_t i, const char** text,
                                       size_t* size);
/* The notes found (worth knowing, but no problem: a subject marker listed again), read as the
 * problems are. */
MOJAK_EXPORT size_t mojak_check_note_count(const mojak_check* check);
MOJAK_EXPORT int mojak_check_note(const mojak_check* check, size_t i, const char** text,
                                  size_t* size);

/* --- Manuscript sheets --------------------------------------------------------------------- */

typedef struct mojak_manuscript mojak_manuscript;

/* How long a text is on manuscript sheets, as mojak::SheetCount. */
typedef struct mojak_sheet_count {
  uint64_t characters;   /* the text's characters, without indents and line ends */
  uint64_t lines;        /* the manuscript lines it takes */
  uint64_t sheets;       /* lines / rows, rounded up */
  uint64_t squares_left; /* the squares after its last character on its last sheet */
  uint64_t kanji;        /* the text's kanji characters (々 among them) */
} mojak_sheet_count;

/* The \a size bytes of \a text (UTF-8 or Shift-JIS, as \a encoding says; not UTF-16) laid out
 * on manuscript sheets of \a columns squares a line (2 to 10000) and \a rows lines a sheet (1 to
 * 10000), as mojak::manuscript: one paragraph a line, an empty square first, the marks that would
 * begin a line hung in the last square of the line before. */
MOJAK_EXPORT mojak_code mojak_manuscript_new(const char* text, size_t size, int columns, int rows,
                                             mojak_encoding encoding, mojak_manuscript** manuscript,
                                             mojak_error** error);
MOJAK_EXPORT void mojak_manuscript_free(mojak_manuscript* manuscript);
MOJAK_EXPORT size_t mojak_manuscript_line_count(const mojak_manuscript* manuscript);
/* The text of line \a line (its squares' characters in order, the indent as U+3000), *\a size
 * bytes and a NUL after them, as long as the manuscript lives; a \a line from the count on gives
 * "". */
MOJAK_EXPORT const char* mojak_manuscript_line(const mojak_manuscript* manuscript, size_t line,
                                               size_t* size);
MOJAK_EXPORT size_t mojak_manuscript_square_count(const mojak_manuscript* manuscript, size_t line);
/* Square \a square of line \a line: the character it holds (none for a mark in a square of its
 * own, U+3000 for an indent), and the marks set in its upper right, each *\a size bytes and a
 * NUL after them, as long as the manuscript lives; 1 when its body is half-width characters,
 * which vertical writing sets across the line, else 0. A square that is not there gives "" and
 * 0. */
MOJAK_EXPORT const char* mojak_manuscript_square_body(const mojak_manuscript* manuscript,
                                                      size_t line, size_t square, size_t* size);
MOJAK_EXPORT const char* mojak_manuscript_square_marks(const mojak_manuscript* manuscript,
                                                       size_t line, size_t square, size_t* size);
MOJAK_EXPORT int mojak_manuscript_square_half_width(const mojak_manuscript* manuscript, size_t line,
                                                    size_t square);

/* What mojak_manuscript_new would lay \a text out in, counted into *\a count without building
 * the lines, as mojak::count_sheets. */
MOJAK_EXPORT mojak_code mojak_count_sheets(const char* text, size_t size, int columns, int rows,
                                           mojak_encoding encoding, mojak_sheet_count* count,
                                           mojak_error** error);

/* The text from \a seed that takes exactly \a lines manuscript lines (at least 1) of sheets
 * \a columns squares wide into \a text, as mojak::compose_lines makes it: mojak_compose of the
 * characters that mojak::characters_for_lines finds, so that it runs to the last line and ends
 * with the full-stop mark. The lines of a number of sheets are the sheets times their rows. */
MOJAK_EXPORT mojak_code mojak_compose_lines(const mojak_dictionary* dictionary, uint64_t lines,
                                            uint32_t seed, int columns, mojak_encoding encoding,
                                            mojak_text* text, mojak_error** error);

/* --- Ruby ---------------------------------------------------------------------------------- */
/* How the reading of a word's kanji is written into a text, as mojak::RubyForm (the int
 * ruby_form of the calls below). */
enum {
  MOJAK_RUBY_NONE = 0, /* no ruby: the text as mojak_compose writes it */
  MOJAK_RUBY_HTML, /* <ruby>漢字<rp>（</rp><rt>かんじ</rt><rp>）</rp></ruby>, & < > escaped */
  MOJAK_RUBY_AOZORA, /* ｜漢字《かんじ》 */
  MOJAK_RUBY_PAREN   /* 漢字（かんじ） */
};
typedef struct mojak_readings mojak_readings;
/* The form named \a name ("none", "html", "aozora", "paren") into *\a form. */
MOJAK_EXPORT mojak_code mojak_ruby_form(const char* name, int* form, mojak_error** error);
/* The name of \a form; NULL for a value that is none, so that a caller can list them all. */
MOJAK_EXPORT const char* mojak_ruby_form_name(int form);
/* MOJAK_OK when \a level is a level of ruby: "all", "joyo" or "grade:N" (N 1 to 6). */
MOJAK_EXPORT mojak_code mojak_ruby_level(const char* level, mojak_error** error);
/* The readings of a dictionary's texts from the \a size bytes of their table at \a table (as
 * mojak::Readings::parse reads it); \a name (NULL: "<readings>") stands for the table in
 * errors. */
MOJAK_EXPORT mojak_code mojak_readings_parse(const char* table, size_t size, const char* name,
                                             mojak_readings** readings, mojak_error** error);
MOJAK_EXPORT void mojak_readings_free(mojak_readings* readings);
/* The texts that have words in \a readings. */
MOJAK_EXPORT size_t mojak_readings_size(const mojak_readings* readings);
/* \a dictionary with \a readings for ruby into *\a out, a dictionary of its own that shares
 * the phrases; both may be freed in any order. */
MOJAK_EXPORT mojak_code mojak_dictionary_with_readings(const mojak_dictionary* dictionary,
                                                       const mojak_readings* readings,
                                                       mojak_dictionary** out, mojak_error** error);
/* 1 when \a dictionary was given readings, else 0. */
MOJAK_EXPORT int mojak_dictionary_has_readings(const mojak_dictionary* dictionary);
/* The paragraphs, or the whole text, of mojak_paragraphs_new and mojak_compose written with
 * ruby in \a ruby_form on the words that \a level (NULL: "all") picks, as mojak::Paragraphs
 * with mojak::RubyOptions: the same text with the ruby taken away. A form other than none needs
 * a dictionary with readings (MOJAK_NOT_AVAILABLE otherwise), and the levels joyo and grade:N
 * the kanji tables (mojak_kanji_levels_built). */
MOJAK_EXPORT mojak_code mojak_paragraphs_new_ruby(const mojak_dictionary* dictionary,
                                                  mojak_unit unit, uint64_t count, uint32_t seed,
                                                  mojak_encoding encoding, int ruby_form,
                                                  const char* level, mojak_paragraphs** paragraphs,
                                                  mojak_error** error);
MOJAK_EXPORT mojak_code mojak_compose_ruby(const mojak_dictionary* dictionary, mojak_unit unit,
                                           uint64_t count, uint32_t seed, mojak_encoding encoding,
                                           int ruby_form, const char* level, mojak_text* text,
                                           mojak_error** error);
/* mojak_wrap, mojak_manuscript_new and mojak_count_sheets of a text written in \a ruby_form:
 * widths and squares count its base, no line breaks inside a ruby group. */
MOJAK_EXPORT mojak_code mojak_wrap_ruby(const char* paragraph, size_t size, int width,
                                        unsigned flags, mojak_encoding encoding, int ruby_form,
                                        mojak_lines** lines, mojak_error** error);
MOJAK_EXPORT mojak_code mojak_manuscript_new_ruby(const char* text, size_t size, int columns,
                                                  int rows, mojak_encoding encoding, int ruby_form,
                                                  mojak_manuscript** manuscript,
                                                  mojak_error** error);
MOJAK_EXPORT mojak_code mojak_count_sheets_ruby(const char* text, size_t size, int columns,
                                                int rows, mojak_encoding encoding, int ruby_form,
                                                mojak_sheet_count* count, mojak_error** error);
/* The reading of the ruby group whose base begins in square \a square of line \a line, *\a size
 * bytes and a NUL after them ("" where none begins), and the squares that its base covers (0
 * where none begins). */
MOJAK_EXPORT const char* mojak_manuscript_square_ruby(const mojak_manuscript* manuscript,
                                                      size_t line, size_t square, size_t* size);
MOJAK_EXPORT int mojak_manuscript_square_ruby_squares(const mojak_manuscript* manuscript,
                                                      size_t line, size_t square);
/* The kanji characters of the \a size bytes of \a text (UTF-8 or Shift-JIS) written in
 * \a ruby_form, its markup and readings not counted; 0 for an encoding or form that is none. */
MOJAK_EXPORT uint64_t mojak_kanji_count(const char* text, size_t size, mojak_encoding encoding,
                                        int ruby_form);
/* 1 when this build holds the kanji tables, else 0; the school grade (1 to 6, 0 for none) that
 * teaches \a code_point; 1 when it is one of the 常用漢字, else 0. */
MOJAK_EXPORT int mojak_kanji_levels_built(void);
MOJAK_EXPORT int mojak_kanji_grade(uint32_t code_point);
MOJAK_EXPORT int mojak_joyo_kanji(uint32_t code_point);
#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* MOJAK_MOJAK_C_H */
