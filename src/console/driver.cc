// The run: start-up, the composition loop, and the ending.
#include <csignal>
#include <new>
#include <optional>

#include "console/file_messages.h"
#include "console/files.h"
#include "console/messages.h"
#include "console/options.h"
#include "console/run.h"
#include "core/composer.h"
#include "core/encoding.h"
#include "mojak/mojak.h"

namespace mojak::console {

namespace {

void put_repeated(Run& run, std::string_view text, int count) {
  for (int i = 0; i < count; ++i) put_text(run, text);
}

void show_banner(Run& run) {
  put_repeated(run, messages::kWaveDash, 23);
  put_text(run, "\n");
  put_text(run, messages::kTitle);
  put_text(run, "\n");
  put_repeated(run, messages::kWaveDash, 23);
  put_text(run, "\n");
}

void write_file_banner(Run& run) {
  put_repeated(run, messages::kWaveDash, 37);
  put_text(run, "\n");
  put_text(run, messages::kTitle);
  put_text(run, run.platform.local_time_text(run.platform.now()));
  put_repeated(run, messages::kWaveDash, 37);
  put_text(run, "\n");
}

// A name as the Shift-JIS file records it: a name the user gave in UTF-8 is converted when
// every character of it can be, and kept as given otherwise.
std::string recorded_name(const Run& run, const std::string& name) {
  if (!run.platform.names_in_utf8()) return name;
  return core::utf8_to_shift_jis(name).value_or(name);
}

void start_up(Run& run, const std::vector<std::string>& arguments) {
  // What another program reads, as from `mojak --help | less`: no erase, no banner.
  if (answer_long_option(run.platform, arguments)) throw ProgramExit{0};
  run.seed = static_cast<std::uint16_t>(seed_from_time(run.platform.now()));
  run.platform.write_stdout(messages::kEraseScreen);
  run.output_mode = OutputMode::ScreenOnly;
  show_banner(run);
  if (arguments.size() > 1) parse_command_line(run, arguments);
  load_dictionary(run, open_dictionary(run));
  RunSettings& s = run.settings;
  if (!s.file_off) {
    open_output(run);
    run.output_mode = OutputMode::FileOnly;
    write_file_banner(run);
    put_text(run, messages::kFileHeader);
    put_text(run, recorded_name(run, s.dictionary_path));
    put_text(run, "\n\n");
    // A file that takes nothing, as on a full disk, is reported before any text is composed.
    if (!run.output_file.flush()) fatal_error(run, messages::kWriteFailed);
  }
  if (!s.screen_off && !s.file_off) run.output_mode = OutputMode::ScreenAndFile;
}

// What the run does after every sentence, in this order: the file's sentence end; at a
// paragraph's end its line feeds, the file's paragraph end, the progress mark and the paragraph
// limit; then, unless the platform says that nothing is pending, the screen flushed, a signal,
// a stop and the key. False when composition ends here.
bool after_sentence(Run& run, const volatile std::sig_atomic_t* pending, bool paragraph_ends) {
  RunSettings& s = run.settings;
  if (!run.output_file.end_sentence()) fatal_error(run, messages::kWriteFailed);
  if (paragraph_ends) {
    put_text(run, "\n\n");
    if (!run.output_file.end_paragraph()) fatal_error(run, messages::kWriteFailed);
    if (s.screen_off) run.platform.write_stdout(".");
    if (s.paragraph_limit != 0 && --s.paragraph_limit <= 0) return false;
  }
  if (pending != nullptr && *pending == 0) return true;  // the calls below would do nothing
  run.platform.flush_screen();
  end_if_signalled(run);
  // A stopped run may never be continued: what the screen has shown is in the file first.
  if (run.platform.stop_pending() && !run.output_file.flush())
    fatal_error(run, messages::kWriteFailed);
  return !run.platform.key_pressed();
}

// Where the composer's texts go: put_phrase's way, to the places the output mode names.
struct RunSink {
  Run& run;
  const core::PhraseTexts& texts;
  const volatile std::sig_atomic_t* pending;
  void phrase(std::uint32_t id) { put_phrase(run, texts.text(id)); }
  bool end_sentence(bool paragraph_ends) { return after_sentence(run, pending, paragraph_ends); }
};

// Into the file alone, when no text holds a line feed: each text is copied from the prepared
// texts straight into the file's block. The appender hands the block back to the stream for
// what is done after each sentence, and takes it again for the next.
struct FileSink {
  Run& run;
  const core::PhraseTexts& texts;
  const volatile std::sig_atomic_t* pending;
  std::optional<FileStream::Appender> file{std::in_place, run.output_file};
  void phrase(std::uint32_t id) {
    static_assert(core::kTextSlack >= FileStream::kPieceSize);
    file->append(texts.text(id));
  }
  bool end_sentence(bool paragraph_ends) {
    file.reset();
    if (!after_sentence(run, pending, paragraph_ends)) return false;
    file.emplace(run.output_file);
    return true;
  }
};

// One function for each sink, each with everything it calls inlined into it: the picks, the
// checks and the copies of a sentence. Link-time optimisation would otherwise leave them out
// of line once the whole program's inlining has used up its room, at a seventh more
// instructions a sentence.
template <class Sink>
[[gnu::noinline, gnu::flatten]] void compose_paragraphs(Run& run,
                                                        const volatile std::sig_atomic_t* pending) {
  core::Composition& c = *run.composition;
  Sink sink{run, c.texts, pending};
  while (core::compose_paragraph(c, sink)) {
  }
}

template <class Sink>
[[gnu::noinline, gnu::flatten]] void compose_one_sentence(Run& run) {
  core::Composition& c = *run.composition;
  Sink sink{run, c.texts, nullptr};
  core::compose_sentence(c, sink);
}

// Into the file alone by the fastest way when the output mode and the texts allow it.
bool into_file_alone(const Run& run) {
  return run.output_mode == OutputMode::FileOnly && run.plain_phrases;
}

void compose(Run& run) {
  run.platform.enter_composition_mode();
  const volatile std::sig_atomic_t* pending = run.platform.pending_flag();
  if (into_file_alone(run)) {
    compose_paragraphs<FileSink>(run, pending);
  } else {
    compose_paragraphs<RunSink>(run, pending);
  }
}

}  // namespace

void write_sentence(Run& run) {
  if (into_file_alone(run)) {
    compose_one_sentence<FileSink>(run);
  } else {
    compose_one_sentence<RunSink>(run);
  }
  if (!run.output_file.end_sentence()) fatal_error(run, messages::kWriteFailed);
}

int run_program(platform::Platform& platform, const std::vector<std::string>& arguments) {
  Run run(platform);
  int status = 0;
  try {
    start_up(run, arguments);
    compose(run);
    put_text(run, "\n\n");
    // A file whose last bytes cannot be written is a failed write, not a success.
    if (!run.output_file.close()) fatal_error(run, messages::kWriteFailed);
  } catch (const ProgramExit& exit) {
    status = exit.status;
  } catch (const std::bad_alloc&) {
    // Memory ran out on the way: the run ends as on any fatal condition, with the message the
    // loader gives for it, and its owners clean up.
    platform.write_stdout(messages::kOutOfMemory);
    platform.write_stdout("\a\n");
    status = 1;
  }
  run.output_file.close();
  platform.flush_screen();
  platform.leave_composition_mode();
  return status;
}

}  // namespace mojak::console
