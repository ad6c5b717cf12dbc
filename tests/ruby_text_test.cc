// mojak-text --ruby run as a child process: each form on a sentence worked out by hand, the
// text with its ruby taken away against the text without it over many seeds, every length and
// format, the levels on a fixture of known school grades, and what a run without MeCab or with
// a wrong command line says. The runs that need MeCab are skipped on a machine without it.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fake_platform.h"
#include "program_run.h"

namespace mojak {
namespace {

using testing::Finished;
using testing::ProgramSetup;
using Arguments = std::vector<std::string>;

// Every sentence is 青い鳥が扉を叩く。, three to a paragraph.
std::vector<std::string> same_sentence() {
  return {"/MN1",   "/MX1",   "/SN3", "/SH100", "/JT100", "/BM0",   "/RC0",
          "青い鳥", "@nouns", "が",   "@",      "そっと", "@",      "扉を叩く",
          "@",      "を待つ", "@",    "ので、", "@",      "らしい", "@"};
}

// Each kanji of the fixture below and the school grade that teaches it (0: none of grades 1
// to 6), as Debian's kanjidic has them. Every run of kanji in a phrase is all taught by grade
// 2 or all beyond it, and kana stand between the runs, so that a word is one or the other.
const std::map<std::string, int, std::less<>> kGrades = {
    {"鳥", 2}, {"時", 2}, {"計", 2}, {"春", 2}, {"花", 1}, {"雪", 2}, {"朝", 2},
    {"夜", 2}, {"手", 1}, {"紙", 2}, {"書", 2}, {"本", 1}, {"読", 2}, {"歌", 2},
    {"見", 1}, {"扉", 0}, {"叩", 0}, {"静", 4}, {"湖", 3}, {"窓", 6}, {"猫", 0},
    {"待", 3}, {"研", 3}, {"究", 3}, {"開", 3}, {"机", 6}, {"拭", 0}, {"港", 3},
    {"灯", 4}, {"好", 4}, {"青", 1}, {"古", 2}, {"小", 1}, {"白", 1},
};

// Several phrases a section, so that the seed decides the text; HTML's special characters,
// around a word MeCab does not know (R&D), are in it too.
std::vector<std::string> varied() {
  return {"/SN3",
          "青い鳥",
          "古い時計",
          "静かな湖",
          "小さな窓",
          "白い猫",
          "春の花",
          "雪の朝",
          "R&D<研究>",
          "港の灯り",
          "@nouns",
          "は",
          "が",
          "も",
          "@subject markers",
          "ゆっくりと",
          "夜には",
          "静かに",
          "朝から",
          "@adverbials",
          "手紙を書く",
          "扉を開ける",
          "歌を歌う",
          "本を読む",
          "机を拭く",
          "扉を叩く",
          "@transitive predicates",
          "を待っている",
          "に見える",
          "が好きだ",
          "@noun predicates",
          "けれど、",
          "ので、",
          "そして、",
          "@conjunctive phrases",
          "らしい",
          "かもしれない",
          "のだ",
          "@sentence-end phrases"};
}

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xc0) == 0x80) ++n;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// The width of a line in half squares: a one-byte character takes one, any other two.
std::size_t half_squares(std::string_view line) {
  std::size_t n = 0;
  for (std::string_view c : characters(line)) n += c.size() == 1 ? 1 : 2;
  return n;
}

bool is_kanji(std::string_view c) {
  // U+4E00 to U+9FFF, the unified ideographs that the fixtures use: E4 B8 80 to E9 BF BF.
  return c.size() == 3 && c >= "\xe4\xb8\x80" && c <= "\xe9\xbf\xbf";
}

// Removes every piece of \a text from \a open through the next \a close.
std::string without_spans(std::string text, std::string_view open, std::string_view close) {
  for (std::size_t at; (at = text.find(open)) != std::string::npos;) {
    const std::size_t end = text.find(close, at + open.size());
    if (end == std::string::npos) break;
    text.erase(at, end + close.size() - at);
  }
  return text;
}

