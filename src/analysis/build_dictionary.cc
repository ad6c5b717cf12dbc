// Building a dictionary from documents: sentences cut from the text, phrases found in each by
// its parts of speech, ranked by how often they occur, kept from repeating the sources, and
// written with the phrases and settings of a style.
#include "analysis/build_dictionary.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

#include "core/encoding.h"
#include "core/picker.h"
#include "core/word_list.h"

namespace mojak {
namespace analysis {
namespace {

// The characters of UTF-8 text; a byte that begins no character is U+FFFD of one byte.
std::vector<char32_t> code_points(std::string_view text, bool* valid = nullptr) {
  std::vector<char32_t> out;
  if (valid) *valid = true;
  while (!text.empty()) {
    const core::Utf8Character c = core::utf8_character(text);
    if (c.status == core::Utf8Character::Status::character) {
      out.push_back(c.code);
    } else {
      out.push_back(core::kReplacement);
      if (valid) *valid = false;
    }
    text.remove_prefix(c.size);
  }
  return out;
}

std::string utf8_of(const std::vector<char32_t>& text) {
  std::string out;
  for (char32_t c : text) core::append_utf8(c, out);
  return out;
}

bool hiragana(char32_t c) { return c >= 0x3041 && c <= 0x309f; }
bool katakana(char32_t c) { return c >= 0x30a1 && c <= 0x30ff; }  // ー included
bool kanji(char32_t c) {
  return (c >= 0x4e00 && c <= 0x9fff) || (c >= 0x3400 && c <= 0x4dbf) ||
         (c >= 0xf900 && c <= 0xfaff) || c == 0x3005;  // 々
}
bool japanese(char32_t c) {
  return hiragana(c) || katakana(c) || kanji(c) || (c >= 0x3000 && c <= 0x303f) ||
         (c >= 0xff00 && c <= 0xffef);
}
bool blank(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == '\r'; }
// Where a line parts columns: a sentence ends there. (A character no text holds.)
constexpr char32_t kColumn = 0x10fffe;
bool sentence_mark(char32_t c) { return c == 0x3002 || c == 0xff01 || c == 0xff1f || c == 0xff0e; }

bool is(const Morpheme& m, std::string_view pos, std::string_view detail1 = {}) {
  return m.pos == pos && (detail1.empty() || m.pos_detail1 == detail1);
}
bool ours(const Morpheme& m) { return !m.unknown && kana_and_kanji(m.surface); }

// Adverbs that ask for a word later in the sentence (a negation, a question, a condition) or
// point at something said before: alone before any clause they read wrong.
const std::set<std::string, std::less<>> kBoundAdverbs = {
    "もし",   "もしも", "なぜ",     "どう",   "どうして", "どうか", "いかに",
    "たとえ", "決して", "必ずしも", "あまり", "少しも",   "一切",   "まさか",
    "こう",   "そう",   "ああ",     "どうぞ", "ぜひ",     "なお",   "全く",
    "さほど", "到底",   "どんなに", "いくら", "ちっとも", "最も"};
// な-adjectives that modify a noun only (新たな) and never end a sentence with だ.
const std::set<std::string, std::less<>> kAttributiveOnly = {"新た", "単なる", "大き", "小さ"};
// Nouns of time and place that need a clause before them: 場合に alone says nothing.
const std::set<std::string, std::less<>> kBoundNouns = {
    "場合", "時", "とき", "前", "後", "間", "うち", "中", "上", "下", "際", "以上", "以下", "ため"};
// Determiners that point at something said before, or that ask for a number after them.
const std::set<std::string, std::less<>> kPointingDeterminers = {
    "たった", "この",   "その",   "あの",     "どの",    "こんな",
    "そんな", "あんな", "どんな", "こういう", "そういう"};

bool noun_word(const Morpheme& m) {
  if (!is(m, "名詞") || !ours(m)) return false;
  // A noun of hiragana alone (つまり, とおり, ほか) is mostly a word of grammar, or a piece
  // that MeCab read as a noun.
  const std::vector<char32_t> chars = code_points(m.surface);
  if (std::all_of(chars.begin(), chars.end(), hiragana)) return false;
  return m.pos_detail1 == "一般" || m.pos_detail1 == "サ変接続" || m.pos_detail1 == "固有名詞" ||
         (m.pos_detail1 == "副詞可能" && !kBoundNouns.count(m.surface));
}
bool noun_suffix(const Morpheme& m) {
  return is(m, "名詞", "接尾") && ours(m) &&
         (m.pos_detail2 == "一般" || m.pos_detail2 == "サ変接続");
}
bool noun_prefix(const Morpheme& m) { return is(m, "接頭詞", "名詞接続") && ours(m); }

// The end of the noun that begins at \a at (a prefix, nouns and their suffixes), or \a at.
std::size_t noun_end(const std::vector<Morpheme>& s, std::size_t at) {
  std::size_t i = at;
  if (i < s.size() && noun_prefix(s[i])) ++i;
  if (i >= s.size() || !noun_word(s[i])) return at;
  ++i;
  while (i < s.size() && (noun_word(s[i]) || noun_suffix(s[i]))) ++i;
  return i;
}

struct Run {
  std::size_t begin, end;
};
// The nouns of a sentence, longest first where one could begin inside another.
std::vector<Run> noun_runs(const std::vector<Morpheme>& s) {
  std::vector<Run> runs;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t end = noun_end(s, i);
    if (end > i) {
      runs.push_back({i, end});
      i = end;
    } else {
      ++i;
    }
  }
  return runs;
}

// A noun of modest length: at most this many morphemes.
constexpr std::size_t kNounMorphemes = 3;

class Finder {
 public:
  explicit Finder(const std::vector<Morpheme>& s) : s_(s) {}

