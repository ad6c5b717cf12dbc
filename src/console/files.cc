// The console program's files: the dictionary's name, the prompts, the load with its warnings
// and report, and the output file.
#include "console/files.h"

#include <string>
#include <string_view>

#include "console/file_messages.h"
#include "console/run.h"
#include "core/composition.h"
#include "mojak/mojak.h"

namespace mojak::console {

namespace {

// Reads one line of standard input as a file name; an exhausted input gives the empty name. A
// name is read only a little past its room, enough to tell that it is too long (a CR before its
// line feed counted), and ends at its first NUL byte, for opening and for the record alike.
std::string ask_name(Run& run, std::string_view prompt) {
  run.platform.write_stdout(prompt);
  std::string name;
  if (!run.platform.read_line(name, kPathRoom + 2)) name.clear();
  end_if_signalled(run);
  while (!name.empty() && name.back() == '\r') name.pop_back();
  // A name too long for its room stays so, to be refused as such.
  const std::size_t nul = name.find('\0');
  if (name.size() <= kPathRoom && nul != std::string::npos) name.resize(nul);
  return name;
}

void check_room(Run& run, const std::string& name) {
  if (name.size() > kPathRoom) fatal_error(run, messages::kNameTooLong);
}

void warn_refused(Run& run, std::string_view line) {
  platform::Platform& platform = run.platform;
  platform.write_stdout(messages::kRefusedWarning);
  platform.write_stdout_name(run.settings.dictionary_path);
  platform.write_stdout(")\n");
  // The line keeps its own line feed, so an empty line follows it.
  platform.write_stdout_data(line);
  platform.write_stdout("\n");
}

std::string_view load_failure(Error::Code code) {
  switch (code) {
    case Error::Code::too_many_phrases:
      return messages::kTooManyItems;
    case Error::Code::out_of_memory:
      return messages::kOutOfMemory;
    default:
      return messages::kDictionaryShort;
  }
}

// "Error:辞書ファイル(words.mj1)の3行目にShift-JISで書けない文字があります(U+1F600)"
std::string conversion_failure(const Run& run, const core::ConversionFault& fault) {
  std::string message(messages::kConversionFile);
  message += run.settings.dictionary_path;
  message += messages::kConversionLine;
  message += std::to_string(fault.line);
  message +=
      fault.code == Error::Code::invalid_utf8 ? messages::kInvalidUtf8 : messages::kNotShiftJis;
  message += fault.character;
  message += ')';
  return message;
}

}  // namespace

std::unique_ptr<core::ByteSource> open_dictionary(Run& run) {
  RunSettings& s = run.settings;
  if (!s.dictionary_given) s.dictionary_path = ask_name(run, messages::kDictionaryPrompt);
  const bool default_name = s.dictionary_path.empty();
  if (default_name) {
    s.dictionary_path = messages::kDefaultDictionary;
  } else if (s.dictionary_path.find('.') == std::string::npos) {
    s.dictionary_path += messages::kDictionaryExtension;
  }
  check_room(run, s.dictionary_path);
  std::unique_ptr<core::ByteSource> source = run.platform.open_read(s.dictionary_path);
  if (!source && default_name) {
    // The installed program works from any directory; a name the user gave is never looked
    // up anywhere else.
    const std::string installed = Dictionary::installed_path();
    source = run.platform.open_read(installed);
    if (source) s.dictionary_path = installed;
  }
  if (!source) {
    end_if_signalled(run);  // a signal that cut the open short ends the run as itself
    fatal_error(run, messages::kDictionaryMissing);
  }
  run.platform.write_stdout("\n");
  return source;
}

void load_dictionary(Run& run, std::unique_ptr<core::ByteSource> source) {
  core::PreparedDictionary prepared;
  try {
    // Read as described: for as long as the file goes on before its seventh section end. Its
    // encoding is found as every face finds it, so a UTF-8 file without the mark reads as UTF-8.
    prepared = core::load_and_prepare(
        *source, [&run](const core::DirectiveWarning& refused) { warn_refused(run, refused.text); },
        DictionaryEncoding::automatic, core::kNoHeadLimit);
  } catch (const core::ConversionError& error) {
    fatal_error(run, conversion_failure(run, error.fault()));
  } catch (const Error& error) {
    end_if_signalled(run);  // a read that a signal cut short is no short dictionary
    fatal_error(run, load_failure(error.code()));
  }
  source.reset();  // closes the dictionary file

  run.platform.write_stdout(std::to_string(prepared.dictionary.item_count));
  run.platform.write_stdout(messages::kCountReport);

  use_dictionary(run, std::move(prepared));
}

void use_dictionary(Run& run, core::PreparedDictionary prepared) {
  static_cast<core::Settings&>(run.settings) = prepared.settings;
  run.prepared = std::make_unique<core::PreparedDictionary>(std::move(prepared));
  run.composition = std::make_unique<core::Composition>(*run.prepared, run.seed);
  run.plain_phrases = run.prepared->plain_phrases;
}

void open_output(Run& run) {
  RunSettings& s = run.settings;
  if (!s.output_given) s.output_path = ask_name(run, messages::kOutputPrompt);
  if (s.output_path.empty()) s.output_path = messages::kDefaultOutput;
  check_room(run, s.output_path);
  std::unique_ptr<platform::OutputFile> file = run.platform.open_append(s.output_path);
  if (!file) fatal_error(run, messages::kOutputUnavailable);
  run.output_file.open(std::move(file));
}

}  // namespace mojak::console
