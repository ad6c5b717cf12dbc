// mojak: the analysis library, beside the core. It reads Japanese text with the morphological
// analyser MeCab, which it loads at run time (libmecab.so.2), so that a program linked with it
// runs where MeCab is not installed and says what to install when a call needs it.
#ifndef MOJAK_ANALYSIS_H
#define MOJAK_ANALYSIS_H

#include <mojak/mojak.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mojak {

/// The MeCab dictionary that every face names (never the system's default, which another
/// installed dictionary may have replaced).
inline constexpr std::string_view kMecabDictionary = "/var/lib/mecab/dic/ipadic-utf8";

struct AnalysisOptions {
  /// The folder of a MeCab dictionary with IPADIC's fields, in UTF-8.
  std::string mecab_dictionary = std::string(kMecabDictionary);
};

/// True when this build has MeCab's part (it is then loaded at run time).
MOJAK_EXPORT bool analysis_built();

/// One morpheme, as MeCab (IPADIC's fields) gives it, in UTF-8. A field that MeCab gives as *
/// is empty here, but for the base, which is then the surface.
struct Morpheme {
  std::string surface;
  std::string pos;  // 品詞: 名詞, 動詞, 形容詞, 助詞, 助動詞, 副詞, 記号, ...
  std::string pos_detail1;  // 品詞細分類1: 一般, サ変接続, 形容動詞語幹, 自立, 非自立, 格助詞...
  std::string pos_detail2;
  std::string pos_detail3;
  std::string conjugation_type;  // 活用型: 五段・カ行イ音便, 一段, サ変・スル ... ("" for *)
  std::string conjugation_form;  // 活用形: 基本形, 連用形, ... ("" for *)
  std::string base;              // 原形 (the surface when MeCab gives *)
  std::string reading;           // 読み in katakana; empty when MeCab has none (unknown words)
  bool unknown = false;          // a word MeCab's dictionary does not hold
};

/// MeCab over one dictionary. Opening loads libmecab.so.2 and the dictionary; failing, Error
/// not_available with what to install ("... install libmecab2 and mecab-ipadic-utf8"). One
/// Analyzer is used by one thread at a time.
class MOJAK_EXPORT Analyzer {
 public:
  explicit Analyzer(const AnalysisOptions& options = {});
  ~Analyzer();
  Analyzer(Analyzer&&) noexcept;
  Analyzer& operator=(Analyzer&&) noexcept;
  Analyzer(const Analyzer&) = delete;
  Analyzer& operator=(const Analyzer&) = delete;

  /// The morphemes of \a utf8 in order. MeCab leaves out white space, so the surfaces joined
  /// are the text without its spaces. Error moved_from on an Analyzer moved from.
  std::vector<Morpheme> parse(std::string_view utf8) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// The readings of every text that composing \a dictionary writes: each phrase analysed once, in
/// its own section's context (a noun as a noun, a predicate as a predicate: e.g. a predicate
/// analysed after a subject such as "それは", a subject marker after a noun), and each
/// predicate's joined form (as the composer joins it, with the comma mark) analysed as it reads.
/// A word gets a reading when it holds a kanji and MeCab knows it. A text holding a tab, a line
/// end, 《 or 》 is left out (it is composed without ruby). Error not_available as Analyzer.
MOJAK_EXPORT Readings read_phrases(const Dictionary& dictionary, const AnalysisOptions& = {});

/// A document that build_dictionary() reads.
struct Source {
  std::string name;  // as the dictionary's header names it
  std::string text;  // UTF-8
};

/// How build_dictionary() builds.
struct BuildOptions {
  /// "plain" (だ・である) or "polite" (です・ます): the subject markers, conjunctive phrases,
  /// sentence ends and settings that the dictionary takes.
  std::string style = "plain";
  /// At most this many phrases, 7 to 2499.
  int limit = 2499;
  /// Words that no phrase may hold (the installed word list, and the user's).
  std::vector<AvoidedWord> avoid;
  AnalysisOptions analysis;
};

/// What build_dictionary() did.
struct BuildReport {
  /// The phrases of each section, in file order: nouns, subject markers, adverbial phrases,
  /// transitive predicates, noun predicates, conjunctive phrases, sentence ends.
  std::array<int, 7> phrases{};
  int lines = 0;      // of every source
  int sentences = 0;  // analysed
  /// What was left out, and why: lines of a source, or distinct phrases; every reason is
  /// listed, in a fixed order, with 0 when nothing was left out for it.
  struct Skipped {
    std::string reason;
    int count = 0;
  };
  std::vector<Skipped> skipped;
  /// The checker's findings on the dictionary written (none is expected).
  CheckReport check;
};

/// A dictionary of the phrases of \a sources, as UTF-8 text with its byte-order mark, its
/// sections sorted by how often each phrase occurs; the same sources and options give the same
/// bytes. Error not_available without MeCab; invalid_argument for a style or limit out of range
/// and for sources that give no phrase to a section.
MOJAK_EXPORT std::string build_dictionary(const std::vector<Source>& sources,
                                          const BuildOptions& options = {},
                                          BuildReport* report = nullptr);

}  // namespace mojak

#endif  // MOJAK_ANALYSIS_H
