#include "analysis/phrase_reader.h"

#include <map>
#include <optional>
#include <utility>

#include "analysis/kana.h"
#include "analysis/reading_fixes.h"
#include "core/dictionary.h"
#include "core/encoding.h"

namespace mojak::analysis {

namespace {

using core::PhraseCategory;

// A morpheme and where it lies in the text read.
struct Placed {
  const Morpheme* morpheme;
  std::size_t begin;
  std::size_t end;
};

// Where each morpheme of \a text lies: MeCab leaves out only white space, so each surface is
// found at or after the end of the one before.
std::vector<Placed> place(const std::vector<Morpheme>& morphemes, std::string_view text) {
  std::vector<Placed> placed;
  std::size_t at = 0;
  for (const Morpheme& m : morphemes) {
    const std::size_t begin = text.find(m.surface, at);
    if (begin == std::string_view::npos) return {};  // not the text's own bytes: read no words
    placed.push_back({&m, begin, begin + m.surface.size()});
    at = begin + m.surface.size();
  }
  return placed;
}

// A suffix that reads as one word with the noun before it (東京 + 都, 猫 + たち).
bool joins_noun_before(const Morpheme& before, const Morpheme& m) {
  return before.pos == "名詞" && m.pos == "名詞" && m.pos_detail1 == "接尾";
}

// The words of the morphemes \a placed[first, last) that cover text[begin, end) of \a text:
// bytes between them (white space) as words without a reading.
std::vector<Word> words_of(const std::vector<Placed>& placed, std::size_t first, std::size_t last,
                           std::string_view text, std::size_t begin, std::size_t end,
                           ReadingReport* report) {
  std::vector<Word> words;
  std::vector<bool> known;  // the word's every morpheme with a kanji has a reading
  std::size_t at = begin;
  const Morpheme* previous = nullptr;
  for (std::size_t i = first; i < last; ++i) {
    const Placed& p = placed[i];
    if (p.begin > at) {
      words.push_back({std::string(text.substr(at, p.begin - at)), {}});
      known.push_back(true);
      previous = nullptr;
    }
    const Morpheme& m = *p.morpheme;
    const bool readable = !m.reading.empty() || !has_kanji(m.surface);
    const std::string reading = m.reading.empty() ? m.surface : to_hiragana(m.reading);
    if (previous && joins_noun_before(*previous, m)) {
      words.back().surface += m.surface;
      words.back().reading += reading;
      known.back() = known.back() && readable;
    } else {
      words.push_back({m.surface, reading});
      known.push_back(readable);
    }
    previous = &m;
    at = p.end;
  }
  if (at < end) {
    words.push_back({std::string(text.substr(at, end - at)), {}});
    known.push_back(true);
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    Word& w = words[i];
    const bool kanji = has_kanji(w.surface);
    if (!kanji || !known[i]) w.reading.clear();
    if (report) {
      ++report->words;
      if (kanji && known[i]) ++report->ruby_words;
      if (kanji && !known[i]) ++report->unknown_kanji_words;
    }
  }
  return words;
}

// The words of \a phrase read between \a before and \a after; nothing when a morpheme crosses
// the phrase's edge.
std::optional<std::vector<Word>> read_between(const Analyzer& analyzer, std::string_view before,
                                              std::string_view phrase, std::string_view after,
                                              ReadingReport* report) {
  std::string text;
  text.reserve(before.size() + phrase.size() + after.size());
  text.append(before).append(phrase).append(after);
  const std::vector<Morpheme> morphemes = analyzer.parse(text);
  const std::vector<Placed> placed = place(morphemes, text);
  if (placed.size() != morphemes.size()) return std::nullopt;
  const std::size_t begin = before.size(), end = begin + phrase.size();
  std::size_t first = placed.size(), last = 0;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    if ((p.begin < begin && p.end > begin) || (p.begin < end && p.end > end)) return std::nullopt;
    if (p.begin >= begin && p.end <= end) {
      if (first == placed.size()) first = i;
      last = i + 1;
    }
  }
  if (first == placed.size()) first = last = 0;
  return words_of(placed, first, last, text, begin, end, report);
}

}  // namespace

namespace {

// The length of \a surface up to the end of its last kanji; 0 when it holds none.
std::size_t stem_size(std::string_view surface) {
  std::size_t stem = 0;
  for (std::size_t at = 0; at < surface.size();) {
    const core::Utf8Character c = core::utf8_character(surface.substr(at));
    const std::size_t size = c.status == core::Utf8Character::Status::character ? c.size : 1;
    at += size;
    if (c.status == core::Utf8Character::Status::character && is_kanji(c.code)) stem = at;
  }
  return stem;
}

}  // namespace

