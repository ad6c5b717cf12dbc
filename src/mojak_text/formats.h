// mojak-text's output formats: plain text (optionally wrapped and indented), HTML paragraphs and
// a JSON array, manuscript sheets and vertical pages, laid out paragraph by paragraph as the
// composer hands them over.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "mojak_text/options.h"
#include "mojak_text/writer.h"

namespace mojak::text {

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
  void genko(std::string_view text);

  /// The sheet laid out on, in the encoding written.
  ManuscriptOptions sheet() const;

  const Options& options_;
  Writer& writer_;
  bool first_ = true;
  std::uint64_t lines_written_ = 0;    // --genko, plain: the manuscript lines written so far
  std::vector<ManuscriptLine> lines_;  // a picture or a page of sheets: drawn at the end
};

}  // namespace mojak::text
