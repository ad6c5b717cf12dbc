// Words to keep out of filler: a word list read from its text, and the listed words that stand
// in a phrase.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mojak/mojak.h"

namespace mojak::core {

/// A listed word as a phrase holds it.
struct ListedWord {
  std::string shift_jis;  // the word's bytes in a dictionary
  std::string word;       // as listed, in UTF-8
  std::string category;   // empty when it has none
};

/// The words of a word list in \a text (see parse_word_list() in the public header); a line
/// that breaks the format throws Error with \a name and its line.
std::vector<AvoidedWord> parse_word_list(std::string_view text, const std::string& name);

/// The words of a list, found by the bytes they begin with: a phrase's character is compared
/// only with the words that begin as it does.
class ListedWords {
 public:
  ListedWords() = default;
  /// \a words as phrases hold them; a word that Shift-JIS cannot hold throws Error
  /// not_shift_jis.
  explicit ListedWords(const std::vector<AvoidedWord>& words);
  bool empty() const { return words_.empty(); }
  /// The longest word that \a text begins with, or none.
  const ListedWord* longest_at(std::string_view text) const;

 private:
  std::vector<ListedWord> words_;
  // The words by their first two bytes (by their one byte, for a word of one), longest first.
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> by_start_;
};

/// The listed words that stand in the Shift-JIS \a phrase, in the order they stand there: each
/// begins at a character of the phrase, a lead byte taking the byte after it as the composer
/// reads it, so that no word is found from the second byte of a character. Where several begin
/// at one character the longest is taken, and the search goes on after it.
std::vector<const ListedWord*> words_in(std::string_view phrase, const ListedWords& words);

}  // namespace mojak::core
