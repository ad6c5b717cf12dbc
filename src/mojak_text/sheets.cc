// Manuscript sheets as a picture and as printed pages, and a page of vertical writing.
#include "mojak_text/sheets.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace mojak::text {

namespace {

// The drawing of one sheet, in the picture's units (pixels at 100%): each manuscript line is a
// column of squares, right to left, with a narrow strip beside each square (where readings
// go), and the fold down the middle of the sheet.
constexpr int kSquare = 24;
constexpr int kStrip = 8;
constexpr int kPitch = kSquare + kStrip;
constexpr int kFold = 32;
constexpr int kSideMargin = 40;
constexpr int kTopMargin = 36;
constexpr int kBetweenSheets = 16;
constexpr std::string_view kGridColour = "#b5462f";  // the red-brown of manuscript paper
constexpr std::string_view kPaperColour = "#fffdf6";

struct Geometry {
  int columns, rows;
  int width() const { return 2 * kSideMargin + rows * kPitch + (rows > 1 ? kFold : 0); }
  int height() const { return 2 * kTopMargin + columns * kSquare; }
  // The left edge of the square column of line \a row (0 the rightmost); the lines of the
  // sheet's right half stand right of the fold.
  int square_left(int row) const {
    int x = width() - kSideMargin - (row + 1) * kPitch + kStrip / 2;
    if (rows > 1 && row >= (rows + 1) / 2) x -= kFold;
    return x;
  }
};

std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string number(int n) { return std::to_string(n); }

constexpr std::string_view kStyle =
    "<style>"
    // The classes below size their text over this rule.
    "text{font-family:'Noto Serif CJK JP','IPAexMincho','IPAMincho',serif;"
    "font-size:20px;fill:#1a1a1a}"
    // Vertical writing turns brackets and the long-vowel mark and sets 、。 in the upper right.
    ".v{writing-mode:vertical-rl;text-anchor:middle}"
    ".h{text-anchor:middle;dominant-baseline:central;font-size:13px}"
    ".hung{font-size:13px}"
    ".pair{font-size:12px}"
    ".r{font-size:7px}"
    "</style>";

// One sheet: the paper, the grid and the lines \a first to \a first + rows of \a lines.
void put_sheet(std::string& out, const std::vector<ManuscriptLine>& lines, std::size_t first,
               const Geometry& g, int top) {
  out += "<g class=\"sheet\" transform=\"translate(0," + number(top) + ")\">";
  out += "<rect width=\"" + number(g.width()) + "\" height=\"" + number(g.height()) + "\" fill=\"" +
         std::string(kPaperColour) + "\"/>";
  // The grid: a frame round each line's squares, the squares' edges across it, and the frame
  // of the whole.
  out += "<g fill=\"none\" stroke=\"" + std::string(kGridColour) + "\" stroke-width=\"0.8\">";
  const int grid_top = kTopMargin, grid_bottom = kTopMargin + g.columns * kSquare;
  for (int row = 0; row < g.rows; ++row) {
    const int x = g.square_left(row);
    std::string path = "M" + number(x) + " " + number(grid_top) + "h" + number(kSquare) + "v" +
                       number(g.columns * kSquare) + "h-" + number(kSquare) + "z";
    for (int c = 1; c < g.columns; ++c)
      path += "M" + number(x) + " " + number(grid_top + c * kSquare) + "h" + number(kSquare);
    out += "<path d=\"" + path + "\"/>";
  }
  const int frame_left = kSideMargin - kStrip / 2,
            frame_right = g.width() - kSideMargin + kStrip / 2;
  out += "<rect x=\"" + number(frame_left) + "\" y=\"" + number(grid_top - kStrip / 2) +
         "\" width=\"" + number(frame_right - frame_left) + "\" height=\"" +
         number(grid_bottom - grid_top + kStrip) + "\" stroke-width=\"1.6\"/>";
  if (g.rows > 1) {
    // The fold, with the fish-tail marks that show where to fold the sheet.
    const int fold_left = g.square_left((g.rows + 1) / 2 - 1) - kStrip / 2 - kFold;
    const int middle = fold_left + kFold / 2;
    out += "<path d=\"M" + number(fold_left) + " " + number(grid_top - kStrip / 2) + "v" +
           number(grid_bottom - grid_top + kStrip) + "M" + number(fold_left + kFold) + " " +
           number(grid_top - kStrip / 2) + "v" + number(grid_bottom - grid_top + kStrip) + "\"/>";
    const int mark = grid_top + 3 * kSquare;
    out += "<path fill=\"" + std::string(kGridColour) + "\" d=\"M" + number(fold_left + 4) + " " +
           number(mark) + "h" + number(kFold - 8) + "v10l-" + number(kFold / 2 - 4) + " -6l-" +
           number(kFold / 2 - 4) + " 6z\"/>";
    out += "<path stroke-dasharray=\"2 3\" d=\"M" + number(middle) + " " + number(mark + 14) + "V" +
           number(grid_bottom - kSquare) + "\"/>";
  }
  out += "</g>";
  // The text, line by line; each square's character in its middle, its marks after it.
  for (int row = 0; row < g.rows && first + static_cast<std::size_t>(row) < lines.size(); ++row) {
    const ManuscriptLine& line = lines[first + static_cast<std::size_t>(row)];
    const double centre_x = g.square_left(row) + kSquare / 2.0;
    out += "<g class=\"line\">";
    for (std::size_t s = 0; s < line.squares.size(); ++s) {
      const ManuscriptSquare& square = line.squares[s];
      const double top_y = grid_top + static_cast<double>(s) * kSquare;
      const double centre_y = top_y + kSquare / 2.0;
      char at[64];
      if (!square.body.empty()) {
        const bool across = square.half_width;  // set upright across the column
        std::snprintf(at, sizeof at, "%g\" y=\"%g", centre_x, centre_y);
        out += std::string("<text class=\"") + (across ? "h" : "v") + "\" x=\"" + at + "\">" +
               escaped(square.body) + "</text>";
      }
      if (!square.ruby.empty()) {
        // A reading, small in the strip right of the squares of its kanji, beside their middle;
        // of a base that runs on to the next line, beside the part on this one.
        const auto here = std::min<std::size_t>(static_cast<std::size_t>(square.ruby_squares),
                                                line.squares.size() - s);
        std::snprintf(at, sizeof at, "%g\" y=\"%g", g.square_left(row) + kSquare + kStrip / 2.0,
                      top_y + static_cast<double>(here) * kSquare / 2.0);
        out +=
            std::string("<text class=\"v r\" x=\"") + at + "\">" + escaped(square.ruby) + "</text>";
      }
      if (!square.marks.empty()) {
        // A mark alone in its square is set there as vertical writing sets it, in the square's
        // upper right; 。」 share the square, each at half size. A mark hung after a character
        // goes smaller into the lower right of that character's square, where it is read after
        // the character.
        const bool hung = !square.body.empty();
        const bool pair = !hung && square.marks.size() > 3;
        const double x = hung ? centre_x + kSquare * 0.25 : centre_x;
        const double y = hung ? top_y + kSquare * 0.8 : centre_y;
        std::snprintf(at, sizeof at, "%g\" y=\"%g", x, y);
        out += std::string("<text class=\"v") +
               (hung   ? " hung"
                : pair ? " pair"
                       : "") +
               "\" x=\"" + at + "\">" + escaped(square.marks) + "</text>";
      }
    }
    out += "</g>";
  }
  out += "</g>\n";
}

std::size_t sheet_count(const std::vector<ManuscriptLine>& lines, int rows) {
  const std::size_t r = static_cast<std::size_t>(rows);
  return lines.empty() ? 1 : (lines.size() + r - 1) / r;
}

}  // namespace