std::string without(std::string text, std::string_view piece) {
  for (std::size_t at; (at = text.find(piece)) != std::string::npos;) text.erase(at, piece.size());
  return text;
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// The text with its ruby taken away, by the notation of each form; the fixtures hold none of
// its marks of their own. HTML ruby escapes the text's & < >: in plain text they are written
// as themselves again.
std::string stripped(const std::string& text, const std::string& form, bool in_html = false) {
  if (form == "aozora") return without(without_spans(text, "《", "》"), "｜");
  if (form == "paren") return without_spans(text, "（", "）");
  std::string plain = without_spans(without_spans(text, "<rp>", "</rp>"), "<rt>", "</rt>");
  plain = without(without(plain, "<ruby>"), "</ruby>");
  if (in_html) return plain;
  return replaced(replaced(replaced(plain, "&lt;", "<"), "&gt;", ">"), "&amp;", "&");
}

// A strict reader of the JSON that mojak-text writes: objects, arrays, strings and numbers.
struct Json {
  enum class Kind { object, array, string, number } kind = Kind::string;
  std::string text;  // a string's, or a number as written
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;

  const Json* member(std::string_view name) const {
    for (const auto& [key, value] : members)
      if (key == name) return &value;
    return nullptr;
  }
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view in) : in_(in) {}
  // The value, when it is the whole of the input but a line feed.
  std::optional<Json> read() {
    Json value;
    if (!this->value(value) || in_ != "\n") return std::nullopt;
    return value;
  }

 private:
  void space() {
    while (!in_.empty() && (in_[0] == ' ' || in_[0] == '\n')) in_.remove_prefix(1);
  }
  bool take(char c) {
    space();
    if (in_.empty() || in_[0] != c) return false;
    in_.remove_prefix(1);
    return true;
  }
  bool string(std::string& out) {
    if (!take('"')) return false;
    for (;;) {
      if (in_.empty()) return false;
      const char c = in_[0];
      in_.remove_prefix(1);
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c == '\\') {
        if (in_.empty()) return false;
        const char e = in_[0];
        in_.remove_prefix(1);
        if (e != '"' && e != '\\') return false;  // the fixtures need no other escape
        out += e;
        continue;
      }
      out += c;
    }
  }
  bool value(Json& v) {
    space();
    if (in_.empty()) return false;
    if (in_[0] == '"') {
      v.kind = Json::Kind::string;
      return string(v.text);
    }
    if (take('[')) {
      v.kind = Json::Kind::array;
      if (take(']')) return true;
      do {
        v.items.emplace_back();
        if (!value(v.items.back())) return false;
      } while (take(','));
      return take(']');
    }
    if (take('{')) {
      v.kind = Json::Kind::object;
      do {
        std::string key;
        if (!string(key) || !take(':')) return false;
        v.members.emplace_back(key, Json{});
        if (!value(v.members.back().second)) return false;
      } while (take(','));
      return take('}');
    }
    v.kind = Json::Kind::number;
    while (!in_.empty() && ((in_[0] >= '0' && in_[0] <= '9') || in_[0] == '.')) {
      v.text += in_[0];
      in_.remove_prefix(1);
    }
    return !v.text.empty();
  }

  std::string_view in_;
};

struct Piece {
  std::string base, reading;
  bool operator==(const Piece&) const = default;
};
using Paragraph = std::vector<Piece>;

// The paragraphs of mojak-text --ruby -f json and its three figures, or nothing when the
// output has not that shape.
struct RubyJson {
  std::vector<Paragraph> paragraphs;
  std::string characters, kanji, share;
};

std::optional<RubyJson> ruby_json(std::string_view out) {
  const std::optional<Json> json = JsonReader(out).read();
  if (!json || json->kind != Json::Kind::object || json->members.size() != 4) return std::nullopt;
  const Json* paragraphs = json->member("paragraphs");
  const Json *characters = json->member("characters"), *kanji = json->member("kanji"),
             *share = json->member("kanji share");
  if (!paragraphs || !characters || !kanji || !share) return std::nullopt;
  RubyJson made{{}, characters->text, kanji->text, share->text};
  for (const Json& p : paragraphs->items) {
    Paragraph& pieces = made.paragraphs.emplace_back();
    for (const Json& w : p.items) {
      const Json *base = w.member("base"), *reading = w.member("reading");
      if (!base || !reading || w.members.size() != 2) return std::nullopt;
      pieces.push_back({base->text, reading->text});
    }
  }
  return made;
}

