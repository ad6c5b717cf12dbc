// Writes the readings of a dictionary's phrases, worked out by MeCab (IPADIC), as a readings
// table: the page and the npm package, which have no MeCab, compose ruby with it. Run on the
// build machine; not installed.
// Usage: mojak-readings DICT -o TABLE [-d MECAB_DICTIONARY] [--report]
// Status: 0 written; 1 an error; 2 a usage error; 69 MeCab or its dictionary is not available
// here (the table is not written).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "analysis/phrase_reader.h"
#include "core/prepared_access.h"
#include "mojak/analysis.h"
#include "mojak/mojak.h"

namespace {

constexpr int kNotAvailable = 69;

int usage() {
  std::cerr << "usage: mojak-readings DICT -o TABLE [-d MECAB_DICTIONARY] [--report]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dictionary_path, table_path;
  mojak::AnalysisOptions options;
  bool report = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if ((a == "-o" || a == "-d") && i + 1 < argc) {
      (a == "-o" ? table_path : options.mecab_dictionary) = argv[++i];
    } else if (a == "--report") {
      report = true;
    } else if (!a.empty() && a[0] != '-' && dictionary_path.empty()) {
      dictionary_path = std::string(a);
    } else {
      return usage();
    }
  }
  if (dictionary_path.empty() || table_path.empty()) return usage();
  try {
    const mojak::Dictionary dictionary = mojak::Dictionary::load(dictionary_path);
    // As read_phrases() does, with what the reading came to.
    const mojak::Analyzer analyzer(options);
    mojak::analysis::ReadingReport r;
    const mojak::Readings readings = mojak::analysis::readings_of(
        mojak::analysis::read_dictionary(mojak::core::prepared_of(dictionary), analyzer, &r));
    std::ofstream out(table_path, std::ios::binary);
    out << "# The readings of " << dictionary_path << " (MeCab, " << options.mecab_dictionary
        << ")\n"
        << readings.table();
    out.close();
    if (!out) {
      std::cerr << "mojak-readings: cannot write " << table_path << "\n";
      std::remove(table_path.c_str());
      return 1;
    }
    if (report) {
      std::cerr << dictionary_path << ": " << r.texts << " texts, " << r.words << " words, "
                << r.ruby_words << " with ruby, " << r.unknown_kanji_words
                << " with a kanji MeCab does not know (no ruby), " << r.without_context
                << " read without their context\n";
    }
    return 0;
  } catch (const mojak::Error& e) {
    std::cerr << "mojak-readings: " << e.what() << "\n";
    return e.code() == mojak::Error::Code::not_available ? kNotAvailable : 1;
  }
}