void write_sheets_svg(const std::vector<ManuscriptLine>& lines, const ManuscriptOptions& sheet,
                      Writer& writer) {
  const Geometry g{sheet.columns, sheet.rows};
  const std::size_t sheets = sheet_count(lines, sheet.rows);
  const int height = static_cast<int>(sheets) * (g.height() + kBetweenSheets) - kBetweenSheets;
  writer.put(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      number(g.width()) + "\" height=\"" + number(height) + "\" viewBox=\"0 0 " +
      number(g.width()) + " " + number(height) + "\">");
  writer.put(kStyle);
  writer.put("\n");
  std::string out;
  for (std::size_t i = 0; i < sheets; ++i) {
    out.clear();
    put_sheet(out, lines, i * static_cast<std::size_t>(sheet.rows), g,
              static_cast<int>(i) * (g.height() + kBetweenSheets));
    writer.put(out);
  }
  writer.put("</svg>\n");
}

void write_sheets_page(const std::vector<ManuscriptLine>& lines, const ManuscriptOptions& sheet,
                       Paper paper, Writer& writer) {
  PaperName size = kPaperNames[0];
  for (const PaperName& p : kPaperNames)
    if (p.paper == paper) size = p;
  const std::string w = number(size.width_mm), h = number(size.height_mm);
  const Geometry g{sheet.columns, sheet.rows};
  writer.put(
      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>\xe5\x8e\x9f\xe7\xa8\xbf\xe7\x94\xa8\xe7\xb4\x99</title>\n"  // 原稿用紙
      "<style>\n@page{size:" +
      w + "mm " + h +
      "mm;margin:0}\n"
      "html,body{margin:0;padding:0;background:#eee}\n"
      // A sheet fills its page, a little less than the paper so that rounding makes no page
      // more; each sheet after the first begins a page.
      ".page{width:" +
      w + "mm;height:" + number(size.height_mm - 1) +
      "mm;overflow:hidden;display:flex;align-items:center;justify-content:center;"
      "background:#fff}\n"
      ".page+.page{break-before:page}\n"
      ".page svg{width:" +
      number(size.width_mm - 16) + "mm;height:" + number(size.height_mm - 17) +
      "mm}\n</style>\n</head>\n<body>\n");
  const std::size_t sheets = sheet_count(lines, sheet.rows);
  std::string out;
  for (std::size_t i = 0; i < sheets; ++i) {
    out = "<div class=\"page\"><svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
          number(g.width()) + " " + number(g.height()) + "\">";
    out += kStyle;
    put_sheet(out, lines, i * static_cast<std::size_t>(sheet.rows), g, 0);
    out += "</svg></div>\n";
    writer.put(out);
  }
  writer.put("</body>\n</html>\n");
}

