// Ruby in the core: placing a reading over a word's kanji, the levels, the forms' markup, and
// reading the markup back.
#include "core/ruby_text.h"

#include <algorithm>
#include <optional>

#include "core/encoding.h"
#include "core/kanji_table.h"
#include "core/length.h"

namespace mojak::core {

namespace {

// The code points of UTF-8 \a text (a byte that forms none becomes U+FFFD).
std::vector<char32_t> code_points(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character c = utf8_character(text.substr(at));
    const bool ok = c.status == Utf8Character::Status::character;
    out.push_back(ok ? c.code : kReplacement);
    at += ok ? c.size : 1;
  }
  return out;
}

// Kana as hiragana: the katakana that have a hiragana twin are moved onto it.
char32_t as_hiragana(char32_t c) { return c >= 0x30a1 && c <= 0x30f6 ? c - 0x60 : c; }

// Matches the runs \a runs[i..] against reading[at..]: kana runs must stand there as they are,
// each other run takes at least one character. \a spans gets each run's part of the reading.
bool match(const std::vector<std::pair<bool, std::vector<char32_t>>>& runs, std::size_t i,
           const std::vector<char32_t>& reading, std::size_t at,
           std::vector<std::pair<std::size_t, std::size_t>>& spans) {
  if (i == runs.size()) return at == reading.size();
  const auto& [kana, run] = runs[i];
  if (kana) {
    if (reading.size() - at < run.size()) return false;
    for (std::size_t k = 0; k < run.size(); ++k)
      if (as_hiragana(run[k]) != as_hiragana(reading[at + k])) return false;
    spans[i] = {at, at + run.size()};
    return match(runs, i + 1, reading, at + run.size(), spans);
  }
  // The shortest part first; the runs after it decide.
  for (std::size_t end = at + 1; end <= reading.size(); ++end) {
    spans[i] = {at, end};
    if (match(runs, i + 1, reading, end, spans)) return true;
  }
  return false;
}

}  // namespace

bool is_kanji(char32_t c) {
  return c == 0x3005 || (c >= 0x3400 && c <= 0x4dbf) || (c >= 0x4e00 && c <= 0x9fff) ||
         (c >= 0xf900 && c <= 0xfaff) || (c >= 0x20000 && c <= 0x3ffff);
}

std::vector<RubyPart> place_ruby(std::string_view surface, std::string_view reading) {
  const std::vector<char32_t> base = code_points(surface);
  if (reading.empty() || std::none_of(base.begin(), base.end(), is_kanji)) return {};
  const std::vector<char32_t> read = code_points(reading);
  // The surface in runs: kanji, and what lies between them (kana, and marks such as the
  // comma of a joined form), which the reading must hold as it stands.
  std::vector<std::pair<bool, std::vector<char32_t>>> runs;
  for (char32_t c : base) {
    const bool kana = !is_kanji(c);
    if (runs.empty() || runs.back().first != kana) runs.push_back({kana, {}});
    runs.back().second.push_back(c);
  }
  std::vector<std::pair<std::size_t, std::size_t>> spans(runs.size());
  // Reading part by part: the byte where each character of the reading begins.
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < reading.size();) {
    starts.push_back(at);
    const Utf8Character c = utf8_character(reading.substr(at));
    at += c.status == Utf8Character::Status::character ? c.size : 1;
  }
  starts.push_back(reading.size());
  std::vector<RubyPart> parts;
  if (runs.size() > 1 && match(runs, 0, read, 0, spans)) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
      RubyPart part{runs[i].second.size(), {}};
      if (!runs[i].first)
        part.reading = std::string(reading.substr(
            starts[spans[i].first], starts[spans[i].second] - starts[spans[i].first]));
      parts.push_back(std::move(part));
    }
    return parts;
  }
  parts.push_back({base.size(), std::string(reading)});
  return parts;
}

bool joyo_character(char32_t c) {
  // Code page 932 has no 𠮟 塡 剝 頰: its 叱 填 剥 頬 stand for them.
  switch (c) {
    case 0x53f1:  // 叱
      c = 0x20b9f;
      break;
    case 0x586b:  // 填
      c = 0x5861;
      break;
    case 0x5265:  // 剥
      c = 0x525d;
      break;
    case 0x982c:  // 頬
      c = 0x9830;
      break;
    default:
      break;
  }
  return std::binary_search(kanji::kJoyo, kanji::kJoyo + kanji::kJoyoCount, c);
}

