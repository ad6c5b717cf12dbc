// The text with ruby that the library composes natively, for the npm package's tests to compare
// the WebAssembly module's with:
//   ruby_text DICTIONARY TABLE FORM LEVEL -p|-S|-c COUNT SEED
// TABLE is the dictionary's readings as mojak-readings writes them; the text goes to standard
// output in UTF-8 with no final line feed.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "mojak/mojak.h"

int main(int argc, char** argv) {
  if (argc != 8) {
    std::cerr << "usage: ruby_text DICTIONARY TABLE FORM LEVEL -p|-S|-c COUNT SEED\n";
    return 2;
  }
  try {
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
      std::cerr << "ruby_text: cannot read " << argv[2] << "\n";
      return 1;
    }
    const std::string table{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const mojak::Dictionary dictionary =
        mojak::Dictionary::load(argv[1]).with_readings(mojak::Readings::parse(table, argv[2]));
    mojak::RubyOptions ruby;
    ruby.form = mojak::ruby_form(argv[3]);
    ruby.level = mojak::RubyLevel::parse(argv[4]);
    const std::string_view unit = argv[5];
    const std::uint64_t count = std::stoull(argv[6]);
    const mojak::Length length = unit == "-p"   ? mojak::Length::paragraphs(count)
                                 : unit == "-S" ? mojak::Length::sentences(count)
                                                : mojak::Length::chars(count);
    const auto seed = static_cast<std::uint32_t>(std::stoul(argv[7]));
    std::cout << mojak::compose(dictionary, length, seed, mojak::Encoding::utf8, ruby);
    return std::cout.flush() ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "ruby_text: " << error.what() << "\n";
    return 1;
  }
}
