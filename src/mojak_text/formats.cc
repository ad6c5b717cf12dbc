// The output formats of mojak-text.
#include "mojak_text/formats.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "mojak_text/sheets.h"

namespace mojak::text {

namespace {

// U+3000 IDEOGRAPHIC SPACE, which begins an indented paragraph.
constexpr std::string_view kUtf8Indent = "\xe3\x80\x80";
constexpr std::string_view kShiftJisIndent = "\x81\x40";  // 　

// Writes \a text with each byte that \a escape maps to a non-empty replacement replaced. Byte by
// byte is safe: HTML's special bytes are all below 0x40, so none is the trail byte of a Shift-JIS
// character, and JSON is only ever written in UTF-8.
template <typename Escape>
void put_escaped(Writer& writer, std::string_view text, Escape escape) {
  std::size_t run = 0;  // start of the bytes not yet written
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view replacement = escape(static_cast<unsigned char>(text[i]));
    if (replacement.empty()) continue;
    writer.put(text.substr(run, i - run));
    writer.put(replacement);
    run = i + 1;
  }
  writer.put(text.substr(run));
}

std::string_view html_escape(unsigned char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    default:
      return {};
  }
}

// "\u0000" to "\u001f", six bytes each.
constexpr std::array<char, 32 * 6> kControlEscapes = [] {
  constexpr char kHex[] = "0123456789abcdef";
  std::array<char, 32 * 6> table{};
  for (std::size_t c = 0; c < 32; ++c) {
    char* e = table.data() + c * 6;
    e[0] = '\\';
    e[1] = 'u';
    e[2] = e[3] = '0';
    e[4] = kHex[c >> 4];
    e[5] = kHex[c & 0xf];
  }
  return table;
}();

std::string_view json_escape(unsigned char c) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      break;
  }
  if (c >= 0x20) return {};
  return std::string_view(kControlEscapes.data() + c * 6, 6);
}

}  // namespace

std::string kanji_share(std::uint64_t kanji, std::uint64_t characters, ShareForm form) {
  const std::uint64_t permille =
      characters == 0 ? 0 : (kanji * 2000 + characters) / (2 * characters);
  const std::string whole = std::to_string(permille / (form == ShareForm::fraction ? 1000 : 10));
  const std::string part = std::to_string(permille % (form == ShareForm::fraction ? 1000 : 10));
  if (form == ShareForm::percent) return whole + "." + part + "%";
  return whole + "." + std::string(3 - part.size(), '0') + part;
}

void Layout::paragraph(std::string_view text) {
  if (options_.genko) {
    genko(text);
    first_ = false;
    return;
  }
  if (options_.vertical) {
    if (first_) write_vertical_head(writer_);
    write_vertical_paragraph(text, options_.ruby.form == RubyForm::html, writer_);
    first_ = false;
    return;
  }
  switch (options_.format) {
    case Format::plain:
      plain(text);
      break;
    case Format::html:
      html(text);
      break;
    case Format::json:
      json(text);
      break;
    case Format::svg:  // always laid out on sheets
      break;
  }
  first_ = false;
}

void Layout::finish() {
  if (options_.genko && options_.format == Format::svg) {
    write_sheets_svg(lines_, sheet(), writer_);
  } else if (options_.genko && options_.format == Format::html) {
    write_sheets_page(lines_, sheet(), options_.paper, writer_);
  } else if (options_.vertical) {
    if (first_) write_vertical_head(writer_);
    write_vertical_end(writer_);
  } else if (options_.format == Format::json && options_.ruby.form != RubyForm::none) {
    writer_.put(first_ ? "{\"paragraphs\": []" : "]");
    writer_.put(", \"characters\": " + std::to_string(characters_) +
                ", \"kanji\": " + std::to_string(kanji_) + ", \"kanji share\": " +
                kanji_share(kanji_, characters_, ShareForm::fraction) + "}\n");
  } else if (options_.format == Format::json) {
    writer_.put(first_ ? "[]\n" : "]\n");
  }
}

ManuscriptOptions Layout::sheet() const {
  ManuscriptOptions sheet = options_.sheet;
  sheet.encoding = options_.encoding;
  return sheet;
}

namespace {

// A ruby group written back in its form around its base.
std::string with_ruby(RubyForm form, std::string_view base, std::string_view reading) {
  const std::string b(base), r(reading);
  switch (form) {
    case RubyForm::html:
      return "<ruby>" + b + "<rp>\xef\xbc\x88</rp><rt>" + r +  // （
             "</rt><rp>\xef\xbc\x89</rp></ruby>";              // ）
    case RubyForm::aozora:
      return "\xef\xbd\x9c" + b + "\xe3\x80\x8a" + r + "\xe3\x80\x8b";  // ｜ 《 》
    case RubyForm::paren:
      return b + "\xef\xbc\x88" + r + "\xef\xbc\x89";  // （ ）
    case RubyForm::none:
      break;
  }
  return b;
}

// A manuscript line's text with the ruby of the groups whose base begins on it, written over
// the part of the base that the line holds. The squares hold the text itself: HTML ruby gets
// its & < > escaped again.
std::string text_with_ruby(const ManuscriptLine& line, RubyForm form) {
  const auto text_of = [form](std::string_view characters) {
    std::string out;
    for (const char c : characters) {
      const std::string_view escape = form == RubyForm::html && c != '"'
                                          ? html_escape(static_cast<unsigned char>(c))
                                          : std::string_view();
      if (escape.empty()) {
        out += c;
      } else {
        out += escape;
      }
    }
    return out;
  };
  std::string text;
  const std::vector<ManuscriptSquare>& squares = line.squares;
  for (std::size_t i = 0; i < squares.size();) {
    const ManuscriptSquare& square = squares[i];
    if (square.ruby.empty()) {
      text += text_of(square.body + square.marks);
      ++i;
      continue;
    }
    const std::size_t end =
        std::min(squares.size(), i + static_cast<std::size_t>(std::max(square.ruby_squares, 1)));
    std::string base, marks;
    for (; i < end; ++i) {
      base += squares[i].body;
      marks += squares[i].marks;  // a mark hung in the last square of the line
    }
    text += with_ruby(form, text_of(base), text_of(square.ruby)) + text_of(marks);
  }
  return text;
}

}  // namespace