void follow_plain_form(std::vector<Word>& joined, const std::vector<Word>& plain) {
  std::size_t at = 0, plain_at = 0, p = 0;
  for (Word& w : joined) {
    while (p < plain.size() && plain_at < at) plain_at += plain[p++].surface.size();
    const std::size_t begin = at;
    at += w.surface.size();
    if (w.reading.empty() || p >= plain.size() || plain_at != begin) continue;
    const Word& q = plain[p];
    const std::size_t stem = stem_size(w.surface);
    if (q.reading.empty() || stem_size(q.surface) != stem ||
        q.surface.compare(0, stem, w.surface, 0, stem) != 0)
      continue;
    // The plain word's reading without the kana after its last kanji, then the joined word's.
    const std::string tail = to_hiragana(std::string_view(q.surface).substr(stem));
    if (q.reading.size() < tail.size() ||
        q.reading.compare(q.reading.size() - tail.size(), tail.size(), tail) != 0)
      continue;
    w.reading = q.reading.substr(0, q.reading.size() - tail.size()) +
                to_hiragana(std::string_view(w.surface).substr(stem));
  }
}

PhraseContext context_of(int section, bool joined) {
  // Each reads as the sentence template puts it: a noun as a subject, a subject marker after a
  // noun, an adverbial before a clause, a predicate after a subject (a noun predicate after
  // the noun it follows), the conjunctive and sentence-end phrases after a predicate. A joined
  // predicate runs on into the next clause.
  constexpr std::string_view kNextClause = "猫が来る。";
  switch (static_cast<PhraseCategory>(section)) {
    case PhraseCategory::Noun:
      return {"", "が来る。"};
    case PhraseCategory::SubjectMarker:
      return {"猫", "来る。"};
    case PhraseCategory::Adverbial:
      return {"", "私は走る。"};
    case PhraseCategory::TransitivePredicate:
      return {"私は", joined ? kNextClause : "。"};
    case PhraseCategory::NounPredicate:
      return {"私は猫", joined ? kNextClause : "。"};
    case PhraseCategory::Conjunctive:
      return {"私は走る", kNextClause};
    case PhraseCategory::SentenceEnd:
      return {"私は走る", "。"};
  }
  return {};
}

std::vector<Word> read_phrase(const Analyzer& analyzer, std::string_view phrase,
                              PhraseContext context, ReadingReport* report) {
  if (auto words = read_between(analyzer, context.before, phrase, context.after, report))
    return std::move(*words);
  if (report) ++report->without_context;
  if (auto words = read_between(analyzer, "", phrase, context.after, report))
    return std::move(*words);
  if (auto words = read_between(analyzer, "", phrase, "", report)) return std::move(*words);
  // MeCab's morphemes are always the text's own bytes; should they not be, the phrase is one
  // word without a reading.
  return {{std::string(phrase), {}}};
}

std::vector<PhraseReading> read_dictionary(const core::PreparedDictionary& prepared,
                                           const Analyzer& analyzer, ReadingReport* report) {
  const core::Dictionary& d = prepared.dictionary;
  const core::PhraseTexts& texts = prepared.texts;
  std::vector<PhraseReading> readings;
  // Where each text of a section (and form) is read, and each plain form of its predicates.
  std::map<std::string, std::size_t> seen, plain_forms;
  const auto read = [&](int section, bool joined, std::uint32_t id) {
    std::string text = core::shift_jis_to_utf8(texts.text(id));
    if (!seen.try_emplace(text, readings.size()).second) return;
    if (report) ++report->texts;
    std::vector<Word> words = read_phrase(analyzer, text, context_of(section, joined), report);
    apply_reading_fixes(words, shipped_reading_fixes());
    readings.push_back({section, joined, std::move(text), std::move(words)});
  };
  for (int section = 0; section < core::kCategoryCount; ++section) {
    const bool predicate = section == core::index_of(PhraseCategory::TransitivePredicate) ||
                           section == core::index_of(PhraseCategory::NounPredicate);
    for (const bool joined : {false, true}) {
      if (joined && !predicate) continue;
      if (joined) plain_forms.swap(seen);
      seen.clear();
      for (int k = 0; k < d.category_size[section]; ++k) {
        const auto id = static_cast<std::uint32_t>(d.category_first[section] + k);
        if (!joined) {
          read(section, false, id);
          continue;
        }
        const std::size_t before = readings.size();
        read(section, true, texts.joined(id));
        if (readings.size() == before) continue;
        // The plain form was read in the pass before.
        const auto plain = plain_forms.find(core::shift_jis_to_utf8(texts.text(id)));
        if (plain != plain_forms.end())
          follow_plain_form(readings.back().words, readings[plain->second].words);
      }
    }
  }
  return readings;
}

Readings readings_of(std::vector<PhraseReading> texts) {
  Readings readings;
  for (PhraseReading& r : texts) {
    const std::string_view t = r.text;
    const bool fits = t.find_first_of("\t\r\n") == std::string_view::npos &&
                      t.find("《") == std::string_view::npos &&
                      t.find("》") == std::string_view::npos;
    if (fits) readings.add(r.section, r.joined, std::move(r.words));
  }
  return readings;
}

}  // namespace mojak::analysis