  std::vector<Candidate> find() {
    const std::vector<Run> runs = noun_runs(s_);
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const Run run = runs[r];
      if (run.end - run.begin > kNounMorphemes) continue;
      // A noun of the sentence before it with の, when one stands right before.
      const Run* owner = nullptr;
      if (r > 0 && runs[r - 1].end + 1 == run.begin && is(s_[runs[r - 1].end], "助詞", "連体化") &&
          runs[r - 1].end - runs[r - 1].begin <= kNounMorphemes)
        owner = &runs[r - 1];
      nouns(run, owner);
      adverbial(run);
      transitive(run, owner);
      noun_predicate(run, owner);
    }
    adverbs();
    return std::move(found_);
  }

 private:
  void add(Section section, std::vector<std::string> parts) {
    Candidate c;
    c.section = section;
    for (const std::string& p : parts) c.text += p;
    c.morphemes = std::move(parts);
    found_.push_back(std::move(c));
  }
  std::vector<std::string> surfaces(std::size_t begin, std::size_t end) const {
    std::vector<std::string> out;
    for (std::size_t i = begin; i < end; ++i) out.push_back(s_[i].surface);
    return out;
  }
  static void append(std::vector<std::string>& to, std::vector<std::string> more) {
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }

  // The noun alone, and with what modifies it: a noun and の, an adjective, a な-adjective and
  // な, or a determiner that points at nothing.
  void nouns(Run run, const Run* owner) {
    // A noun of one word that names an act (指定, 表示) or a time or order (以降, 従来) reads
    // as a subject only in a compound.
    const bool lone = run.end - run.begin == 1;
    if (lone &&
        (kBoundNouns.count(s_[run.begin].surface) || s_[run.begin].pos_detail1 == "サ変接続" ||
         s_[run.begin].pos_detail1 == "副詞可能"))
      return;
    // One character alone (目, 版) is mostly a piece of a word MeCab split.
    if (!lone || code_points(s_[run.begin].surface).size() > 1)
      add(kNoun, surfaces(run.begin, run.end));
    if (owner) {
      add(kNoun, surfaces(owner->begin, run.end));
      return;
    }
    if (run.begin >= 1) {
      const Morpheme& before = s_[run.begin - 1];
      if (is(before, "形容詞", "自立") && before.conjugation_form == "基本形" && ours(before))
        add(kNoun, surfaces(run.begin - 1, run.end));
      if (is(before, "連体詞") && ours(before) && !kPointingDeterminers.count(before.surface))
        add(kNoun, surfaces(run.begin - 1, run.end));
    }
    if (run.begin >= 2) {
      const Morpheme& stem = s_[run.begin - 2];
      const Morpheme& na = s_[run.begin - 1];
      if (is(stem, "名詞", "形容動詞語幹") && ours(stem) && na.surface == "な" && is(na, "助動詞"))
        add(kNoun, surfaces(run.begin - 2, run.end));
    }
  }

  // A noun with で, に or から, as a case particle.
  void adverbial(Run run) {
    if (run.end >= s_.size()) return;
    const Morpheme& p = s_[run.end];
    if (!is(p, "助詞", "格助詞") || (p.surface != "で" && p.surface != "に" && p.surface != "から"))
      return;
    if (kBoundNouns.count(s_[run.end - 1].surface)) return;
    if (run.end - run.begin == 1 &&
        (s_[run.begin].pos_detail1 == "サ変接続" || code_points(s_[run.begin].surface).size() == 1))
      return;
    add(kAdverbial, surfaces(run.begin, run.end + 1));
  }

  // The verb that begins at \a at, in its plain form: a verb, or a noun of サ変 with する,
  // and ている after it when the source has it. Nothing when it is passive, causative,
  // negated or wished for, which its plain form would turn round.
  bool plain_verb(std::size_t at, std::vector<std::string>& out) const {
    std::size_t v = at;
    std::vector<std::string> parts;
    if (v < s_.size() && is(s_[v], "名詞", "サ変接続") && ours(s_[v]) && v + 1 < s_.size() &&
        is(s_[v + 1], "動詞", "自立") && s_[v + 1].base == "する") {
      parts.push_back(s_[v].surface);
      ++v;
    }
    if (v >= s_.size() || !is(s_[v], "動詞", "自立") || !ours(s_[v]) || !kana_and_kanji(s_[v].base))
      return false;
    const Morpheme& verb = s_[v];
    // Verbs that take no object: after を they are a misreading (をある of をあるファイルに).
    static const std::set<std::string, std::less<>> kNoObject = {"ある", "いる", "なる", "できる",
                                                                 "おる"};
    if (kNoObject.count(verb.base)) return false;
    if (verb.conjugation_form.starts_with("未然")) return false;
    auto turns = [&](std::size_t i) {
      if (i >= s_.size()) return false;
      const Morpheme& m = s_[i];
      if (is(m, "動詞", "接尾")) return true;
      static const std::set<std::string, std::less<>> kTurning = {
          "ない", "ぬ", "ん", "れる", "られる", "せる", "させる", "たい", "まい", "う"};
      return is(m, "助動詞") && kTurning.count(m.base) > 0;
    };
    if (turns(v + 1)) return false;
    if (v + 2 < s_.size() && s_[v + 1].surface == "て" && is(s_[v + 1], "助詞") &&
        is(s_[v + 2], "動詞", "非自立") && s_[v + 2].base == "いる") {
      if (turns(v + 3) || !verb.conjugation_form.starts_with("連用")) return false;
      parts.push_back(verb.surface);
      parts.push_back("て");
      parts.push_back("いる");
    } else {
      parts.push_back(verb.base);
    }
    out = std::move(parts);
    return true;
  }