class RubyText : public testing::ProgramTest {
 protected:
  Finished text(const Arguments& arguments, ProgramSetup setup = {}) {
    setup.binary = MOJAK_TEXT_BINARY;
    return run(arguments, setup);
  }
  std::string output_of(const Arguments& arguments) {
    const Finished f = text(arguments);
    EXPECT_EQ(f.status, 0) << f.err;
    EXPECT_EQ(f.err, "");
    return f.out;
  }
  void put_dictionary(const std::string& name, const std::vector<std::string>& lines) {
    put_file(name, testing::dictionary_file(lines));
  }
  // Whether this mojak-text can read phrases with MeCab here: a build without it, or a machine
  // without MeCab or its dictionary, says so (and the test is skipped).
  bool mecab_here() {
    put_dictionary("probe.mj1", same_sentence());
    const Finished f = text({"-i", "probe", "--ruby", "-S", "1"});
    if (f.status == 0) return true;
    // Anything else is a fault of the run, not a machine without MeCab.
    EXPECT_NE(f.err.find("MeCab"), std::string::npos) << f.err;
    skipped_ = f.err;
    return false;
  }
  std::string skipped_;
};

#define SKIP_WITHOUT_MECAB() \
  if (!mecab_here()) GTEST_SKIP() << skipped_

