// Fuzz target: any bytes as a dictionary for the checker, read as Shift-JIS, as UTF-8 or as its
// mark decides (the first byte chooses); whatever keeps the library from loading the dictionary
// is among the problems reported, each at a line of the file, but for a file not read at all.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/byte_source.h"
#include "core/checker.h"
#include "mojak/mojak.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  constexpr mojak::DictionaryEncoding kEncodings[] = {mojak::DictionaryEncoding::automatic,
                                                      mojak::DictionaryEncoding::utf8,
                                                      mojak::DictionaryEncoding::shift_jis};
  const mojak::DictionaryEncoding encoding = kEncodings[data[0] % 3];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  mojak::core::MemorySource source(bytes);
  mojak::core::DictionaryCheck found;
  try {
    found = mojak::core::check_dictionary(source, encoding);
  } catch (const mojak::Error& error) {
    // Only a file that is not read at all ends the check: a UTF-16 one, or one too long before
    // its seventh section end; the library refuses it too.
    check(error.code() == mojak::Error::Code::unsupported_encoding ||
          error.code() == mojak::Error::Code::too_large);
    bool refused = false;
    try {
      mojak::Dictionary::parse(bytes, {"fuzz.mj1", encoding});
    } catch (const mojak::Error& e) {
      refused = e.code() == error.code();
    }
    check(refused);
    return 0;
  }
  bool loads = true;
  try {
    mojak::Dictionary::parse(bytes, {"fuzz.mj1", encoding});
  } catch (const mojak::Error&) {
    loads = false;
  }
  check(loads || !found.problems.empty());
  std::size_t lines = 1;
  for (char c : bytes) lines += c == '\n';
  for (const auto* list : {&found.problems, &found.predicates}) {
    for (const mojak::core::CheckLine& l : *list) {
      check(l.line >= 1 && static_cast<std::size_t>(l.line) <= lines);
      check(!l.message.empty());
    }
  }
  return 0;
}
