// Manuscript paper: a text set into the squares of sheets, and its length counted in them.
#include "core/manuscript.h"

#include <algorithm>
#include <string>

#include "core/byte_source.h"
#include "core/decoded_source.h"
#include "core/encoding.h"
#include "core/length.h"
#include "core/ruby_text.h"

namespace mojak {

namespace genko {
namespace {

// U+3000 IDEOGRAPHIC SPACE and the byte-order mark U+FEFF in UTF-8.
constexpr std::string_view kUtf8Indent = "\xe3\x80\x80";
constexpr std::string_view kUtf8Mark = "\xef\xbb\xbf";
// The sides of a sheet that anyone could want, and far within what the counts can hold.
constexpr int kMaxSide = 10000;

std::string_view indent_of(Encoding encoding) {
  return encoding == Encoding::shift_jis ? wrapping::kIdeographicSpace.shift_jis : kUtf8Indent;
}

bool is_entry(std::string_view character, Encoding encoding, const wrapping::TableEntry& entry) {
  if (encoding == Encoding::shift_jis) return character == entry.shift_jis;
  const core::Utf8Character c = core::utf8_character(character);
  return c.status == core::Utf8Character::Status::character && c.code == entry.code_point;
}

template <std::size_t N>
bool in_table(std::string_view character, Encoding encoding,
              const wrapping::TableEntry (&table)[N]) {
  return std::any_of(std::begin(table), std::end(table), [&](const wrapping::TableEntry& e) {
    return is_entry(character, encoding, e);
  });
}

// Calls \a each with every paragraph of \a text: its lines, without CR LF or LF, a UTF-8
// byte-order mark at the start left out.
template <typename Each>
void for_each_paragraph(std::string_view text, Encoding encoding, Each each) {
  if (encoding == Encoding::utf8 && text.starts_with(kUtf8Mark)) text.remove_prefix(3);
  // A line feed or a CR is never part of a two-byte Shift-JIS character.
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with(indent_of(encoding))) line.remove_prefix(indent_of(encoding).size());
    each(line);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

}  // namespace

void check_options(const ManuscriptOptions& options) {
  if (options.columns < 2 || options.columns > kMaxSide || options.rows < 1 ||
      options.rows > kMaxSide) {
    throw Error(Error::Code::invalid_argument,
                "a manuscript sheet must have 2 to " + std::to_string(kMaxSide) +
                    " squares in a line and 1 to " + std::to_string(kMaxSide) + " lines, not " +
                    std::to_string(options.columns) + "x" + std::to_string(options.rows));
  }
  if (options.encoding != Encoding::utf8 && options.encoding != Encoding::shift_jis) {
    throw Error(Error::Code::unsupported_encoding,
                "only UTF-8 and Shift-JIS text can be laid out on manuscript sheets");
  }
}

ParagraphCount lay_out(std::string_view paragraph, const ManuscriptOptions& options,
                       std::vector<ManuscriptLine>* lines, const std::vector<RubySpan>* groups) {
  ParagraphCount count;
  if (paragraph.empty()) return count;
  const Encoding encoding = options.encoding;
  ManuscriptLine line;
  const bool squares = lines != nullptr && options.squares;
  if (lines != nullptr) {
    if (squares) line.squares.push_back({std::string(indent_of(encoding)), {}});
    line.text = indent_of(encoding);
  }
  count.lines = 1;
  int used = 1;            // squares begun on the line, the indent's among them
  bool half_open = false;  // the last square holds one half-width character and has room
  // The ruby group being laid out: the line and square where its base began, and its end.
  std::size_t next_group = 0, group_end = 0, group_line = 0, group_square = 0;
  bool in_group = false;
  const auto group_square_at = [&]() -> ManuscriptSquare& {
    return group_line == lines->size() ? line.squares[group_square]
                                       : (*lines)[group_line].squares[group_square];
  };
  // After each unit is placed: \a begun, whether it began a square.
  const auto placed = [&](std::size_t unit_begin, bool begun) {
    if (!squares || groups == nullptr) return;
    if (in_group && unit_begin >= group_end) in_group = false;
    if (in_group && begun) ++group_square_at().ruby_squares;
    if (next_group < groups->size() && (*groups)[next_group].begin == unit_begin) {
      const RubySpan& group = (*groups)[next_group++];
      in_group = true;
      group_end = group.end;
      group_line = lines->size();
      group_square = line.squares.size() - 1;
      group_square_at().ruby = group.reading;
      group_square_at().ruby_squares = 1;
    }
  };
  for (std::size_t at = 0; at < paragraph.size();) {
    const std::size_t unit_begin = at;
    const std::string_view rest = paragraph.substr(at);
    const wrapping::Character c = wrapping::first_character(rest, encoding);
    std::size_t size = c.size;
    bool mark = false;
    // Only a character that wrapping keeps from a line start can be a mark.
    if (c.kind == wrapping::Kind::hanging || c.kind == wrapping::Kind::no_begin) {
      const std::string_view character = rest.substr(0, size);
      mark = in_table(character, encoding, kHangingMarks);
      if (size < rest.size() && is_entry(character, encoding, kSharingStop)) {
        const std::size_t next = wrapping::first_character(rest.substr(size), encoding).size;
        if (in_table(rest.substr(size, next), encoding, kSharingBrackets)) {
          size += next;
          ++count.characters;
        }
      }
    }
    const std::string_view unit = rest.substr(0, size);
    at += size;
    ++count.characters;
    const bool half = c.half_widths == 1;
    if (half && half_open) {
      half_open = false;
      if (squares) line.squares.back().body += unit;
      if (lines != nullptr) line.text += unit;
      placed(unit_begin, false);
      continue;
    }
    half_open = false;
    if (used == options.columns) {
      if (mark) {  // hangs in the last square
        if (squares) line.squares.back().marks += unit;
        if (lines != nullptr) line.text += unit;
        placed(unit_begin, false);
        continue;
      }
      if (lines != nullptr) {
        lines->push_back(std::move(line));
        line = {};
      }
      used = 0;
      ++count.lines;
    }
    ++used;
    half_open = half;
    if (squares) {
      if (mark) {
        line.squares.push_back({{}, std::string(unit)});
      } else {
        line.squares.push_back({std::string(unit), {}, half});
      }
    }
    if (lines != nullptr) line.text += unit;
    placed(unit_begin, true);
  }
  if (lines != nullptr) lines->push_back(std::move(line));
  count.last_squares = used;
  return count;
}

}  // namespace genko

namespace genko {
namespace {

// The base of \a paragraph written in ruby form \a form, and its groups.
std::string ruby_base(std::string_view paragraph, RubyForm form, Encoding encoding,
                      std::vector<RubySpan>& groups) {
  std::string base;
  for (const core::RubyPiece& piece : core::ruby_pieces(paragraph, encoding, form)) {
    const std::size_t begin = base.size();
    base += core::ruby_base(paragraph.substr(piece.base_begin, piece.base_end - piece.base_begin),
                            encoding, form);
    if (piece.group())
      groups.push_back({begin, base.size(),
                        std::string(paragraph.substr(piece.reading_begin,
                                                     piece.reading_end - piece.reading_begin))});
  }
  return base;
}

}  // namespace
}  // namespace genko

std::vector<ManuscriptLine> manuscript(std::string_view text, const ManuscriptOptions& options) {
  genko::check_options(options);
  std::vector<ManuscriptLine> lines;
  genko::for_each_paragraph(text, options.encoding, [&](std::string_view paragraph) {
    if (options.ruby == RubyForm::none) {
      genko::lay_out(paragraph, options, &lines);
      return;
    }
    std::vector<genko::RubySpan> groups;
    const std::string base = genko::ruby_base(paragraph, options.ruby, options.encoding, groups);
    genko::lay_out(base, options, &lines, &groups);
  });
  return lines;
}

SheetCount count_sheets(std::string_view text, const ManuscriptOptions& options) {
  genko::check_options(options);
  SheetCount count;
  int last_squares = 0;
  genko::for_each_paragraph(text, options.encoding, [&](std::string_view paragraph) {
    std::string base;
    if (options.ruby != RubyForm::none) {
      base = core::ruby_base(paragraph, options.encoding, options.ruby);
      paragraph = base;
    }
    count.kanji += kanji_count(paragraph, options.encoding);
    const genko::ParagraphCount p = genko::lay_out(paragraph, options, nullptr);
    if (p.lines == 0) return;
    count.characters += p.characters;
    count.lines += p.lines;
    last_squares = p.last_squares;
  });
  if (count.lines == 0) return count;
  const std::uint64_t rows = static_cast<std::uint64_t>(options.rows);
  const std::uint64_t columns = static_cast<std::uint64_t>(options.columns);
  count.sheets = (count.lines + rows - 1) / rows;
  count.squares_left = count.sheets * rows * columns -
                       ((count.lines - 1) * columns + static_cast<std::uint64_t>(last_squares));
  return count;
}

Encoding text_encoding(std::string_view bytes) {
  // ASCII alone reads the same either way.
  if (std::all_of(bytes.begin(), bytes.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return Encoding::utf8;
  // Settled as a dictionary file's encoding is, by its mark or else by its bytes: read through,
  // since a head of ASCII settles nothing.
  core::MemorySource raw(bytes);
  core::DecodedSource decoded(raw, DictionaryEncoding::automatic,
                              [](const core::ConversionFault&) {});
  char buffer[1 << 16];
  while (decoded.read(buffer, sizeof buffer) > 0) {
    if (decoded.found().utf8) return Encoding::utf8;
  }
  return decoded.found().utf8 ? Encoding::utf8 : Encoding::shift_jis;
}

std::uint64_t characters_for_lines(const Dictionary& dictionary, std::uint64_t lines,
                                   std::uint32_t seed, const ManuscriptOptions& options) {
  genko::check_options(options);
  if (lines == 0)
    throw Error(Error::Code::invalid_argument, "a text's length must be at least 1 line");
  // The text is measured in Shift-JIS, where the cut of Length::chars() is made.
  ManuscriptOptions shift_jis = options;
  shift_jis.encoding = Encoding::shift_jis;
  const std::string kt = dictionary.full_stop(Encoding::shift_jis);
  const std::string tt = dictionary.comma(Encoding::shift_jis);
  const auto lines_of = [&](std::string_view paragraph) {
    return genko::lay_out(paragraph, shift_jis, nullptr).lines;
  };
  Paragraphs paragraphs(dictionary, Length::paragraphs(UINT64_MAX), seed, Encoding::shift_jis);
  std::uint64_t left = lines, characters = 0;
  // As Length::chars() does, empty paragraphs are passed over, and a long run of them shows a
  // dictionary that composes nothing.
  constexpr int kEmptyParagraphLimit = 1000;
  for (int empty = 0;;) {
    const std::string_view paragraph = paragraphs.next();
    const std::uint64_t count = core::character_count(paragraph);
    if (count == 0) {
      if (++empty == kEmptyParagraphLimit)
        throw Error(Error::Code::empty_text, "the dictionary composes no characters");
      continue;
    }
    const std::uint64_t taken = lines_of(paragraph);
    if (taken < left) {
      left -= taken;
      characters += count;
      continue;
    }
    if (taken == left) return characters + count;
    // The longest cut that still fits: a cut of one character is the full stop alone, which
    // takes one line.
    std::uint64_t fits = 1, too_long = count;
    while (too_long - fits > 1) {
      const std::uint64_t middle = fits + (too_long - fits) / 2;
      if (lines_of(core::cut_text(paragraph, middle, kt, tt)) <= left) {
        fits = middle;
      } else {
        too_long = middle;
      }
    }
    return characters + fits;
  }
}

void compose_lines(const Dictionary& dictionary, std::uint64_t lines, std::uint32_t seed,
                   const ManuscriptOptions& options,
                   const std::function<void(std::string_view paragraph)>& paragraph) {
  const std::uint64_t characters = characters_for_lines(dictionary, lines, seed, options);
  compose(dictionary, Length::chars(characters), seed, options.encoding, paragraph);
}

}  // namespace mojak
