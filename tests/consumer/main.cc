// Prints one paragraph composed from the dictionary named on the command line, in UTF-8.
#include <mojak/mojak.h>

#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  try {
    mojak::Composer composer(mojak::Dictionary::load(argv[1]), 42);
    std::cout << composer.paragraph() << '\n';
  } catch (const mojak::Error& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
