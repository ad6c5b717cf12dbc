// The run: start-up, the composition loop with its clause template, and the ending.
#include <cstdlib>

#include "cli/options.h"
#include "dictionary/loader.h"
#include "driver/compose.h"
#include "driver/messages.h"
#include "driver/run.h"
#include "phrase/picker.h"

namespace mojak {

namespace {

// Carries one run from seeding the generator to the exit status. run_program calls start_up, which
// settles the settings, dictionary and output file, then compose, which writes sentences until a
// paragraph limit, a key press or a thrown ProgramExit stops it. A sentence draws its clause count
// and fills that many clause templates, with picked phrases passing through run.current_phrase on
// their way out. The stages share the Run; its output_mode decides where text lands, so start_up
// has to change it in step with what is already open.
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

// Options are parsed before the dictionary is opened because they may already name it. The mode
// stays ScreenOnly until an output file exists.
void start_up(Run& run, const std::vector<std::string>& arguments) {
  random_seed(run.random, static_cast<std::uint16_t>(run.platform.now() & 0xffff));
  run.platform.write_stdout(messages::kEraseScreen);
  run.output_mode = OutputMode::ScreenOnly;
  show_banner(run);
  if (arguments.size() > 1) parse_command_line(run, arguments);
  load_dictionary(run, open_dictionary(run));
  Settings& s = run.settings;
  if (!s.file_off) {
    open_output(run);
    // Keeps the file's heading off the screen. With screen_off set, this mode simply remains for
    // the composition.
    run.output_mode = OutputMode::FileOnly;
    write_file_banner(run);
    put_text(run, messages::kFileHeader);
    put_text(run, s.dictionary_path);
    put_text(run, "\n\n");
    // A file that takes nothing, as on a full disk, is reported before any text is composed.
    if (!run.output_file.flush()) fatal_error(run, messages::kWriteFailed);
  }
  if (!s.screen_off && !s.file_off) run.output_mode = OutputMode::ScreenAndFile;
}

// The phrase just picked or joined. Into the file alone, a phrase without line feeds goes
// straight into the file's block; everything else takes put_phrase's way.
void write_current(Run& run) {
  const std::string_view phrase = run.current_phrase.view();
  if (run.output_mode == OutputMode::FileOnly && run.plain_phrases) {
    static_assert(kTextSlack >= FileStream::kPieceSize);
    if (!run.output_file.write_padded(phrase)) fatal_error(run, messages::kWriteFailed);
    return;
  }
  put_phrase(run, phrase);
}

void compose_clause(Run& run, bool last, bool& force_subject) {
  const Settings& s = run.settings;
  // Draws run from 0 to 99, so sh is roughly the chance in percent of skipping: with sh = 30,
  // draws 31 to 99 write an adverbial.
  if (random_percent(run.random) > s.sh) {
    pick_prepared<PhraseCategory::Adverbial>(run);
    write_current(run);
  }
  // The first clause of a sentence gets a subject whatever the draw; the flag is then cleared,
  // leaving later clauses to sc.
  if (random_percent(run.random) > s.sc || force_subject) {
    force_subject = false;
    pick_prepared<PhraseCategory::Noun>(run);
    write_current(run);
    pick_prepared<PhraseCategory::SubjectMarker>(run);
    write_current(run);
  }
  if (random_percent(run.random) > s.sh) {
    pick_prepared<PhraseCategory::Adverbial>(run);
    write_current(run);
  }
  if (random_percent(run.random) < s.jt) {
    pick_prepared<PhraseCategory::TransitivePredicate>(run);
  } else {
    pick_prepared<PhraseCategory::Noun>(run);
    write_current(run);
    pick_prepared<PhraseCategory::NounPredicate>(run);
  }
  // The predicate is picked but not yet written, so continuative_join can still work on it before
  // it goes out.
  if (!last) {
    if (random_percent(run.random) < s.sz) {
      write_current(run);
      pick_prepared<PhraseCategory::Conjunctive>(run);
      write_current(run);
    } else {
      continuative_join(run);
      write_current(run);
    }
  } else {
    write_current(run);
    if (random_percent(run.random) < s.bm) {
      pick_prepared<PhraseCategory::SentenceEnd>(run);
      write_current(run);
    }
    put_phrase(run, s.kt);
  }
}

void compose(Run& run) {
  Settings& s = run.settings;
  int sentences = 0;
  prepare_picks(run);  // the dictionary and the marks are settled from here on
  run.platform.enter_composition_mode();
  for (;;) {
    compose_sentence(run);
    if (++sentences == s.sn) {
      put_text(run, "\n\n");
      sentences = 0;
      if (s.screen_off) run.platform.write_stdout(".");
      // A limit of 0 means no limit. A limit of 2 drops to 1 after the first paragraph and ends
      // the loop after the second.
      if (s.paragraph_limit != 0 && --s.paragraph_limit <= 0) return;
    }
    if (s.rc != 0) run.dictionary.cooldown.decay();  // every counter above 0 drops by one
    run.platform.flush_screen();
    end_if_signalled(run);
    if (run.platform.key_pressed()) return;
  }
}

}  // namespace

void compose_sentence(Run& run) {
  const int count = clause_count(run.settings.mn, run.settings.mx, random_fraction(run.random));
  bool force_subject = true;
  for (int clause = 1; clause <= count; ++clause)
    compose_clause(run, clause == count, force_subject);
}

int clause_count(int mn, int mx, double f) {
  // With mn = 2 and mx = 4, f = 0.5 gives 3.5, so 3 clauses; f stays below 1, so 5 is not reached.
  // With mn = 5 and mx = 2 the factor is -2, giving 5 down to 3.
  const double v = (mx - mn + 1) * f + mn;
  const int count = std::abs(static_cast<int>(v));  // truncated toward zero
  return count < 1 ? 1 : count;
}

int run_program(Platform& platform, const std::vector<std::string>& arguments) {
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
  }
  // Does nothing after a normal end, as the file is already closed. After a ProgramExit it writes
  // out what the stream still holds, and the status stays as thrown.
  run.output_file.close();
  platform.flush_screen();
  platform.leave_composition_mode();
  return status;
}

}  // namespace mojak
