// MeCab over one dictionary, whatever its fields: the Analyzer reads IPADIC's from it, and the
// tools compare with a second dictionary (UniDic) through it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mojak::analysis {

/// A morpheme as MeCab gives it: its surface and the fields of its feature, unquoted.
struct RawMorpheme {
  std::string surface;
  std::vector<std::string> fields;
  bool unknown = false;  // a word the dictionary does not hold
};

/// MeCab's tagger over the dictionary in \a folder (its own dicrc read in place of the
/// system's mecabrc). Error not_available, saying what to install, when this build lacks MeCab
/// or libmecab.so.2 or the dictionary cannot be opened, or the dictionary is not UTF-8.
class Tagger {
 public:
  explicit Tagger(const std::string& folder);
  ~Tagger();
  Tagger(Tagger&&) noexcept;
  Tagger& operator=(Tagger&&) noexcept;

  /// The morphemes of \a utf8, white space left out. Error moved_from when moved from.
  std::vector<RawMorpheme> parse(std::string_view utf8) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// The fields of a MeCab feature: comma-separated, a field that holds a comma in double quotes
/// (a doubled quote stands for one).
std::vector<std::string> split_feature(std::string_view feature);

}  // namespace mojak::analysis