TEST_F(RubyText, WritesEachForm) {
  SKIP_WITHOUT_MECAB();
  put_dictionary("fix.mj1", same_sentence());
  // MeCab reads 青い あおい, 鳥 とり, 扉 とびら, 叩く たたく: ruby over 青 and 叩 alone, the kana
  // after them being the same in the text and the reading.
  const std::string aozora = "｜青《あお》い｜鳥《とり》が｜扉《とびら》を｜叩《たた》く。";
  const std::string paren = "青（あお）い鳥（とり）が扉（とびら）を叩（たた）く。";
  const auto html_word = [](const std::string& base, const std::string& reading) {
    return "<ruby>" + base + "<rp>（</rp><rt>" + reading + "</rt><rp>）</rp></ruby>";
  };
  const std::string html = html_word("青", "あお") + "い" + html_word("鳥", "とり") + "が" +
                           html_word("扉", "とびら") + "を" + html_word("叩", "たた") + "く。";
  struct Case {
    Arguments arguments;
    std::string text;
  } cases[] = {
      {{"--ruby", "-S", "1"}, aozora + "\n"},
      {{"--ruby=aozora", "-S", "1"}, aozora + "\n"},
      {{"--ruby=paren", "-S", "1"}, paren + "\n"},
      {{"--ruby=html", "-S", "1"}, html + "\n"},
      {{"--ruby=none", "-S", "1"}, "青い鳥が扉を叩く。\n"},
      {{"--ruby", "-f", "html", "-S", "1"}, "<p>" + html + "</p>\n"},
      {{"--ruby=paren", "-f", "html", "-S", "1"}, "<p>" + paren + "</p>\n"},
      {{"--ruby", "-S", "1", "-e", "sjis"}, testing::sjis(aozora + "\n")},
      // Four characters a line, the ruby not counted.
      {{"--ruby", "-S", "1", "-w", "4"},
       "｜青《あお》い｜鳥《とり》が\n｜扉《とびら》を｜叩《たた》く。\n"},
      // -c counts the text: 青い鳥 and the full stop.
      {{"--ruby", "-c", "4"}, "｜青《あお》い｜鳥《とり》。\n"},
      // The indent and four characters, then five.
      {{"--ruby", "-S", "1", "--genko=5x5"},
       "　｜青《あお》い｜鳥《とり》が\n｜扉《とびら》を｜叩《たた》く。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Arguments arguments{"-i", "fix"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(output_of(arguments), c.text);
  }
  // A vertical page holds the HTML paragraph; a picture of the sheets draws each reading
  // beside its squares, and only with ruby.
  const std::string vertical =
      output_of({"-i", "fix", "--ruby", "-f", "html", "--vertical", "-S", "1"});
  EXPECT_NE(vertical.find("<p>" + html + "</p>\n"), std::string::npos) << vertical;
  const std::string svg = output_of({"-i", "fix", "--ruby", "-f", "svg", "--genko=5x5", "-S", "1"});
  for (const char* reading : {"とり", "とびら", "たた"})
    EXPECT_NE(svg.find(std::string("\">") + reading + "</text>"), std::string::npos) << reading;
  EXPECT_EQ(output_of({"-i", "fix", "-f", "svg", "--genko=5x5", "-S", "1"}).find("とり"),
            std::string::npos);
  // JSON: the pieces of the paragraph of two sentences, and 8 kanji of 18 characters.
  const Paragraph pieces{{"青", "あお"},   {"い", ""}, {"鳥", "とり"}, {"が", ""},
                         {"扉", "とびら"}, {"を", ""}, {"叩", "たた"}, {"く。", ""},
                         {"青", "あお"},   {"い", ""}, {"鳥", "とり"}, {"が", ""},
                         {"扉", "とびら"}, {"を", ""}, {"叩", "たた"}, {"く。", ""}};
  const std::string json = output_of({"-i", "fix", "--ruby", "-f", "json", "-S", "2"});
  const std::optional<RubyJson> read = ruby_json(json);
  ASSERT_TRUE(read) << json;
  EXPECT_EQ(read->paragraphs, std::vector<Paragraph>{pieces}) << json;
  EXPECT_EQ(read->characters, "18");
  EXPECT_EQ(read->kanji, "8");
  EXPECT_EQ(read->share, "0.444");
}

TEST_F(RubyText, TakenAwayLeavesTheTextWithout) {
  SKIP_WITHOUT_MECAB();
  put_dictionary("fix.mj1", varied());
  const Arguments lengths[] = {{"-p", "4"}, {"-S", "7"}, {"-c", "61"}, {"-c", "300"}};
  for (int seed = 1; seed <= 12; ++seed) {
    for (const Arguments& length : lengths) {
      for (const std::string format : {"plain", "html"}) {
        Arguments arguments{"-i", "fix", "--seed", std::to_string(seed), "-f", format};
        arguments.insert(arguments.end(), length.begin(), length.end());
        const std::string plain = output_of(arguments);
        for (const std::string form : {"aozora", "paren", "html"}) {
          SCOPED_TRACE(::testing::PrintToString(arguments) + " --ruby=" + form);
          Arguments ruby = arguments;
          ruby.push_back("--ruby=" + form);
          const std::string with = output_of(ruby);
          EXPECT_NE(with, plain);
          EXPECT_EQ(stripped(with, form, format == "html"), plain);
        }
      }
    }
  }
}

// Where lines are broken, a line never breaks inside a word's ruby, so the breaks may move but
// the text does not; the width counts the text alone.
TEST_F(RubyText, WrapsAndLaysOutTheTextAlone) {
  SKIP_WITHOUT_MECAB();
  put_dictionary("fix.mj1", varied());
  const auto unbroken = [](const std::string& text) { return without(without(text, "\n"), "\f"); };
  for (int seed = 1; seed <= 5; ++seed) {
    for (const Arguments& layout : {Arguments{"-w", "11"}, Arguments{"--genko=11x4"}}) {
      Arguments arguments{"-i", "fix", "--seed", std::to_string(seed), "-p", "3"};
      arguments.insert(arguments.end(), layout.begin(), layout.end());
      const std::string plain = output_of(arguments);
      for (const std::string form : {"aozora", "paren", "html"}) {
        SCOPED_TRACE(::testing::PrintToString(arguments) + " --ruby=" + form);
        Arguments ruby = arguments;
        ruby.push_back("--ruby=" + form);
        const std::string with = stripped(output_of(ruby), form);
        EXPECT_EQ(unbroken(with), unbroken(plain));
        // 11 squares, and a full stop that may hang. A line ends early by at most a word's
        // kanji (and what may not begin a line), but for a paragraph's last.
        std::vector<std::string> lines(1);
        for (char c : without(with, "\f")) {
          if (c == '\n') {
            lines.emplace_back();
          } else {
            lines.back() += c;
          }
        }
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
          const std::size_t n = half_squares(lines[i]);
          EXPECT_LE(n, 24u) << lines[i];
          const bool last = lines[i].empty() || lines[i + 1].empty() ||
                            lines[i + 1].starts_with("　") || lines[i].ends_with("。");
          if (!last) {
            EXPECT_GE(n, 14u) << lines[i];
          }
        }
      }
    }
  }
}

