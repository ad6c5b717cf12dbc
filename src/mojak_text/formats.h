// mojak-text's output formats: plain text (optionally wrapped and indented), HTML paragraphs and
// a JSON array, manuscript sheets and vertical pages, laid out paragraph by paragraph as the
// composer hands them over.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mojak_text/options.h"
#include "mojak_text/writer.h"

namespace mojak::text {

enum class ShareForm { fraction, percent };
/// The share of \a kanji among \a characters, to the thousandth: "0.352" as a fraction, "35.2%"
/// as a percentage; nothing of nothing is 0.
std::string kanji_share(std::uint64_t kanji, std::uint64_t characters, ShareForm form);

/// Lays each paragraph out in the format that \a options ask for and hands the bytes to a writer.
class Layout {
 public:
  Layout(const Options& options, Writer& writer) : options_(options), writer_(writer) {}

  /// Writes one paragraph, with what separates it from the one before.
  void paragraph(std::string_view text);
  /// Writes what closes the text.
  void finish();

 private:
  void plain(std::string_view text);
  void html(std::string_view text);
  void json(std::string_view text);
  void json_words(std::string_view html);
  void genko(std::string_view text);

  /// The sheet laid out on, in the encoding written.
  ManuscriptOptions sheet() const;

  const Options& options_;
  Writer& writer_;
  bool first_ = true;
  std::uint64_t lines_written_ = 0;    // --genko, plain: the manuscript lines written so far
  std::vector<ManuscriptLine> lines_;  // a picture or a page of sheets: drawn at the end
  std::uint64_t characters_ = 0;       // json with ruby: the text's characters so far
  std::uint64_t kanji_ = 0;            // and its kanji
};

}  // namespace mojak::text