void write_vertical_head(Writer& writer) {
  writer.put(
      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>\xe7\xb8\xa6\xe6\x9b\xb8\xe3\x81\x8d</title>\n"  // 縦書き
      "<style>\n"
      "html,body{writing-mode:vertical-rl}\n"
      "body{margin:2rem;font-family:'Noto Serif CJK JP','IPAexMincho',serif;"
      "font-size:1.25rem;line-height:1.9;line-break:strict}\n"
      "p{margin:0;text-indent:1em}\n"
      // Two-digit numbers stand upright across the line, as vertical writing sets them.
      ".tcy{text-combine-upright:all}\n"
      "</style>\n</head>\n<body>\n");
}

void write_vertical_paragraph(std::string_view text, bool markup, Writer& writer) {
  std::string out = "<p>";
  // ASCII digits are never part of a longer UTF-8 character, so a run is found byte by byte.
  const auto digit = [&](std::size_t i) {
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
  };
  for (std::size_t i = 0; i < text.size();) {
    if (digit(i) && (i == 0 || !digit(i - 1))) {
      std::size_t end = i;
      while (digit(end)) ++end;
      if (end - i == 2) {
        out += "<span class=\"tcy\">" + std::string(text.substr(i, 2)) + "</span>";
      } else {
        out += text.substr(i, end - i);
      }
      i = end;
      continue;
    }
    if (markup && text[i] != '"') {
      out += text[i];
    } else {
      out += escaped(text.substr(i, 1));
    }
    ++i;
  }
  out += "</p>\n";
  writer.put(out);
}

void write_vertical_end(Writer& writer) { writer.put("</body>\n</html>\n"); }

}  // namespace mojak::text