TEST_F(RubyText, JsonHoldsThePiecesOfTheText) {
  SKIP_WITHOUT_MECAB();
  put_dictionary("fix.mj1", varied());
  for (int seed = 1; seed <= 6; ++seed) {
    for (const Arguments& length : {Arguments{"-p", "3"}, Arguments{"-c", "90"}}) {
      Arguments arguments{"-i", "fix", "--seed", std::to_string(seed), "-f", "json"};
      arguments.insert(arguments.end(), length.begin(), length.end());
      SCOPED_TRACE(::testing::PrintToString(arguments));
      Arguments ruby = arguments;
      ruby.push_back("--ruby");
      const std::optional<RubyJson> read = ruby_json(output_of(ruby));
      ASSERT_TRUE(read);
      // The paragraphs as text: the bases joined, each a JSON string again.
      std::string expected = "[";
      std::size_t chars = 0, kanji = 0;
      for (const Paragraph& p : read->paragraphs) {
        std::string text;
        for (const Piece& piece : p) {
          text += piece.base;
          // A reading stands on kanji alone, and every kanji of the fixture has one, but in a
          // word that -c cuts short.
          const bool cut =
              length[0] == "-c" && &p == &read->paragraphs.back() && &piece == &p.back();
          for (std::string_view c : characters(piece.base)) {
            ++chars;
            kanji += is_kanji(c) ? 1 : 0;
            if (is_kanji(c) && !cut) {
              EXPECT_NE(piece.reading, "") << piece.base;
            }
          }
          if (!piece.reading.empty()) {
            for (std::string_view c : characters(piece.base)) EXPECT_TRUE(is_kanji(c));
          }
        }
        expected += (expected.size() > 1 ? ",\"" : "\"") + text + "\"";
      }
      expected += "]\n";
      const std::string plain = output_of(arguments);
      std::string unescaped = plain;  // the fixture has no character that JSON escapes
      EXPECT_EQ(expected, unescaped);
      EXPECT_EQ(read->characters, std::to_string(chars));
      EXPECT_EQ(read->kanji, std::to_string(kanji));
    }
  }
}

TEST_F(RubyText, LinesAndSheetsHoldTheTextWithRuby) {
  SKIP_WITHOUT_MECAB();
  put_dictionary("fix.mj1", varied());
  for (int seed = 1; seed <= 4; ++seed) {
    for (const char* lines : {"3", "9"}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", " + lines + " lines");
      const std::string out = output_of({"-i", "fix", "--seed", std::to_string(seed),
                                         "--genko=10x4", "--lines", lines, "--ruby"});
      std::size_t count = 0;
      for (char c : out) count += c == '\n' ? 1 : 0;
      EXPECT_LE(count, std::stoul(lines)) << out;
      EXPECT_GE(count + 1, std::stoul(lines)) << out;
      // The text is what -c writes for its length, its lines perhaps broken elsewhere.
      const auto unbroken = [](const std::string& text) {
        return without(without(text, "\n"), "\f");
      };
      const std::string text = unbroken(stripped(out, "aozora"));
      std::size_t chars = 0;
      for (std::string_view c : characters(text)) {
        if (c != "　") ++chars;  // the indents are no characters of the text
      }
      EXPECT_EQ(text, unbroken(output_of({"-i", "fix", "--seed", std::to_string(seed),
                                          "--genko=10x4", "-c", std::to_string(chars)})));
    }
  }
}

