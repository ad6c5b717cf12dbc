// mojak-text's pictures and pages of a text: manuscript sheets drawn in SVG (alone, or one a
// printed page of HTML), and an HTML page in vertical writing.
#pragma once

#include <string_view>
#include <vector>

#include "mojak/mojak.h"
#include "mojak_text/options.h"
#include "mojak_text/writer.h"

namespace mojak::text {

/// Draws \a lines (UTF-8) on sheets of \a sheet's size, one below the other, as one SVG picture.
void write_sheets_svg(const std::vector<ManuscriptLine>& lines, const ManuscriptOptions& sheet,
                      Writer& writer);

/// Writes an HTML page that prints each sheet of \a lines on a page of \a paper, landscape.
void write_sheets_page(const std::vector<ManuscriptLine>& lines, const ManuscriptOptions& sheet,
                       Paper paper, Writer& writer);

/// An HTML page in vertical writing: its head, one paragraph, and its end.
void write_vertical_head(Writer& writer);
/// \a markup: the text is HTML already (ruby markup, its own & < > escaped).
void write_vertical_paragraph(std::string_view text, bool markup, Writer& writer);
void write_vertical_end(Writer& writer);

}  // namespace mojak::text