int grade_of(char32_t c) {
  const std::uint32_t* begin = kanji::kGraded;
  const std::uint32_t* end = kanji::kGraded + kanji::kGradedCount;
  const std::uint32_t* at = std::lower_bound(begin, end, static_cast<std::uint32_t>(c) << 3);
  return at != end && (*at >> 3) == c ? static_cast<int>(*at & 7) : 0;
}

bool level_picks(std::string_view surface, const RubyLevel& level) {
  for (char32_t c : code_points(surface)) {
    if (!is_kanji(c) || c == 0x3005) continue;
    switch (level.kind) {
      case RubyLevel::Kind::all:
        return true;
      case RubyLevel::Kind::joyo:
        if (!joyo_character(c)) return true;
        break;
      case RubyLevel::Kind::grade: {
        const int grade = grade_of(c);
        if (grade == 0 || grade > level.grade) return true;
        break;
      }
    }
  }
  return false;
}

void check_level(const RubyLevel& level) {
  if (level.kind == RubyLevel::Kind::grade && (level.grade < 1 || level.grade > 6))
    throw Error(Error::Code::invalid_argument,
                "a school grade of ruby must be 1 to 6, not " + std::to_string(level.grade));
  if (level.kind != RubyLevel::Kind::all && !kanji::kBuilt)
    throw Error(Error::Code::not_available,
                "this build has no kanji tables: ruby levels other than all need them (it was "
                "built without kanjidic and Unihan's data)");
}

RubyMarkup markup_of(RubyForm form) {
  switch (form) {
    case RubyForm::html:
      return {"<ruby>", "<rp>\xef\xbc\x88</rp><rt>", "</rt><rp>\xef\xbc\x89</rp></ruby>"};  // （ ）
    case RubyForm::aozora:
      return {"\xef\xbd\x9c", "\xe3\x80\x8a", "\xe3\x80\x8b"};  // ｜ 《 》
    case RubyForm::paren:
      return {"", "\xef\xbc\x88", "\xef\xbc\x89"};  // （ ）
    case RubyForm::none:
      break;
  }
  return {};
}

