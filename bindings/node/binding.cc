// What the npm package needs of the WebAssembly module beyond the web page's binding
// (web/binding.cc, linked beside it): a dictionary's facts and warnings, and composers.
#include <mojak/mojak.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

extern "C" {

/// Phrases in all seven sections of \a dictionary.
int mojak_node_dictionary_phrases(const mojak::Dictionary* dictionary) {
  return dictionary->phrase_count();
}
/// Sentences in a paragraph, as \a dictionary sets it.
int mojak_node_dictionary_sentences(const mojak::Dictionary* dictionary) {
  return dictionary->sentences_per_paragraph();
}
/// How many setting lines of \a dictionary were not applied.
int mojak_node_dictionary_warnings(const mojak::Dictionary* dictionary) {
  return static_cast<int>(dictionary->warnings().size());
}
/// The line of the warning \a i of \a dictionary; its text (in UTF-8) is at *\a text, *\a size
/// bytes, as long as the dictionary lives.
int mojak_node_dictionary_warning(const mojak::Dictionary* dictionary, int i, const char** text,
                                  std::size_t* size) {
  const mojak::Warning& warning = dictionary->warnings()[static_cast<std::size_t>(i)];
  *text = warning.text.data();
  *size = warning.text.size();
  return warning.line;
}

/// A composer over \a dictionary from \a seed, or null when memory runs out.
mojak::Composer* mojak_node_composer_new(const mojak::Dictionary* dictionary, std::uint32_t seed) {
  try {
    return new mojak::Composer(*dictionary, seed);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
/// Frees a composer made by mojak_node_composer_new.
void mojak_node_composer_free(mojak::Composer* composer) { delete composer; }

/// The next sentence (\a paragraph 0) or paragraph (1) of \a composer in Shift-JIS, in memory of
/// *\a size bytes that the caller frees with free(); null when memory runs out.
char* mojak_node_composer_next(mojak::Composer* composer, int paragraph, std::size_t* size) {
  try {
    const std::string text = paragraph ? composer->paragraph(mojak::Encoding::shift_jis)
                                       : composer->sentence(mojak::Encoding::shift_jis);
    char* bytes = static_cast<char*>(std::malloc(text.size() + 1));
    if (bytes == nullptr) return nullptr;
    std::memcpy(bytes, text.data(), text.size());
    *size = text.size();
    return bytes;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // extern "C"
