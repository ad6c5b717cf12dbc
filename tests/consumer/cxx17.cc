// A program in C++17 that C++20 refuses (a u8 literal is a char array in C++17 only): built
// against the library, it prints the first sentence of a dictionary after its own greeting.
#include <mojak/mojak.h>

#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const char* greeting = u8"\u732b:";  // 猫:
  try {
    mojak::Composer composer(mojak::Dictionary::load(argv[1]), 42);
    std::cout << greeting << composer.sentence() << '\n';
  } catch (const mojak::Error& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
