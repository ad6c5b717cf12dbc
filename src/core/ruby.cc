// The ruby forms and levels by name.
#include <string>

#include "mojak/mojak.h"

namespace mojak {

namespace {

// Maps ruby forms to and from their names and parses the names of ruby levels, throwing
// invalid_argument for an unknown name. A name's index here is cast to the enum value, so the two
// orders must agree.
constexpr std::string_view kFormNames[] = {"none", "html", "aozora", "paren"};

}  // namespace

RubyForm ruby_form(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kFormNames); ++i)
    if (name == kFormNames[i]) return static_cast<RubyForm>(i);
  throw Error(Error::Code::invalid_argument, "no ruby form is named \"" + std::string(name) +
                                                 "\": the forms are html, aozora, paren and none");
}

std::string_view ruby_form_name(RubyForm form) {
  const auto i = static_cast<std::size_t>(form);
  // A value outside the names gives an empty view, not an error.
  return i < std::size(kFormNames) ? kFormNames[i] : std::string_view();
}

RubyLevel RubyLevel::parse(std::string_view text) {
  RubyLevel level;
  if (text == "all") return level;
  if (text == "joyo") {
    level.kind = Kind::joyo;
    return level;
  }
  constexpr std::string_view kGrade = "grade:";
  // The length test leaves room for one digit: grade:3 has 7 characters and passes, grade:10 has 8
  // and is refused.
  if (text.size() == kGrade.size() + 1 && text.starts_with(kGrade) && text.back() >= '1' &&
      text.back() <= '6') {
    level.kind = Kind::grade;
    level.grade = text.back() - '0';
    return level;
  }
  throw Error(Error::Code::invalid_argument,
              "no ruby level is \"" + std::string(text) +
                  "\": the levels are all, joyo and grade:N for a school grade N of 1 to 6");
}

}  // namespace mojak