  // An object with を and a verb.
  void transitive(Run run, const Run* owner) {
    if (run.end + 1 >= s_.size()) return;
    const Morpheme& wo = s_[run.end];
    if (wo.surface != "を" || !is(wo, "助詞", "格助詞")) return;
    std::vector<std::string> verb;
    if (!plain_verb(run.end + 1, verb)) return;
    std::vector<std::string> parts = surfaces(owner ? owner->begin : run.begin, run.end + 1);
    if (owner && parts.size() + verb.size() > static_cast<std::size_t>(kMostMorphemes))
      parts = surfaces(run.begin, run.end + 1);
    append(parts, std::move(verb));
    add(kTransitivePredicate, std::move(parts));
  }

  // What stands after a noun as its predicate: が with an adjective, が with a な-adjective and
  // だ, or (the noun being of another) の with the noun and だ.
  void noun_predicate(Run run, const Run* owner) {
    const std::size_t e = run.end;
    if (e + 1 < s_.size() && (s_[e].surface == "が" || s_[e].surface == "は") &&
        is(s_[e], "助詞")) {
      const Morpheme& next = s_[e + 1];
      if (is(next, "形容詞", "自立") && next.conjugation_form == "基本形" && ours(next) &&
          !(e + 2 < s_.size() && is(s_[e + 2], "名詞")))
        add(kNounPredicate, {"が", next.base});
      if (is(next, "名詞", "形容動詞語幹") && ours(next) && copula(e + 2) &&
          !kAttributiveOnly.count(next.surface))
        add(kNounPredicate, {"が", next.surface, "だ"});
    }
    if (owner && copula(e) && (e + 1 >= s_.size() || !is(s_[e + 1], "名詞")))
      add(kNounPredicate, [&] {
        std::vector<std::string> parts = {"の"};
        append(parts, surfaces(run.begin, run.end));
        parts.push_back("だ");
        return parts;
      }());
  }
  // Whether the morphemes at \a at say だ, です, な or である, and not their negation.
  bool copula(std::size_t at) const {
    if (at >= s_.size() || !is(s_[at], "助動詞")) return false;
    const Morpheme& m = s_[at];
    if (m.surface == "だ" || m.surface == "です" || m.surface == "な") return true;
    return m.surface == "で" && at + 1 < s_.size() && s_[at + 1].base == "ある" &&
           !(at + 2 < s_.size() && (s_[at + 2].base == "ない" || s_[at + 2].base == "ん"));
  }

  // Adverbs, a な-adjective made an adverb with に, and nouns of time with に.
  void adverbs() {
    for (std::size_t i = 0; i < s_.size(); ++i) {
      const Morpheme& m = s_[i];
      if (!ours(m)) continue;
      if (is(m, "副詞") && (m.pos_detail1 == "一般" || m.pos_detail1 == "助詞類接続") &&
          !kBoundAdverbs.count(m.surface) && m.surface.size() > 3)
        add(kAdverbial, {m.surface});
      if (i + 1 < s_.size() && s_[i + 1].surface == "に" && is(s_[i + 1], "助詞")) {
        if (is(m, "名詞", "形容動詞語幹") && s_[i + 1].pos_detail1 == "副詞化")
          add(kAdverbial, {m.surface, "に"});
        if (is(m, "名詞", "副詞可能") && !kBoundNouns.count(m.surface) && m.surface.size() > 3 &&
            (i == 0 || !is(s_[i - 1], "助詞", "連体化")))
          add(kAdverbial, {m.surface, "に"});
      }
    }
  }

  const std::vector<Morpheme>& s_;
  std::vector<Candidate> found_;
};

}  // namespace

const StylePhrases& style_phrases(std::string_view style) {
  // The settings of both styles, which differ in how often a sentence end is written (the line
  // \a sentence_ends).
  const auto settings = [](const char* sentence_ends) {
    return std::vector<std::string>{"/MN1 ' 一文の節の数の下限",
                                    "/MX3 ' 一文の節の数の上限",
                                    "/SN5 ' 一段落の文の数",
                                    "/RC3 ' 同じ語句を続けて使わない強さ",
                                    "/SC60 ' 二つ目からの節で主語を省く割合",
                                    "/SH80 ' 副詞句を省く割合",
                                    "/JT55 ' 述語を他動詞にする割合",
                                    "/SZ35 ' 節を接続句でつなぐ割合",
                                    sentence_ends,
                                    "/KT\"。\" ' 句点",
                                    "/TT\"、\" ' 読点"};
  };
  // Every conjunctive phrase and sentence end follows any predicate of a built dictionary as it
  // stands: a verb, an adjective, ない, or だ. So none begins with ので, のだ or ようだ, which
  // だ does not take.
  static const std::vector<std::string> kMarkers = {
      "は", "が", "も", "は、", "では", "だけが", "もまた", "のほうは", "については", "の場合は"};
  static const StylePhrases kPlain = {
      kMarkers,
      {"が、",         "し、",           "から、",           "けれど、",
       "と同時に、",   "とされ、",       "と考えられ、",     "という理由で、",
       "としても、",   "とはいえ、",     "とあって、",       "と表示され、",
       "と判断され、", "とすれば、",     "という場合は、",   "という前提で、",
       "と見なされ、", "とわかったら、", "と書かれていて、", "と説明され、",
       "と言われ、",   "と定められ、",   "と解釈され、",     "と警告され、",
       "と記録され、", "と報告され、",   "と仮定すると、",   "ということで、",
       "という点で、", "と思われ、",     "と確認できたら、", "と認められ、"},
      {"という",           "そうだ",           "と思う",           "とされる",
       "とされている",     "と考えられる",     "ということだ",     "とのことだ",
       "と書かれている",   "と説明されている", "と言われる",       "とは限らない",
       "と定められている", "と見なされる",     "と解釈される",     "と表示される",
       "と警告される",     "と報告される",     "と記録される",     "と覚えておきたい",
       "と記されている",   "と決められている", "と考えてよい",     "と推測される",
       "と判断される",     "と理解されている", "ということになる", "と述べられている",
       "と認められる",     "と仮定される",     "と見てよい"},
      settings("/BM30 ' 文末句を付ける割合"),
      "普通体"};
  // Polite text is polite by its sentence ends alone, and every sentence takes one: a clause
  // that runs on stays in its plain form, as polite Japanese writes it.
  static const StylePhrases kPolite = {
      kMarkers,
      {"が、",
       "し、",
       "から、",
       "けれども、",
       "と同時に、",
       "とされ、",
       "と考えられ、",
       "という理由で、",
       "としても、",
       "とはいえ、",
       "とのことで、",
       "と表示され、",
       "と判断され、",
       "とすれば、",
       "という場合は、",
       "という前提で、",
       "と見なされ、",
       "とわかった場合は、",
       "と書かれていて、",
       "と説明され、",
       "と言われ、",
       "と定められ、",
       "と解釈され、",
       "と警告され、",
       "と記録され、",
       "と報告され、",
       "と仮定すると、",
       "ということで、",
       "という点で、",
       "と思われ、",
       "と確認できたら、",
       "と認められ、"},
      {"といいます",         "そうです",           "と思います",           "とされます",
       "とされています",     "と考えられます",     "ということです",       "とのことです",
       "と書かれています",   "と説明されています", "と言われます",         "とは限りません",
       "と定められています", "と見なされます",     "と解釈されます",       "と表示されます",
       "と警告されます",     "と報告されます",     "と記録されます",       "と覚えておいてください",
       "と記されています",   "と決められています", "と考えてよいでしょう", "と推測されます",
       "と判断されます",     "と理解されています", "ということになります", "と述べられています",
       "と認められます",     "と仮定されます",     "と見てよいでしょう"},
      settings("/BM100 ' 文末句を付ける割合: どの文も丁寧な文末句で終わる"),
      "です・ます調"};
  if (style == "plain") return kPlain;
  if (style == "polite") return kPolite;
  throw Error(Error::Code::invalid_argument,
              "unknown style '" + std::string(style) + "': plain or polite");
}

