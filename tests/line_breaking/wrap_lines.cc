// Wraps each line of a UTF-8 file as a paragraph and prints its lines, one a line, with an
// empty line after each paragraph, for a check of the breaks by another line breaker.
// Usage: wrap_lines FILE WIDTH [--no-hang]
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "mojak/mojak.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--no-hang") != 0)) {
    std::cerr << "usage: wrap_lines FILE WIDTH [--no-hang]\n";
    return 2;
  }
  std::ifstream file(argv[1]);
  if (!file) {
    std::cerr << "wrap_lines: cannot read " << argv[1] << "\n";
    return 1;
  }
  mojak::WrapOptions options;
  options.width = std::atoi(argv[2]);
  options.hang = argc == 3;
  std::string paragraph;
  while (std::getline(file, paragraph)) {
    for (const std::string& line : mojak::wrap(paragraph, options)) std::cout << line << '\n';
    std::cout << '\n';
  }
  return std::cout.flush() ? 0 : 1;
}
