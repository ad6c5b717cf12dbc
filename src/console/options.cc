// The command line: the option reader, which fills the run fields of the settings and warns
// about each argument it refuses, and the usage text.
#include "console/options.h"

#include <optional>
#include <string_view>

#include "console/option_messages.h"
#include "console/run.h"
#include "mojak/mojak.h"
#include "platform/platform.h"

namespace mojak::console {

namespace {

// Only this much of an argument is ever looked at, and shown in a warning.
constexpr std::size_t kArgumentCut = 80;
constexpr std::int64_t kFewestParagraphs = 1;
constexpr std::int64_t kMostParagraphs = 32000;

std::string_view cut(const std::string& argument) {
  return std::string_view(argument).substr(0, kArgumentCut);
}

bool has_prefix(std::string_view argument) {
  return !argument.empty() && (argument[0] == '-' || argument[0] == '/');
}

// -? -h -H /? /help and every other argument whose second byte asks for the usage text; such an
// argument always begins with a prefix, so it is never taken as an option's value.
bool is_help_option(std::string_view argument) {
  return has_prefix(argument) && argument.size() >= 2 &&
         (argument[1] == '?' || argument[1] == 'H' || argument[1] == 'h');
}

void refuse(Run& run, std::string_view argument) {
  run.platform.write_stdout(messages::kOptionRefused);
  run.platform.write_stdout_name(argument);
  run.platform.write_stdout("\n\n");
}

// An option's value: what follows its two bytes, or else the whole next argument, which is
// then consumed. A next argument that looks like an option stays unconsumed, to be read as
// one, and the option gets no value; so does an option that ends the command line.
std::optional<std::string> take_value(std::string_view option,
                                      const std::vector<std::string>& arguments,
                                      std::size_t& index) {
  if (option.size() > 2) return std::string(*core::tail_bytes(option, option.size() - 2));
  if (index + 1 >= arguments.size()) return std::nullopt;
  const std::string_view next = cut(arguments[index + 1]);
  if (has_prefix(next)) return std::nullopt;
  ++index;
  return std::string(next);
}

// The value of an option that takes one, when the option may be \a allowed here and has a
// value; otherwise the option is refused.
std::optional<std::string> accepted_value(Run& run, bool allowed, std::string_view option,
                                          const std::vector<std::string>& arguments,
                                          std::size_t& index) {
  std::optional<std::string> value;
  if (allowed) value = take_value(option, arguments, index);
  if (!value) refuse(run, option);
  return value;
}

}  // namespace

bool answer_long_option(platform::Platform& platform, const std::vector<std::string>& arguments) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    // Neither is ever an option's value: both begin with a prefix.
    if (arguments[i] == "--help") {
      platform.write_stdout_in_locale(messages::kUsageCommands);
      platform.write_stdout_in_locale(messages::kUsageDirectives);
      return true;
    }
    if (arguments[i] == "--version") {
      platform.write_stdout_in_locale("mojak " + std::string(version()) + "\n");
      return true;
    }
    if (is_help_option(cut(arguments[i]))) return false;
  }
  return false;
}

void parse_command_line(Run& run, const std::vector<std::string>& arguments) {
  RunSettings& s = run.settings;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    // --help and --version were answered before the run began (answer_long_option); here
    // they are refused like every other argument that begins with "--".
    const std::string_view argument = cut(arguments[i]);
    if (!has_prefix(argument) || argument.size() < 2) {
      refuse(run, argument);
      continue;
    }
    if (is_help_option(argument)) {
      show_usage(run);
      throw ProgramExit{0};
    }
    switch (argument[1]) {
      case 'N':
      case 'n':
        if (argument.size() != 2 || s.file_off) {
          refuse(run, argument);
        } else {
          s.screen_off = true;
        }
        break;
      case 'V':
      case 'v':
        // With the screen off too the text would go nowhere; a named output file asks for a file.
        if (argument.size() != 2 || s.screen_off || !s.output_path.empty()) {
          refuse(run, argument);
        } else {
          s.file_off = true;
        }
        break;
      case 'I':
      case 'i': {
        std::optional<std::string> value =
            accepted_value(run, s.dictionary_path.empty(), argument, arguments, i);
        if (!value) break;
        // An empty name still counts as given: the default name is taken without asking.
        s.dictionary_path = std::move(*value);
        s.dictionary_given = true;
        break;
      }
      case 'O':
      case 'o': {
        std::optional<std::string> value =
            accepted_value(run, s.output_path.empty() && !s.file_off, argument, arguments, i);
        if (!value) break;
        s.output_path = std::move(*value);
        s.output_given = true;
        break;
      }
      case 'S':
      case 's': {
        std::optional<std::string> value =
            accepted_value(run, s.paragraph_limit == 0, argument, arguments, i);
        if (!value) break;
        const std::int64_t count = core::read_decimal(value->data(), value->data() + value->size());
        s.paragraph_limit = static_cast<std::int16_t>(
            core::clamp_setting(count, kFewestParagraphs, kMostParagraphs));
        break;
      }
      default:
        refuse(run, argument);
        break;
    }
  }
}

void show_usage(Run& run) {
  run.platform.write_stdout(messages::kUsageCommands);
  run.platform.write_stdout(messages::kUsageDirectives);
}

}  // namespace mojak::console