std::string strip_ruby(std::string_view line) {
  const std::vector<char32_t> in = code_points(line);
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const char32_t c = in[i];
    if (c == 0xff5c) continue;  // ｜ marks where a ruby's base begins
    if (c == 0x300a) {          // 《reading》
      std::size_t j = i + 1;
      while (j < in.size() && in[j] != 0x300b) ++j;
      if (j < in.size()) {
        i = j;
        continue;
      }
    }
    if ((c == '(' || c == 0xff08) && !out.empty() && kanji(out.back())) {
      const char32_t close = c == '(' ? U')' : U'\uff09';
      std::size_t j = i + 1;
      while (j < in.size() && (hiragana(in[j]) || katakana(in[j]))) ++j;
      if (j < in.size() && j > i + 1 && in[j] == close) {
        i = j;
        continue;
      }
    }
    out.push_back(c);
  }
  return utf8_of(out);
}

bool mostly_japanese(std::string_view line) {
  int all = 0, ja = 0;
  for (char32_t c : code_points(line)) {
    if (blank(c)) continue;
    ++all;
    if (japanese(c)) ++ja;
  }
  return all > 0 && 2 * ja >= all;
}

bool kana_and_kanji(std::string_view text) {
  bool valid = true;
  const std::vector<char32_t> chars = code_points(text, &valid);
  if (!valid || chars.empty()) return false;
  return std::all_of(chars.begin(), chars.end(),
                     [](char32_t c) { return hiragana(c) || katakana(c) || kanji(c); });
}

Sentences split_sentences(std::string_view text) {
  Sentences result;
  std::vector<char32_t> paragraph;
  auto flush = [&] {
    std::vector<char32_t> sentence;
    for (char32_t c : paragraph) {
      if (c == kColumn) {
        if (std::any_of(sentence.begin(), sentence.end(), [](char32_t c) { return !blank(c); }))
          result.sentences.push_back(utf8_of(sentence));
        sentence.clear();
        continue;
      }
      sentence.push_back(c);
      if (sentence_mark(c)) {
        result.sentences.push_back(utf8_of(sentence));
        sentence.clear();
      }
    }
    if (std::any_of(sentence.begin(), sentence.end(), [](char32_t c) { return !blank(c); }))
      result.sentences.push_back(utf8_of(sentence));
    paragraph.clear();
  };
  int indent = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++result.lines;
    bool valid = true;
    std::vector<char32_t> chars = code_points(line, &valid);
    while (!chars.empty() && blank(chars.back())) chars.pop_back();
    std::size_t first = 0;
    while (first < chars.size() && blank(chars[first])) ++first;
    if (first == chars.size()) {
      flush();
      continue;
    }
    if (!valid) {
      ++result.invalid_lines;
      flush();
      continue;
    }
    if (!mostly_japanese(line)) {
      ++result.foreign_lines;
      flush();
      continue;
    }
    // A line set in further than the one before begins a paragraph of its own (the text
    // under a heading, an option's description), as in manual pages.
    int blanks = 0;
    for (std::size_t i = 0; i < first; ++i)
      blanks += chars[i] == '\t' ? 8 - blanks % 8 : chars[i] == 0x3000 ? 0 : 1;
    if (blanks > indent) flush();
    indent = blanks;
    // Two blanks or more within a line part columns, as a table's or a heading's.
    std::vector<char32_t> line_chars;
    for (std::size_t i = first; i < chars.size(); ++i) {
      if ((chars[i] == ' ' || chars[i] == '\t') && i + 1 < chars.size() &&
          (chars[i + 1] == ' ' || chars[i + 1] == '\t')) {
        while (i + 1 < chars.size() && (chars[i + 1] == ' ' || chars[i + 1] == '\t')) ++i;
        line_chars.push_back(kColumn);
        continue;
      }
      line_chars.push_back(chars[i]);
    }
    const std::vector<char32_t> stripped = code_points(strip_ruby(utf8_of(line_chars)));
    // Lines of Japanese join as they are; words of Latin letters keep a blank between them.
    if (!paragraph.empty() && !stripped.empty() && !japanese(paragraph.back()) &&
        !japanese(stripped.front()))
      paragraph.push_back(' ');
    paragraph.insert(paragraph.end(), stripped.begin(), stripped.end());
  }
  flush();
  return result;
}