// Plain text is written a line at a time, a form feed before each sheet but the first; a
// picture or a page needs every line before it can draw.
void Layout::genko(std::string_view text) {
  ManuscriptOptions wanted = sheet();
  const bool ruby = options_.ruby.form != RubyForm::none;
  // Plain text needs no squares, but to write the ruby of the groups its lines hold.
  wanted.squares = options_.format != Format::plain || ruby;
  wanted.ruby = options_.ruby.form;
  std::vector<ManuscriptLine> lines = manuscript(text, wanted);
  if (options_.format != Format::plain) {
    for (ManuscriptLine& line : lines) lines_.push_back(std::move(line));
    return;
  }
  const auto rows = static_cast<std::uint64_t>(options_.sheet.rows);
  for (const ManuscriptLine& line : lines) {
    if (lines_written_ != 0 && lines_written_ % rows == 0) writer_.put("\f");
    writer_.put(ruby ? text_with_ruby(line, options_.ruby.form) : line.text);
    writer_.put("\n");
    ++lines_written_;
  }
}

void Layout::plain(std::string_view text) {
  if (!first_) writer_.put("\n");
  if (options_.width > 0) {
    for (const std::string& line : wrap(text, {options_.width, options_.indent, options_.encoding,
                                               options_.hang, options_.ruby.form})) {
      writer_.put(line);
      writer_.put("\n");
    }
    return;
  }
  if (options_.indent)
    writer_.put(options_.encoding == Encoding::utf8 ? kUtf8Indent : kShiftJisIndent);
  writer_.put(text);
  writer_.put("\n");
}

void Layout::html(std::string_view text) {
  writer_.put("<p>");
  // The library writes HTML ruby with the text's & < > escaped; the quotation mark is escaped
  // here as in a paragraph without ruby, and the markup holds none.
  if (options_.ruby.form == RubyForm::html) {
    put_escaped(writer_, text, [](unsigned char c) {
      return c == '"' ? std::string_view("&quot;") : std::string_view();
    });
  } else {
    put_escaped(writer_, text, html_escape);
  }
  writer_.put("</p>\n");
}

void Layout::json(std::string_view text) {
  if (options_.ruby.form != RubyForm::none) {
    json_words(text);
    return;
  }
  writer_.put(first_ ? "[\"" : ",\"");
  put_escaped(writer_, text, json_escape);
  writer_.put("\"");
}

namespace {

// The text of HTML with its & < > written as themselves again.
std::string unescaped_html(std::string_view html) {
  std::string text;
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '&') {
      const std::string_view rest = html.substr(i);
      const std::pair<std::string_view, char> entities[] = {
          {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
      bool found = false;
      for (const auto& [entity, c] : entities) {
        if (!rest.starts_with(entity)) continue;
        text += c;
        i += entity.size() - 1;
        found = true;
        break;
      }
      if (found) continue;
    }
    text += html[i];
  }
  return text;
}

}  // namespace

// A paragraph composed with HTML ruby, as its pieces in order: each ruby group's base with its
// reading, and the text between the groups with an empty reading.
void Layout::json_words(std::string_view html) {
  writer_.put(first_ ? "{\"paragraphs\": [[" : ", [");
  bool first_piece = true;
  const auto piece = [&](std::string_view base, std::string_view reading) {
    if (base.empty()) return;
    writer_.put(first_piece ? "{\"base\": \"" : ", {\"base\": \"");
    put_escaped(writer_, unescaped_html(base), json_escape);
    writer_.put("\", \"reading\": \"");
    put_escaped(writer_, unescaped_html(reading), json_escape);
    writer_.put("\"}");
    first_piece = false;
  };
  constexpr std::string_view kOpen = "<ruby>", kBaseEnd = "<rp>", kReading = "<rt>",
                             kReadingEnd = "</rt>", kClose = "</ruby>";
  for (std::size_t at = 0; at < html.size();) {
    const std::size_t open = html.find(kOpen, at);
    piece(html.substr(at, open - at), {});
    if (open == std::string_view::npos) break;
    const std::size_t base = open + kOpen.size();
    const std::size_t base_end = html.find(kBaseEnd, base);
    const std::size_t reading = html.find(kReading, base_end);
    const std::size_t reading_end = html.find(kReadingEnd, reading);
    const std::size_t close = html.find(kClose, reading_end);
    if (close == std::string_view::npos) {  // never so from the library: kept as text
      piece(html.substr(open), {});
      break;
    }
    piece(html.substr(base, base_end - base),
          html.substr(reading + kReading.size(), reading_end - reading - kReading.size()));
    at = close + kClose.size();
  }
  writer_.put("]");
  ManuscriptOptions counted;  // counting only: the sheet's size does not matter
  counted.squares = false;
  counted.ruby = RubyForm::html;
  const SheetCount count = count_sheets(html, counted);
  characters_ += count.characters;
  kanji_ += count.kanji;
}

}  // namespace mojak::text
