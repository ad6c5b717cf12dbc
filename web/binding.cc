// The WebAssembly module's face to the page: a few C functions over the library's public API.
// Texts are composed in Shift-JIS, the dictionary's own bytes; the page converts them to UTF-8.
#include <mojak/mojak.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <string>

namespace {

/// Bytes handed to the page: a composed text, or the message of what went wrong.
struct Text {
  std::string bytes;
};

/// The message of the exception being handled, in UTF-8.
std::string current_message() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& error) {
    return error.what();
  }
}

}  // namespace

extern "C" {

/// A new, empty text, to be freed with mojak_web_text_free.
Text* mojak_web_text_new() { return new Text; }
/// Frees a text made by mojak_web_text_new.
void mojak_web_text_free(Text* text) { delete text; }
/// The bytes of \a text, valid until it changes or is freed.
const char* mojak_web_text_data(const Text* text) { return text->bytes.data(); }
/// The number of bytes of \a text.
std::size_t mojak_web_text_size(const Text* text) { return text->bytes.size(); }

/// The dictionary held in \a size bytes at \a bytes, or null with the message in \a error;
/// \a name stands for its file in the message.
mojak::Dictionary* mojak_web_parse(const char* bytes, std::size_t size, const char* name,
                                   Text* error) {
  try {
    return new mojak::Dictionary(mojak::Dictionary::parse({bytes, size}, name));
  } catch (...) {
    error->bytes = current_message();
    return nullptr;
  }
}
/// Frees a dictionary made by mojak_web_parse.
void mojak_web_dictionary_free(mojak::Dictionary* dictionary) { delete dictionary; }

/// Composes into \a text the whole text of \a count units (0 paragraphs, 1 sentences,
/// 2 characters) from \a seed, in Shift-JIS with "\n\n" between paragraphs, as mojak-text
/// composes it. False with the message in \a text when it cannot be composed.
bool mojak_web_compose(const mojak::Dictionary* dictionary, int unit, std::uint32_t count,
                       std::uint32_t seed, Text* text) {
  try {
    const mojak::Length length = unit == 0   ? mojak::Length::paragraphs(count)
                                 : unit == 1 ? mojak::Length::sentences(count)
                                             : mojak::Length::chars(count);
    text->bytes = mojak::compose(*dictionary, length, seed, mojak::Encoding::shift_jis);
    return true;
  } catch (...) {
    text->bytes = current_message();
    return false;
  }
}

}  // extern "C"