std::vector<Candidate> find_phrases(const std::vector<Morpheme>& sentence) {
  return Finder(sentence).find();
}

namespace {
constexpr std::uint32_t kEnd = 0xffffffff;      // between sentences: no phrase holds it
constexpr std::uint32_t kForeign = 0xfffffffe;  // a surface that no source holds

// Runs of morphemes are compared by a polynomial hash, so that the hash of any run of a source
// comes from two of its prefix hashes.
constexpr std::uint64_t kBase = 0x9e3779b97f4a7c15ull;
std::uint64_t key_of(std::uint64_t h, std::size_t size) {
  h ^= size * 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  return h ^ (h >> 29);
}
std::uint64_t hash_of(const std::uint32_t* tokens, std::size_t size) {
  std::uint64_t h = 0;
  for (std::size_t i = 0; i < size; ++i) h = h * kBase + tokens[i] + 1;
  return key_of(h, size);
}
}  // namespace

std::uint32_t SourceRuns::id_of(const std::string& surface) {
  return ids_.emplace(surface, static_cast<std::uint32_t>(ids_.size())).first->second;
}
std::uint32_t SourceRuns::find_id(const std::string& surface) const {
  const auto found = ids_.find(surface);
  return found == ids_.end() ? kForeign : found->second;
}

void SourceRuns::add(const std::vector<std::string>& surfaces) {
  starts_.push_back(tokens_.size());
  for (const std::string& s : surfaces) tokens_.push_back(id_of(s));
  tokens_.push_back(kEnd);
}

bool follows(Piece before, Piece after) {
  using P = Piece;
  auto clause_start = [&] {
    return after == P::adverbial || after == P::noun || after == P::predicate ||
           after == P::joined_predicate;
  };
  switch (before) {
    case P::noun:
      return after == P::subject_marker || after == P::noun_predicate ||
             after == P::joined_noun_predicate;
    case P::subject_marker:
    case P::adverbial:
      return clause_start() || (before == P::adverbial && after == P::adverbial);
    case P::predicate:
    case P::noun_predicate:
      return after == P::conjunctive || after == P::sentence_end || after == P::full_stop;
    case P::sentence_end:
      return after == P::full_stop;
    case P::joined_predicate:
    case P::joined_noun_predicate:
    case P::conjunctive:
    case P::full_stop:
      return clause_start();
  }
  return false;
}