// --ruby-for=grade:2: ruby on every word with a kanji not taught by grade 2, on no other.
TEST_F(RubyText, PutsRubyOnlyAboveTheLevel) {
  SKIP_WITHOUT_MECAB();
  put_dictionary("fix.mj1", varied());
  for (int seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string out = output_of(
        {"-i", "fix", "--seed", std::to_string(seed), "-p", "5", "--ruby", "--ruby-for=grade:2"});
    bool in_base = false, in_reading = false;
    int above = 0, below = 0;
    for (std::string_view c : characters(out)) {
      if (c == "｜") in_base = true;
      if (c == "《") in_base = false, in_reading = true;
      if (c == "》") in_reading = false;
      if (!is_kanji(c) || in_reading) continue;
      const auto grade = kGrades.find(c);
      ASSERT_NE(grade, kGrades.end()) << c << " is not in the fixture's table";
      const bool taught = grade->second != 0 && grade->second <= 2;
      EXPECT_EQ(in_base, !taught) << c << " in " << out;
      (taught ? below : above) += 1;
    }
    EXPECT_GT(above, 0);
    EXPECT_GT(below, 0);
  }
  // The fixture's kanji are all Jōyō but 叩: joyo puts ruby on 叩く alone.
  const std::string joyo =
      output_of({"-i", "fix", "--seed", "3", "-p", "5", "--ruby=paren", "--ruby-for=joyo"});
  EXPECT_NE(joyo.find("叩（たた）く"), std::string::npos) << joyo;
  EXPECT_EQ(without_spans(joyo, "叩（", "）").find("（"), std::string::npos) << joyo;
}

TEST_F(RubyText, SaysWhatMeCabLacks) {
  SKIP_WITHOUT_MECAB();
  put_dictionary("fix.mj1", same_sentence());
  const Finished f =
      text({"-i", "fix", "--ruby", "--mecab-dictionary=/nonexistent", "-o", "out.txt"});
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.out, "");
  EXPECT_TRUE(f.err.starts_with("mojak-text: ")) << f.err;
  EXPECT_NE(f.err.find("/nonexistent"), std::string::npos) << f.err;
  EXPECT_EQ(f.err.find('\n'), f.err.size() - 1) << "one line: " << f.err;
  EXPECT_EQ(listing(), (std::vector<std::string>{"fix.mj1", "probe.mj1"})) << "no output file";
}

TEST_F(RubyText, RefusesAWrongCommandLine) {
  put_dictionary("fix.mj1", same_sentence());
  const std::string level =
      "' for --ruby-for (all, joyo, or grade:N for a school grade N from 1 to 6)";
  struct Case {
    Arguments arguments;
    std::string message;
  } cases[] = {
      {{"--ruby=xml"}, "unknown ruby form 'xml'"},
      {{"--ruby="}, "unknown ruby form ''"},
      {{"--ruby=HTML"}, "unknown ruby form 'HTML'"},
      {{"--ruby", "html"}, "unexpected argument 'html'"},  // the form follows a "="
      {{"--ruby", "--ruby-for=grade:7"}, "invalid value 'grade:7" + level},
      {{"--ruby", "--ruby-for=grade:0"}, "invalid value 'grade:0" + level},
      {{"--ruby", "--ruby-for=grade"}, "invalid value 'grade" + level},
      {{"--ruby", "--ruby-for=kyoiku"}, "invalid value 'kyoiku" + level},
      {{"--ruby", "--ruby-for"}, "option '--ruby-for' requires an argument"},
      {{"--ruby-for=all"}, "--ruby-for needs --ruby"},
      {{"--mecab-dictionary=dic"}, "--mecab-dictionary needs --ruby"},
      {{"--ruby", "--mecab-dictionary="}, "empty folder name for --mecab-dictionary"},
      {{"--rub"}, "option '--rub' is ambiguous"},
      {{"--check", "--ruby"}, "--ruby does not go with --check"},
      {{"--count-sheets", "--ruby"}, "--ruby does not go with --count-sheets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Arguments arguments{"-i", "fix", "-o", "out.txt"};
    if (c.arguments[0] == "--check" || c.arguments[0] == "--count-sheets") arguments = {};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Finished f = text(arguments);
    EXPECT_EQ(f.status, 2);
    EXPECT_EQ(f.out, "");
    EXPECT_EQ(f.err,
              "mojak-text: " + c.message + "\nTry 'mojak-text --help' for more information.\n");
    EXPECT_EQ(listing(), std::vector<std::string>{"fix.mj1"}) << "no output file";
  }
}

}  // namespace
}  // namespace mojak
