// Fuzz target: any bytes as a readings table for a small dictionary, composed with ruby in every
// form to an exact number of characters and wrapped. A table that is read back from its own
// table form must give that form again; the text with ruby (html, aozora) must count the
// characters of the text without; the lines of a wrapped paragraph joined must give the paragraph
// back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mojak/mojak.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// Every section holds a phrase with kanji, one with kana only and one with a mark that the html
// form escapes; the predicates end as the join rewrites them.
constexpr std::string_view kDictionary =
    "東京都\n人々\nR&D部\nケーキ\n@\nは\nが\n@\n毎日\nゆっくりと\n@\n"
    "本を読む\n手紙を書く\n取り扱いを学ぶ\n@\n美しい\n静かだ\n<元気>だ\n@\nので\nけれど\n@\n"
    "らしい\nそうだ\n@\n";

const mojak::Dictionary& dictionary() {
  static const mojak::Dictionary d = mojak::Dictionary::parse(kDictionary, {"ruby.mj1"});
  return d;
}

std::uint64_t characters(std::string_view text, mojak::RubyForm form) {
  mojak::ManuscriptOptions options;
  options.ruby = form;
  options.squares = false;
  return mojak::count_sheets(text, options).characters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint64_t chars = 1 + data[0] % 200;
  const int width = 1 + data[1] % 30;
  const std::string_view table(reinterpret_cast<const char*>(data) + 2, size - 2);
  mojak::Readings readings;
  try {
    readings = mojak::Readings::parse(table, "fuzz.readings");
  } catch (const mojak::Error& error) {
    check(error.code() == mojak::Error::Code::invalid_argument);
    return 0;
  }
  const std::string written = readings.table();
  check(mojak::Readings::parse(written).table() == written);

  const mojak::Dictionary d = dictionary().with_readings(readings);
  const std::string plain =
      mojak::compose(d, mojak::Length::chars(chars), 3, mojak::Encoding::utf8);
  const std::uint64_t counted = characters(plain, mojak::RubyForm::none);
  for (const mojak::RubyForm form :
       {mojak::RubyForm::html, mojak::RubyForm::aozora, mojak::RubyForm::paren}) {
    mojak::RubyOptions ruby;
    ruby.form = form;
    const std::string text =
        mojak::compose(d, mojak::Length::chars(chars), 3, mojak::Encoding::utf8, ruby);
    // The paren form cannot show where a base that ends in kana begins (a word whose kana its
    // reading does not match takes its ruby whole: 静か（しずぴ）), so only its lines are checked.
    if (form != mojak::RubyForm::paren) check(characters(text, form) == counted);
    mojak::WrapOptions options;
    options.width = width;
    options.ruby = form;
    std::string joined;
    const std::size_t end = text.find(mojak::kParagraphSeparator);
    const std::string paragraph = text.substr(0, end);
    for (const std::string& line : mojak::wrap(paragraph, options)) joined += line;
    check(joined == paragraph);
  }
  return 0;
}
