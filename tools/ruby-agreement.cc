// How far the ruby of composed text agrees with a second analyser dictionary (UniDic): the text
// is composed with ruby in the aozora form (｜漢字《かんじ》), and a ruby group agrees when its
// reading, followed by the kana that follow its base in the sentence, stands in UniDic's reading
// of the whole sentence (both in hiragana).
// Usage: ruby-agreement DICT [--paragraphs N] [--seed S] [--minimum PERCENT] [--list]
//                            [--unidic FOLDER]
// Prints the figures (and with --list each disagreement). Status: 0 at or above the minimum;
// 1 below it or an error; 2 a usage error; 77 MeCab, IPADIC or UniDic is not available.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/kana.h"
#include "analysis/tagger.h"
#include "core/encoding.h"
#include "mojak/analysis.h"
#include "mojak/mojak.h"

namespace {

namespace core = mojak::core;
namespace analysis = mojak::analysis;

constexpr int kSkip = 77;
// UniDic's kana field: the reading of the form as written, in katakana.
constexpr std::size_t kUnidicKana = 20;

int usage() {
  std::cerr << "usage: ruby-agreement DICT [--paragraphs N] [--seed S] [--minimum PERCENT] "
               "[--list] [--unidic FOLDER]\n";
  return 2;
}

// A ruby group of a sentence: its base, its reading, and where its base ends in the text.
struct RubyGroup {
  std::string base;
  std::string reading;
  std::size_t end = 0;
};

struct Sentence {
  std::string text;  // without the markup
  std::vector<RubyGroup> ruby;
};

// The sentences of a paragraph in the aozora form: each ends after \a full_stop.
void add_sentences(std::string_view paragraph, std::string_view full_stop,
                   std::vector<Sentence>& sentences) {
  constexpr std::string_view kOpen = "｜", kReadingOpen = "《", kReadingClose = "》";
  Sentence current;
  while (!paragraph.empty()) {
    if (paragraph.substr(0, kOpen.size()) == kOpen) {
      const std::size_t reading = paragraph.find(kReadingOpen);
      const std::size_t close = paragraph.find(kReadingClose, reading);
      if (reading != std::string_view::npos && close != std::string_view::npos) {
        RubyGroup g;
        g.base = paragraph.substr(kOpen.size(), reading - kOpen.size());
        g.reading =
            paragraph.substr(reading + kReadingOpen.size(), close - reading - kReadingOpen.size());
        current.text += g.base;
        g.end = current.text.size();
        current.ruby.push_back(std::move(g));
        paragraph.remove_prefix(close + kReadingClose.size());
        continue;
      }
    }
    current.text += paragraph[0];
    paragraph.remove_prefix(1);
    if (!full_stop.empty() && current.text.size() >= full_stop.size() &&
        current.text.compare(current.text.size() - full_stop.size(), full_stop.size(), full_stop) ==
            0) {
      sentences.push_back(std::move(current));
      current = {};
    }
  }
  if (!current.text.empty()) sentences.push_back(std::move(current));
}

bool is_kana(char32_t c) {
  return (c >= U'ぁ' && c <= U'ゖ') || (c >= U'ァ' && c <= U'ヺ') || c == U'ー' || c == U'ゝ' ||
         c == U'ゞ' || c == U'ヽ' || c == U'ヾ';
}

// The kana that \a text holds from \a at on, up to the first character that is not kana.
std::string_view kana_from(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size()) {
    const core::Utf8Character c = core::utf8_character(text.substr(end));
    if (c.status != core::Utf8Character::Status::character || !is_kana(c.code)) break;
    end += c.size;
  }
  return text.substr(at, end - at);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dictionary_path, unidic = "/var/lib/mecab/dic/unidic";
  long paragraphs = 1000, minimum = 95;
  std::uint32_t seed = 1;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--paragraphs" && has_value) {
      paragraphs = std::strtol(argv[++i], nullptr, 10);
    } else if (a == "--seed" && has_value) {
      seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--minimum" && has_value) {
      minimum = std::strtol(argv[++i], nullptr, 10);
    } else if (a == "--unidic" && has_value) {
      unidic = argv[++i];
    } else if (a == "--list") {
      list = true;
    } else if (!a.empty() && a[0] != '-' && dictionary_path.empty()) {
      dictionary_path = std::string(a);
    } else {
      return usage();
    }
  }
  if (dictionary_path.empty() || paragraphs < 1) return usage();
  try {
    const mojak::Dictionary dictionary = mojak::Dictionary::load(dictionary_path);
    const mojak::Dictionary with_ruby = dictionary.with_readings(mojak::read_phrases(dictionary));
    const analysis::Tagger second(unidic, "unidic-mecab");

    std::vector<Sentence> sentences;
    mojak::RubyOptions ruby;
    ruby.form = mojak::RubyForm::aozora;
    const std::string full_stop = dictionary.full_stop();
    mojak::compose(with_ruby, mojak::Length::paragraphs(static_cast<std::uint64_t>(paragraphs)),
                   seed, mojak::Encoding::utf8, ruby,
                   [&](std::string_view p) { add_sentences(p, full_stop, sentences); });

    std::size_t words = 0, agreeing = 0;
    for (const Sentence& s : sentences) {
      std::string read;  // UniDic's reading of the sentence, in hiragana
      std::vector<analysis::RawMorpheme> morphemes = second.parse(s.text);
      for (const analysis::RawMorpheme& m : morphemes) {
        const bool has_kana = m.fields.size() > kUnidicKana && !m.fields[kUnidicKana].empty() &&
                              m.fields[kUnidicKana] != "*";
        read += analysis::to_hiragana(has_kana ? m.fields[kUnidicKana] : m.surface);
      }
      for (const RubyGroup& w : s.ruby) {
        ++words;
        const std::string key = w.reading + analysis::to_hiragana(kana_from(s.text, w.end));
        if (read.find(key) != std::string::npos) {
          ++agreeing;
        } else if (list) {
          std::cout << w.base << "《" << w.reading << "》 " << key << " | UniDic " << read << " | "
                    << s.text << "\n";
        }
      }
    }
    const double percent =
        words ? 100.0 * static_cast<double>(agreeing) / static_cast<double>(words) : 100.0;
    std::cout << dictionary_path << ": " << paragraphs << " paragraphs (seed " << seed << "), "
              << sentences.size() << " sentences, " << words << " ruby groups, " << agreeing
              << " agree with UniDic: " << percent << "%";
    std::cout << "\n";
    if (percent < static_cast<double>(minimum)) {
      std::cout << "below " << minimum << "%\n";
      return 1;
    }
    return 0;
  } catch (const mojak::Error& e) {
    std::cerr << "ruby-agreement: " << e.what() << "\n";
    return e.code() == mojak::Error::Code::not_available ? kSkip : 1;
  }
}