std::vector<std::size_t> SourceRuns::copied(const std::vector<std::vector<std::string>>& phrases,
                                            const std::vector<Piece>& pieces,
                                            const std::vector<bool>& removable) const {
  constexpr int kKinds = kPieceKinds;
  std::vector<std::vector<std::uint32_t>> ids(phrases.size());
  for (std::size_t p = 0; p < phrases.size(); ++p)
    for (const std::string& s : phrases[p]) ids[p].push_back(find_id(s));

  std::vector<bool> gone(phrases.size(), false);
  std::vector<std::size_t> result;
  const std::size_t n = tokens_.size();
  std::vector<std::uint64_t> prefix(n + 1, 0);
  std::array<std::uint64_t, kMostMorphemes + 1> power{};
  power[0] = 1;
  for (int k = 1; k <= kMostMorphemes; ++k) power[k] = power[k - 1] * kBase;
  for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] * kBase + tokens_[i] + 1;
  auto run_key = [&](std::size_t begin, std::size_t size) {
    return key_of(prefix[begin + size] - prefix[begin] * power[size], size);
  };
  // Most runs of a source match no piece: a bit per hash turns them away before a lookup.
  constexpr std::size_t kBits = std::size_t{1} << 22;
  std::vector<bool> seen(kBits);
  // The longest run of a sentence that ends (or begins) at a place with a piece of a kind:
  // whole phrases that the composer may put side by side, and at the far end a phrase's tail
  // (or head); the phrase of that piece, and its morphemes.
  struct Best {
    std::uint32_t size = 0;
    std::uint32_t phrase = 0;
    std::uint32_t piece = 0;
    bool whole = false;
  };
  std::vector<Best> left, right;
  using Pieces = std::unordered_map<std::uint64_t, std::vector<std::uint32_t>>;
  std::vector<std::size_t> active(starts_.size());
  for (std::size_t i = 0; i < active.size(); ++i) active[i] = i;
  // Leaving a phrase out makes no new run: each round looks again only at the sentences that
  // still held one.
  for (int round = 0; round < 100 && !active.empty(); ++round) {
    Pieces whole, head, tail;
    seen.assign(kBits, false);
    for (std::size_t p = 0; p < ids.size(); ++p) {
      const std::vector<std::uint32_t>& t = ids[p];
      if (gone[p] || t.empty() || t.size() > static_cast<std::size_t>(kMostMorphemes)) continue;
      const auto size = static_cast<std::uint32_t>(t.size());
      auto put = [&](Pieces& to, std::uint64_t key) {
        to[key].push_back(static_cast<std::uint32_t>(p));
        seen[key & (kBits - 1)] = true;
      };
      put(whole, hash_of(t.data(), size));
      for (std::uint32_t k = 1; k < size; ++k) {
        put(head, hash_of(t.data(), k));
        put(tail, hash_of(t.data() + size - k, k));
      }
    }
    // Of the phrases that hold a piece, the lowest ranked stands for it: it goes first.
    auto better = [](const Best& a, std::uint32_t size, std::uint32_t phrase) {
      return size > a.size || (size == a.size && size > 0 && phrase > a.phrase);
    };
    std::set<std::size_t> drop;
    std::vector<std::size_t> still;
    for (std::size_t sentence : active) {
      const std::size_t begin = starts_[sentence];
      const std::size_t end = sentence + 1 < starts_.size() ? starts_[sentence + 1] - 1 : n - 1;
      const std::size_t length = end - begin;
      left.assign((length + 1) * kKinds, Best{});
      right.assign((length + 1) * kKinds, Best{});
      auto L = [&](std::size_t at, Piece kind) -> Best& {
        return left[(at - begin) * kKinds + static_cast<int>(kind)];
      };
      auto R = [&](std::size_t at, Piece kind) -> Best& {
        return right[(at - begin) * kKinds + static_cast<int>(kind)];
      };
      for (std::size_t i = begin + 1; i <= end; ++i) {
        for (std::size_t k = 1; k <= static_cast<std::size_t>(kMostMorphemes) && k <= i - begin;
             ++k) {
          const std::uint64_t h = run_key(i - k, k);
          if (!seen[h & (kBits - 1)]) continue;
          const auto size = static_cast<std::uint32_t>(k);
          if (auto w = whole.find(h); w != whole.end()) {
            for (std::uint32_t p : w->second) {
              std::uint32_t before = 0;
              for (int c = 0; c < kKinds; ++c)
                if (follows(static_cast<Piece>(c), pieces[p]))
                  before = std::max(before, L(i - k, static_cast<Piece>(c)).size);
              Best& b = L(i, pieces[p]);
              if (better(b, size + before, p)) b = {size + before, p, size, true};
            }
          }
          if (auto t = tail.find(h); t != tail.end())
            for (std::uint32_t p : t->second) {
              Best& b = L(i, pieces[p]);
              if (better(b, size, p)) b = {size, p, size, false};
            }
        }
      }
      for (std::size_t i = end; i-- > begin;) {
        for (std::size_t k = 1; k <= static_cast<std::size_t>(kMostMorphemes) && i + k <= end;
             ++k) {
          const std::uint64_t h = run_key(i, k);
          if (!seen[h & (kBits - 1)]) continue;
          const auto size = static_cast<std::uint32_t>(k);
          if (auto w = whole.find(h); w != whole.end()) {
            for (std::uint32_t p : w->second) {
              std::uint32_t after = 0;
              for (int c = 0; c < kKinds; ++c)
                if (follows(pieces[p], static_cast<Piece>(c)))
                  after = std::max(after, R(i + k, static_cast<Piece>(c)).size);
              Best& b = R(i, pieces[p]);
              if (better(b, size + after, p)) b = {size + after, p, size, true};
            }
          }
          if (auto t = head.find(h); t != head.end())
            for (std::uint32_t p : t->second) {
              Best& b = R(i, pieces[p]);
              if (better(b, size, p)) b = {size, p, size, false};
            }
        }
      }
      // The pieces of a run, from a place outwards: the best piece there, then the best of a
      // kind that may stand next to it.
      auto walk = [&](std::size_t at, Piece kind, bool leftwards, std::size_t& worst) {
        for (;;) {
          const Best& b = leftwards ? L(at, kind) : R(at, kind);
          if (removable[b.phrase] && (worst == phrases.size() || b.phrase > worst))
            worst = b.phrase;
          if (!b.whole) return;
          at = leftwards ? at - b.piece : at + b.piece;
          std::uint32_t longest = 0;
          Piece next = kind;
          for (int c = 0; c < kKinds; ++c) {
            const Piece other = static_cast<Piece>(c);
            const bool fits = leftwards ? follows(other, kind) : follows(kind, other);
            const std::uint32_t size = (leftwards ? L(at, other) : R(at, other)).size;
            if (fits && size > longest) {
              longest = size;
              next = other;
            }
          }
          if (longest == 0) return;
          kind = next;
        }
      };
      bool copies = false;
      for (std::size_t i = begin + 1; i < end; ++i) {
        for (int a = 0; a < kKinds; ++a) {
          const Best& l = L(i, static_cast<Piece>(a));
          if (l.size == 0) continue;
          for (int c = 0; c < kKinds; ++c) {
            const Best& r = R(i, static_cast<Piece>(c));
            if (r.size == 0 || !follows(static_cast<Piece>(a), static_cast<Piece>(c)) ||
                l.size + r.size <= static_cast<std::uint32_t>(kMostMorphemes))
              continue;
            copies = true;
            std::size_t worst = phrases.size();
            walk(i, static_cast<Piece>(a), true, worst);
            walk(i, static_cast<Piece>(c), false, worst);
            if (worst < phrases.size()) drop.insert(worst);
          }
        }
      }
      if (copies) still.push_back(sentence);
    }
    active = std::move(still);
    if (drop.empty()) break;
    for (std::size_t p : drop) {
      gone[p] = true;
      result.push_back(p);
    }
  }
  std::sort(result.begin(), result.end());
  return result;
}

