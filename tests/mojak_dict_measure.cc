// Measures a dictionary that mojak-dict built from SOURCE...: the share of morphemes that MeCab
// does not know in the paragraphs it composes, the shared runs of 9 morphemes with the sources,
// and how many joined predicates read as continuative.
// Usage: mojak_dict_measure DICT PARAGRAPHS SEED SOURCE...
#include <fstream>
#include <iostream>
#include <iterator>

#include "mojak_dict_checks.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: mojak_dict_measure DICT PARAGRAPHS SEED SOURCE...\n";
    return 2;
  }
  auto read = [](const char* name) {
    std::ifstream file(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  try {
    const mojak::Analyzer analyzer;
    const std::string dictionary = read(argv[1]);
    std::vector<std::string> sources;
    for (int i = 4; i < argc; ++i) sources.push_back(read(argv[i]));
    const mojak::testing::ComposedFindings c = mojak::testing::check_composed(
        analyzer, dictionary, sources, std::stoi(argv[2]), std::stoul(argv[3]));
    const mojak::testing::JoinFindings j = mojak::testing::check_joins(analyzer, dictionary);
    std::cout << "morphemes " << c.morphemes << ", unknown " << c.unknown << " ("
              << 100.0 * c.unknown / std::max(c.morphemes, 1L) << "%)\n"
              << "shared runs of 9 morphemes " << c.shared_runs << " " << c.first_shared << "\n"
              << "joined predicates " << j.predicates << ", continuative " << j.continuative << " ("
              << 100.0 * j.continuative / std::max(j.predicates, 1) << "%; " << j.strict
              << " without the copula's で)\n";
    for (const std::string& other : j.others) std::cout << "  not continuative: " << other << "\n";
  } catch (const mojak::Error& e) {
    std::cerr << "mojak_dict_measure: " << e.what() << "\n";
    return 1;
  }
}
