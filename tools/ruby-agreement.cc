// How far the readings of composed text agree with a second analyser dictionary (UniDic): a
// ruby word agrees when its reading, followed by the kana that follow it in the sentence,
// stands in UniDic's reading of the whole sentence (both in hiragana).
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
#include "analysis/phrase_reader.h"
#include "analysis/tagger.h"
#include "core/composer.h"
#include "core/encoding.h"
#include "core/prepared_access.h"
#include "mojak/analysis.h"
#include "mojak/mojak.h"

namespace {

using mojak::Word;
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

// A ruby word of a sentence: where its surface ends there, and its reading.
struct RubyWord {
  std::string surface;
  std::string reading;
  std::size_t begin = 0;
  std::size_t end = 0;
};

struct Sentence {
  std::string text;
  std::vector<RubyWord> ruby;
};

// Collects the composed sentences, each phrase's words taken from the readings by the text's
// section and form.
struct SentenceSink {
  const core::PreparedDictionary& prepared;
  const mojak::Readings& readings;
  std::vector<Sentence>& sentences;
  std::size_t& texts_without_readings;
  Sentence current;

  int section_of(int item) const {
    const core::Dictionary& d = prepared.dictionary;
    for (int s = 0; s < core::kCategoryCount; ++s) {
      if (item >= d.category_first[s] && item < d.category_first[s] + d.category_size[s]) return s;
    }
    return -1;
  }
  void phrase(std::uint32_t id) {
    const core::PhraseTexts& texts = prepared.texts;
    const std::string text = core::shift_jis_to_utf8(texts.text(id));
    const auto items = static_cast<std::uint32_t>(prepared.dictionary.item_count);
    int section = -1;
    bool joined = false;
    if (id < items) {
      section = section_of(static_cast<int>(id));
    } else if (id > items && id < texts.full_stop()) {
      section = section_of(static_cast<int>(id - items - 1));
      joined = true;
    }
    const std::vector<Word>* words = section >= 0 ? readings.find(section, joined, text) : nullptr;
    if (section >= 0 && !words && !text.empty()) ++texts_without_readings;
    if (words) {
      std::size_t at = current.text.size();
      for (const Word& w : *words) {
        if (!w.reading.empty())
          current.ruby.push_back({w.surface, w.reading, at, at + w.surface.size()});
        at += w.surface.size();
      }
    }
    current.text += text;
  }
  bool end_sentence(bool) {
    sentences.push_back(std::move(current));
    current = {};
    return true;
  }
};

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
    const core::PreparedDictionary& prepared = core::prepared_of(dictionary);
    const mojak::Readings readings = mojak::read_phrases(dictionary);
    const analysis::Tagger second(unidic);

    std::vector<Sentence> sentences;
    std::size_t texts_without_readings = 0;
    core::Composition composition(prepared, seed);
    SentenceSink sink{prepared, readings, sentences, texts_without_readings, {}};
    for (long p = 0; p < paragraphs; ++p) core::compose_paragraph(composition, sink);

    std::size_t words = 0, agreeing = 0;
    for (const Sentence& s : sentences) {
      std::string read;  // UniDic's reading of the sentence, in hiragana
      std::vector<analysis::RawMorpheme> morphemes = second.parse(s.text);
      for (const analysis::RawMorpheme& m : morphemes) {
        const bool has_kana = m.fields.size() > kUnidicKana && !m.fields[kUnidicKana].empty() &&
                              m.fields[kUnidicKana] != "*";
        read += analysis::to_hiragana(has_kana ? m.fields[kUnidicKana] : m.surface);
      }
      for (const RubyWord& w : s.ruby) {
        ++words;
        const std::string key = w.reading + analysis::to_hiragana(kana_from(s.text, w.end));
        if (read.find(key) != std::string::npos) {
          ++agreeing;
        } else if (list) {
          std::cout << w.surface << "《" << w.reading << "》 " << key << " | UniDic " << read
                    << " | " << s.text << "\n";
        }
      }
    }
    const double percent =
        words ? 100.0 * static_cast<double>(agreeing) / static_cast<double>(words) : 100.0;
    std::cout << dictionary_path << ": " << paragraphs << " paragraphs (seed " << seed << "), "
              << sentences.size() << " sentences, " << words << " ruby words, " << agreeing
              << " agree with UniDic: " << percent << "%";
    if (texts_without_readings)
      std::cout << "; " << texts_without_readings << " texts without readings";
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