namespace {

constexpr const char* kSectionNames[kSectionCount] = {"名詞",     "主語の助詞", "副詞句", "他動詞",
                                                      "名詞述語", "接続句",     "文末句"};

// The reasons a phrase or a line is left out, in the order the report gives them.
enum Reason : int {
  kForeignLine,
  kInvalidLine,
  kTooManyMorphemes,
  kNotShiftJis,
  kTooLong,
  kListedWord,
  kNoContinuative,
  kRepeatsSource,
  kOverLimit,
  kReasonCount
};
constexpr const char* kReasons[kReasonCount] = {
    "lines mostly not Japanese",
    "lines that are not UTF-8",
    "phrases of more than 8 morphemes",
    "phrases with a character that Shift-JIS lacks",
    "phrases of more than 199 bytes in Shift-JIS",
    "phrases with a word of the word list",
    "predicates that the join cannot turn into a continuative form",
    "phrases that would give back more than 8 morphemes of a source",
    "phrases over the limit",
};

struct Phrase {
  int count = 0;
  std::string text;  // UTF-8
  std::string shift_jis;
  std::vector<std::string> morphemes;
};
bool by_rank(const Phrase& a, const Phrase& b) {
  return a.count != b.count ? a.count > b.count : a.shift_jis < b.shift_jis;
}

constexpr Piece kPieceOf[kSectionCount] = {
    Piece::noun,           Piece::subject_marker, Piece::adverbial,   Piece::predicate,
    Piece::noun_predicate, Piece::conjunctive,    Piece::sentence_end};

// The share of each section that documents fill in the phrases left after the style's own.
constexpr int kWeights[kSectionCount] = {35, 0, 15, 30, 20, 0, 0};
bool from_documents(int section) { return kWeights[section] > 0; }

// How many phrases each section takes: the style's own sections all of theirs when the limit
// allows; the rest by weight, what a section cannot fill going to the others.
std::array<int, kSectionCount> quotas(int limit, const std::array<int, kSectionCount>& available) {
  std::array<int, kSectionCount> q{};
  int fixed = 0;
  for (int k = 0; k < kSectionCount; ++k)
    if (!from_documents(k)) fixed += available[k];
  const int fixed_room = std::min(fixed, limit / 2);
  int used = 0;
  for (int k = 0; k < kSectionCount; ++k) {
    if (from_documents(k)) continue;
    q[k] = fixed_room == fixed ? available[k]
                               : std::max(1, available[k] * fixed_room / std::max(fixed, 1));
    used += q[k];
  }
  int left = limit - used;
  for (int k = 0; k < kSectionCount; ++k)
    if (from_documents(k)) {
      q[k] = std::min(available[k], std::max(1, left * kWeights[k] / 100));
    }
  for (int k = 0; k < kSectionCount; ++k)
    if (from_documents(k)) left -= q[k];
  // What is left goes to the sections that have more, in file order, until none has.
  for (bool more = true; left > 0 && more;) {
    more = false;
    for (int k = 0; k < kSectionCount && left > 0; ++k) {
      if (!from_documents(k) || q[k] >= available[k]) continue;
      const int add = std::min({left, available[k] - q[k], std::max(1, left / 4)});
      q[k] += add;
      left -= add;
      more = true;
    }
  }
  return q;
}

// A source's name as a comment line can hold it: characters that Shift-JIS lacks, and
// control characters, become ?; a long name is cut.
std::string header_name(const std::string& name) {
  std::string out;
  std::string_view rest = name;
  while (!rest.empty() && out.size() < 120) {
    const core::Utf8Character c = core::utf8_character(rest);
    std::string sjis;
    if (c.status == core::Utf8Character::Status::character && c.code >= 0x20 && c.code != 0x7f &&
        core::append_shift_jis(c.code, sjis) && !sjis.empty())
      out.append(rest.substr(0, c.size));
    else
      out.push_back('?');
    rest.remove_prefix(c.size);
  }
  if (!rest.empty()) out += "...";
  return out;
}

// The predicate \a sjis as the composer joins it to the next clause, in UTF-8.
std::string joined(const std::string& sjis) {
  std::string text = sjis;
  const int row = core::join_rule_for(text);
  if (row > 0) {
    const core::JoinRule& rule = core::kJoinRules[row - 1];
    text.resize(text.size() - rule.ending.size());
    text.append(rule.replacement);
  }
  return core::shift_jis_to_utf8(text) + "、";
}

std::vector<std::string> surfaces(const Analyzer& analyzer, std::string_view text) {
  std::vector<std::string> out;
  for (Morpheme& m : analyzer.parse(text)) out.push_back(std::move(m.surface));
  return out;
}

}  // namespace

}  // namespace analysis

