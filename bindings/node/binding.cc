// The WebAssembly module's face to the npm package: a few C functions over the library's public
// API. Texts come out in Shift-JIS, the dictionary's own bytes; mojak.js converts them.
#include <errno.h>
#include <iconv.h>
#include <mojak/mojak.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <string>

namespace {

/// Bytes handed to JavaScript: a composed text, or what went wrong.
struct Text {
  std::string bytes;
  int code = 0;  // 0 for a text; else 1 + mojak::Error::Code, or 100 for any other failure
  int line = 0;  // of the dictionary, for an error that concerns one
};

constexpr int kOtherFailure = 100;

/// Fills \a text with the exception being handled.
void failed(Text* text) {
  try {
    throw;
  } catch (const mojak::Error& error) {
    text->bytes = error.what();
    text->code = 1 + static_cast<int>(error.code());
    text->line = error.line();
  } catch (const std::bad_alloc&) {
    text->bytes = "out of memory";
    text->code = 1 + static_cast<int>(mojak::Error::Code::out_of_memory);
  } catch (const std::exception& error) {
    text->bytes = error.what();
    text->code = kOtherFailure;
  }
}

mojak::Length length_of(int unit, double count) {
  const auto n = static_cast<std::uint64_t>(count);
  return unit == 0   ? mojak::Length::paragraphs(n)
         : unit == 1 ? mojak::Length::sentences(n)
                     : mojak::Length::chars(n);
}

}  // namespace

extern "C" {

/// A new, empty text; freed with mojak_node_text_free.
Text* mojak_node_text_new() { return new (std::nothrow) Text; }
void mojak_node_text_free(Text* text) { delete text; }
/// The bytes of \a text, valid until it changes or is freed.
const char* mojak_node_text_data(const Text* text) { return text->bytes.data(); }
std::size_t mojak_node_text_size(const Text* text) { return text->bytes.size(); }
int mojak_node_text_code(const Text* text) { return text->code; }
int mojak_node_text_line(const Text* text) { return text->line; }

/// The dictionary held in \a size bytes at \a bytes, \a name standing for its file; null with the
/// error in \a text when it cannot be loaded.
mojak::Dictionary* mojak_node_parse(const char* bytes, std::size_t size, const char* name,
                                    Text* text) {
  try {
    return new mojak::Dictionary(mojak::Dictionary::parse({bytes, size}, name));
  } catch (...) {
    failed(text);
    return nullptr;
  }
}
void mojak_node_dictionary_free(mojak::Dictionary* dictionary) { delete dictionary; }
int mojak_node_dictionary_phrases(const mojak::Dictionary* d) { return d->phrase_count(); }
int mojak_node_dictionary_sentences(const mojak::Dictionary* d) {
  return d->sentences_per_paragraph();
}
int mojak_node_dictionary_warnings(const mojak::Dictionary* d) {
  return static_cast<int>(d->warnings().size());
}
/// The line of warning \a i; its text, in Shift-JIS, goes into \a text.
int mojak_node_dictionary_warning(const mojak::Dictionary* d, int i, Text* text) {
  const mojak::Warning& warning = d->warnings()[static_cast<std::size_t>(i)];
  text->bytes = warning.text;
  return warning.line;
}

/// A composer from \a seed, or null with the error in \a text.
mojak::Composer* mojak_node_composer_new(const mojak::Dictionary* dictionary, std::uint32_t seed,
                                         Text* text) {
  try {
    return new mojak::Composer(*dictionary, seed);
  } catch (...) {
    failed(text);
    return nullptr;
  }
}
void mojak_node_composer_free(mojak::Composer* composer) { delete composer; }

/// The next sentence (\a paragraph 0) or paragraph (1) into \a text; false on failure.
bool mojak_node_composer_next(mojak::Composer* composer, int paragraph, Text* text) {
  try {
    text->bytes = paragraph ? composer->paragraph(mojak::Encoding::shift_jis)
                            : composer->sentence(mojak::Encoding::shift_jis);
    return true;
  } catch (...) {
    failed(text);
    return false;
  }
}

/// The whole text of \a count (a whole number below 2^53) paragraphs (\a unit 0), sentences (1)
/// or characters (2) from \a seed into \a text, "\n\n" between paragraphs, as mojak-text composes
/// it; false on failure.
bool mojak_node_compose(const mojak::Dictionary* dictionary, int unit, double count,
                        std::uint32_t seed, Text* text) {
  try {
    text->bytes =
        mojak::compose(*dictionary, length_of(unit, count), seed, mojak::Encoding::shift_jis);
    return true;
  } catch (...) {
    failed(text);
    return false;
  }
}

// Emscripten's C library has no converter for code page 932. These stand-ins fail as its own
// iconv_open does, so that the library hands over warnings' text in Shift-JIS whatever C library
// is linked, and keep the tables of other character sets out of the module.
iconv_t iconv_open(const char*, const char*) {
  errno = EINVAL;
  return reinterpret_cast<iconv_t>(-1);
}
std::size_t iconv(iconv_t, char**, std::size_t*, char**, std::size_t*) {
  errno = EBADF;
  return static_cast<std::size_t>(-1);
}
int iconv_close(iconv_t) { return 0; }

}  // extern "C"