namespace {

// The markup \a utf8 in \a encoding (UTF-8 or Shift-JIS).
std::string markup_in(std::string_view utf8, Encoding encoding) {
  if (encoding == Encoding::utf8) return std::string(utf8);
  return utf8_to_shift_jis(utf8).value_or(std::string());
}

// Where \a what stands in \a text from \a from on, at a character's start (Shift-JIS trail
// bytes may look like the markup's bytes); npos when it does not.
std::size_t find_at_character(std::string_view text, std::string_view what, std::size_t from,
                              Encoding encoding) {
  if (what.empty()) return from;
  for (std::size_t at = from; at < text.size();) {
    if (text.substr(at).starts_with(what)) return at;
    if (encoding == Encoding::shift_jis) {
      at += shift_jis_character<LeadRule::trail_byte>(text, at).size;
    } else {
      ++at;  // UTF-8 markup never matches inside a character
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<RubyPiece> ruby_pieces(std::string_view text, Encoding encoding, RubyForm form) {
  std::vector<RubyPiece> pieces;
  const auto plain = [&](std::size_t begin, std::size_t end) {
    if (end > begin) pieces.push_back({begin, end, begin, end, end, end});
  };
  if (form == RubyForm::none) {
    plain(0, text.size());
    return pieces;
  }
  const RubyMarkup m = markup_of(form);
  const std::string open = markup_in(m.open, encoding);
  const std::string middle = markup_in(m.middle, encoding);
  const std::string close = markup_in(m.close, encoding);
  std::size_t done = 0;  // the text before this is in pieces
  if (form != RubyForm::paren) {
    // A group is open, base, middle, reading, close.
    for (std::size_t at = done;;) {
      const std::size_t o = find_at_character(text, open, at, encoding);
      if (o == std::string_view::npos) break;
      const std::size_t mid = find_at_character(text, middle, o + open.size(), encoding);
      const std::size_t c = mid == std::string_view::npos
                                ? mid
                                : find_at_character(text, close, mid + middle.size(), encoding);
      if (c == std::string_view::npos) break;
      plain(done, o);
      pieces.push_back({o, c + close.size(), o + open.size(), mid, mid + middle.size(), c});
      done = at = c + close.size();
    }
  } else {
    // A group is base（reading）: the form does not mark where its base begins, which is taken
    // to be the run of kanji before the mark. A mark with no kanji before it is the text's own.
    for (std::size_t at = done;;) {
      const std::size_t mid = find_at_character(text, middle, at, encoding);
      if (mid == std::string_view::npos) break;
      const std::size_t c = find_at_character(text, close, mid + middle.size(), encoding);
      if (c == std::string_view::npos) break;
      std::size_t base = mid;
      const std::string_view before = text.substr(done, mid - done);
      std::vector<std::size_t> starts;
      for (std::size_t p = 0; p < before.size();) {
        starts.push_back(done + p);
        p += encoding == Encoding::shift_jis
                 ? shift_jis_character<LeadRule::trail_byte>(before, p).size
                 : std::max<std::size_t>(1, utf8_character(before.substr(p)).size);
      }
      for (std::size_t k = starts.size(); k-- > 0;) {
        const std::string_view ch = text.substr(starts[k], base - starts[k]);
        char32_t code = 0;
        if (encoding == Encoding::shift_jis) {
          code = unicode_of(shift_jis_character<LeadRule::trail_byte>(ch, 0));
        } else {
          const Utf8Character u = utf8_character(ch);
          code = u.status == Utf8Character::Status::character ? u.code : 0;
        }
        if (!is_kanji(code)) break;
        base = starts[k];
      }
      if (base == mid) {
        at = mid + middle.size();
        continue;
      }
      plain(done, base);
      pieces.push_back({base, c + close.size(), base, mid, mid + middle.size(), c});
      done = at = c + close.size();
    }
  }
  plain(done, text.size());
  return pieces;
}

std::string ruby_base(std::string_view text, Encoding encoding, RubyForm form) {
  std::string base;
  const auto unescaped = [&](std::string_view part) {
    if (form != RubyForm::html) {
      base += part;
      return;
    }
    for (std::size_t at = 0; at < part.size();) {
      if (part.substr(at).starts_with("&amp;")) {
        base += '&';
        at += 5;
      } else if (part.substr(at).starts_with("&lt;")) {
        base += '<';
        at += 4;
      } else if (part.substr(at).starts_with("&gt;")) {
        base += '>';
        at += 4;
      } else {
        base += part[at++];
      }
    }
  };
  for (const RubyPiece& piece : ruby_pieces(text, encoding, form))
    unescaped(text.substr(piece.base_begin, piece.base_end - piece.base_begin));
  return base;
}

}  // namespace mojak::core

namespace mojak::core {

namespace {

// The html form escapes the text's own & < > (which no trail byte of Shift-JIS can be).
void append_escaped(std::string_view shift_jis, RubyForm form, std::string& out) {
  if (form != RubyForm::html) {
    out += shift_jis;
    return;
  }
  for (char c : shift_jis) {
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
      default:
        out += c;
    }
  }
}

// The first \a n characters of \a text, taken off it.
std::string_view take_characters(std::string_view& text, std::size_t n) {
  std::size_t size = 0;
  for (; n > 0 && size < text.size(); --n)
    size += shift_jis_character<LeadRule::trail_byte>(text, size).size;
  const std::string_view taken = text.substr(0, size);
  text.remove_prefix(size);
  return taken;
}

// How \a word, whose base is \a base in Shift-JIS, is written: its ruby groups where the level
// picks it, else its base alone.
std::string written_word(const Word& word, std::string_view base, const RubyOptions& options) {
  std::string out;
  const std::vector<RubyPart> parts = place_ruby(word.surface, word.reading);
  if (parts.empty() || !level_picks(word.surface, options.level)) {
    append_escaped(base, options.form, out);
    return out;
  }
  const RubyMarkup m = markup_of(options.form);
  const std::string open = *utf8_to_shift_jis(m.open);
  const std::string middle = *utf8_to_shift_jis(m.middle);
  const std::string close = *utf8_to_shift_jis(m.close);
  std::string_view rest = base;
  for (const RubyPart& part : parts) {
    const std::string_view part_base = take_characters(rest, part.characters);
    if (part.reading.empty()) {
      append_escaped(part_base, options.form, out);
      continue;
    }
    const std::optional<std::string> reading = utf8_to_shift_jis(part.reading);
    if (!reading) {  // a reading that Shift-JIS cannot write: the word goes without
      out.clear();
      append_escaped(base, options.form, out);
      return out;
    }
    out += open;
    append_escaped(part_base, options.form, out);
    out += middle;
    append_escaped(*reading, options.form, out);
    out += close;
  }
  return out;
}

void append_in(std::string_view shift_jis, Encoding encoding, std::string& out) {
  switch (encoding) {
    case Encoding::utf8:
      shift_jis_to_utf8(shift_jis, out);
      return;
    case Encoding::utf16:
      shift_jis_to_utf16(shift_jis, out);
      return;
    case Encoding::shift_jis:
      out += shift_jis;
      return;
  }
}

}  // namespace

std::string RubyTexts::written_cut(const std::vector<std::uint32_t>& ids,
                                   std::string_view cut) const {
  // The cut keeps the texts' characters in order but for a mark it may leave out, and may end
  // with a full stop of its own: each word whose characters all stand in it, one after
  // another, keeps its ruby.
  std::string shift_jis;
  std::size_t at = 0;
  for (std::uint32_t id : ids) {
    for (const Piece& piece : pieces[id]) {
      std::string kept;
      bool whole = true;
      for (std::size_t p = 0; p < piece.base.size();) {
        const std::size_t size = shift_jis_character<LeadRule::trail_byte>(piece.base, p).size;
        const std::string_view c = std::string_view(piece.base).substr(p, size);
        if (cut.substr(at).starts_with(c)) {
          kept += c;
          at += size;
        } else {
          whole = false;
        }
        p += size;
      }
      if (whole) {
        shift_jis += piece.written;
      } else {
        append_escaped(kept, form, shift_jis);
      }
    }
  }
  append_escaped(cut.substr(at), form, shift_jis);
  std::string out;
  append_in(shift_jis, encoding, out);
  return out;
}

RubyTexts ruby_texts(const PhraseTexts& texts, const Dictionary& dictionary,
                     const Readings& readings, const RubyOptions& options, Encoding encoding) {
  RubyTexts ruby{PhraseTexts(texts.empty_phrase()), {}, options.form, encoding};
  const std::uint32_t items = texts.empty_phrase();
  // The section of each item.
  std::vector<int> section(items, -1);
  for (int k = 0; k < kCategoryCount; ++k)
    for (int i = dictionary.category_first[k]; i <= dictionary.category_last[k]; ++i)
      if (i >= 0 && static_cast<std::uint32_t>(i) < items) section[i] = k;
  ruby.pieces.resize(texts.size());
  std::string written, encoded;
  for (std::uint32_t id = 0; id < texts.size(); ++id) {
    const std::string_view text = texts.text(id);
    // Items, then the empty phrase, then the joined forms, then the full stop.
    const bool joined = id > items && id < texts.full_stop();
    const std::uint32_t item = joined ? id - items - 1 : id;
    const std::vector<Word>* words = nullptr;
    if (item < items && section[item] >= 0 && id != texts.full_stop())
      words = readings.find(section[item], joined, shift_jis_to_utf8(text));
    std::vector<RubyTexts::Piece>& pieces = ruby.pieces[id];
    if (words) {
      std::string_view rest = text;
      for (const Word& word : *words) {
        const std::size_t n = code_points(word.surface).size();
        const std::string_view base = take_characters(rest, n);
        pieces.push_back({std::string(base), written_word(word, base, options)});
      }
    } else {
      std::string plain;
      append_escaped(text, options.form, plain);
      pieces.push_back({std::string(text), std::move(plain)});
    }
    written.clear();
    for (const RubyTexts::Piece& piece : pieces) written += piece.written;
    encoded.clear();
    append_in(written, encoding, encoded);
    ruby.texts.add(encoded, static_cast<std::uint32_t>(character_count(text)));
  }
  return ruby;
}

}  // namespace mojak::core