std::string build_dictionary(const std::vector<Source>& sources, const BuildOptions& options,
                             BuildReport* report) {
  using namespace analysis;
  const StylePhrases& style = style_phrases(options.style);
  if (options.limit < kSectionCount || options.limit > 2499)
    throw Error(Error::Code::invalid_argument,
                "a limit of " + std::to_string(options.limit) + " phrases: it is 7 to 2499");
  const core::ListedWords listed(options.avoid);
  const Analyzer analyzer(options.analysis);

  BuildReport r;
  std::array<int, kReasonCount> skipped{};
  SourceRuns runs;
  std::map<std::pair<int, std::string>, Phrase> found;
  for (const Source& source : sources) {
    const Sentences cut = split_sentences(source.text);
    r.lines += cut.lines;
    skipped[kForeignLine] += cut.foreign_lines;
    skipped[kInvalidLine] += cut.invalid_lines;
    for (const std::string& sentence : cut.sentences) {
      const std::vector<Morpheme> morphemes = analyzer.parse(sentence);
      if (morphemes.empty()) continue;
      ++r.sentences;
      std::vector<std::string> words;
      for (const Morpheme& m : morphemes) words.push_back(m.surface);
      runs.add(words);
      for (Candidate& c : find_phrases(morphemes)) {
        Phrase& p = found[{c.section, c.text}];
        if (p.count++ == 0) {
          p.text = std::move(c.text);
          p.morphemes = std::move(c.morphemes);
        }
      }
    }
  }

  // The phrases that may stand in the dictionary, each section best ranked first.
  std::array<std::vector<Phrase>, kSectionCount> pool;
  for (auto& [key, phrase] : found) {
    const int section = key.first;
    if (phrase.morphemes.size() > static_cast<std::size_t>(kMostMorphemes)) {
      ++skipped[kTooManyMorphemes];
      continue;
    }
    std::optional<std::string> sjis = core::utf8_to_shift_jis(phrase.text);
    if (!sjis) {
      ++skipped[kNotShiftJis];
      continue;
    }
    if (sjis->size() > 199) {
      ++skipped[kTooLong];
      continue;
    }
    if (!listed.empty() && !core::words_in(*sjis, listed).empty()) {
      ++skipped[kListedWord];
      continue;
    }
    if ((section == kTransitivePredicate || section == kNounPredicate) &&
        core::join_rule_for(*sjis) == 0) {
      ++skipped[kNoContinuative];
      continue;
    }
    phrase.shift_jis = std::move(*sjis);
    pool[section].push_back(std::move(phrase));
  }
  found.clear();
  auto own = [&](int section) -> const std::vector<std::string>& {
    return section == kSubjectMarker ? style.subject_markers
           : section == kConjunctive ? style.conjunctives
                                     : style.sentence_ends;
  };
  for (int k = 0; k < kSectionCount; ++k) {
    if (from_documents(k)) {
      std::sort(pool[k].begin(), pool[k].end(), by_rank);
      continue;
    }
    for (const std::string& text : own(k)) {
      Phrase p;
      p.text = text;
      p.shift_jis = core::utf8_to_shift_jis(text).value();
      p.morphemes = surfaces(analyzer, text);
      pool[k].push_back(std::move(p));
    }
  }
  for (int k = 0; k < kSectionCount; ++k)
    if (pool[k].empty())
      throw Error(Error::Code::invalid_argument,
                  std::string("the documents give no phrase for the section ") + kSectionNames[k] +
                      ": give more Japanese text");

  // Take the best of each section; leave out what, next to other phrases, would give back a
  // run of a source, and take the next best in its place, until nothing is left out.
  std::array<std::vector<bool>, kSectionCount> out;
  for (int k = 0; k < kSectionCount; ++k) out[k].assign(pool[k].size(), false);
  std::array<std::vector<std::size_t>, kSectionCount> chosen;
  const std::vector<std::string> full_stop = {"。"};
  for (int round = 0;; ++round) {
    std::array<int, kSectionCount> available{};
    for (int k = 0; k < kSectionCount; ++k)
      available[k] = static_cast<int>(std::count(out[k].begin(), out[k].end(), false));
    const std::array<int, kSectionCount> q = quotas(options.limit, available);
    struct Entry {
      int section;
      std::size_t index;
    };
    std::vector<Entry> entries;  // the style's own first, then by rank
    std::vector<std::vector<std::string>> pieces;
    std::vector<bool> removable;
    std::vector<Piece> kinds;
    pieces.push_back(full_stop);
    entries.push_back({-1, 0});
    removable.push_back(false);
    kinds.push_back(Piece::full_stop);
    std::vector<Entry> picked;
    for (int k = 0; k < kSectionCount; ++k) {
      chosen[k].clear();
      for (std::size_t i = 0; i < pool[k].size() && static_cast<int>(chosen[k].size()) < q[k]; ++i)
        if (!out[k][i]) chosen[k].push_back(i);
      for (std::size_t i : chosen[k]) {
        if (!from_documents(k)) {
          pieces.push_back(pool[k][i].morphemes);
          entries.push_back({k, i});
          removable.push_back(false);
          kinds.push_back(kPieceOf[k]);
        } else {
          picked.push_back({k, i});
        }
      }
    }
    if (round == 4) break;  // what is still left out by then stays out
    std::stable_sort(picked.begin(), picked.end(), [&](const Entry& a, const Entry& b) {
      return pool[a.section][a.index].count > pool[b.section][b.index].count;
    });
    for (const Entry& e : picked) {
      const Phrase& p = pool[e.section][e.index];
      pieces.push_back(p.morphemes);
      entries.push_back(e);
      removable.push_back(true);
      kinds.push_back(kPieceOf[e.section]);
      if (e.section == kTransitivePredicate || e.section == kNounPredicate) {
        pieces.push_back(surfaces(analyzer, joined(p.shift_jis)));
        entries.push_back(e);
        removable.push_back(true);
        kinds.push_back(e.section == kNounPredicate ? Piece::joined_noun_predicate
                                                    : Piece::joined_predicate);
      }
    }
    const std::vector<std::size_t> copied = runs.copied(pieces, kinds, removable);
    if (copied.empty()) break;
    for (std::size_t c : copied) {
      const Entry& e = entries[c];
      if (!out[e.section][e.index]) {
        out[e.section][e.index] = true;
        ++skipped[kRepeatsSource];
      }
    }
  }

  std::string text = "\xef\xbb\xbf";
  text += "' mojak-dict が文書から作った辞書（" + style.name + "）\n";
  const std::size_t named = std::min<std::size_t>(sources.size(), 20);
  for (std::size_t i = 0; i < named; ++i)
    text += "' 元の文書: " + header_name(sources[i].name) + "\n";
  if (sources.size() > named)
    text += "' ほかに " + std::to_string(sources.size() - named) + " 件の文書\n";
  text += "' 七つの節: 名詞, 主語の助詞, 副詞句, 他動詞, 名詞述語, 接続句, 文末句\n";
  for (const std::string& line : style.settings) text += line + "\n";
  for (int k = 0; k < kSectionCount; ++k) {
    text += "' ---- ";
    text += kSectionNames[k];
    text += "\n";
    for (std::size_t i : chosen[k]) text += pool[k][i].text + "\n";
    text += "@";
    text += kSectionNames[k];
    text += "\n";
    r.phrases[k] = static_cast<int>(chosen[k].size());
    const int left = static_cast<int>(std::count(out[k].begin(), out[k].end(), false)) -
                     static_cast<int>(chosen[k].size());
    if (from_documents(k)) skipped[kOverLimit] += left;
  }
  for (int i = 0; i < kReasonCount; ++i) r.skipped.push_back({kReasons[i], skipped[i]});

  CheckOptions check(DictionaryEncoding::utf8);
  check.avoid = options.avoid;
  check.name = "<built>";
  r.check = check_dictionary_bytes(text, check);
  if (report) *report = std::move(r);
  return text;
}

}  // namespace mojak
