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

void write_current(Run& run) { put_phrase(run, run.current_phrase.view()); }

void compose_clause(Run& run, bool last, bool& force_subject) {
  const Settings& s = run.settings;
  if (random_percent(run.random) > s.sh) {
    pick_phrase(run, PhraseCategory::Adverbial);
    write_current(run);
  }
  if (random_percent(run.random) > s.sc || force_subject) {
    force_subject = false;
    pick_phrase(run, PhraseCategory::Noun);
    write_current(run);
    pick_phrase(run, PhraseCategory::SubjectMarker);
    write_current(run);
  }
  if (random_percent(run.random) > s.sh) {
    pick_phrase(run, PhraseCategory::Adverbial);
    write_current(run);
  }
  if (random_percent(run.random) < s.jt) {
    pick_phrase(run, PhraseCategory::TransitivePredicate);
  } else {
    pick_phrase(run, PhraseCategory::Noun);
    write_current(run);
    pick_phrase(run, PhraseCategory::NounPredicate);
  }
  if (!last) {
    if (random_percent(run.random) < s.sz) {
      write_current(run);
      pick_phrase(run, PhraseCategory::Conjunctive);
      write_current(run);
    } else {
      continuative_join(run);
      write_current(run);
    }
  } else {
    write_current(run);
    if (random_percent(run.random) < s.bm) {
      pick_phrase(run, PhraseCategory::SentenceEnd);
      write_current(run);
    }
    put_phrase(run, s.kt);
  }
}

void compose_sentence(Run& run) {
  const int count = clause_count(run.settings.mn, run.settings.mx, random_fraction(run.random));
  bool force_subject = true;
  for (int clause = 1; clause <= count; ++clause)
    compose_clause(run, clause == count, force_subject);
}

void decay_cooldowns(Dictionary& d) {
  for (int i = 0; i < d.item_count; ++i) {
    if (d.cooldown[i] > 0) --d.cooldown[i];
  }
}

void compose(Run& run) {
  Settings& s = run.settings;
  int sentences = 0;
  run.platform.enter_composition_mode();
  for (;;) {
    compose_sentence(run);
    if (++sentences == s.sn) {
      put_text(run, "\n\n");
      sentences = 0;
      if (s.screen_off) run.platform.write_stdout(".");
      if (s.paragraph_limit != 0 && --s.paragraph_limit <= 0) return;
    }
    if (s.rc != 0) decay_cooldowns(run.dictionary);
    run.platform.flush_screen();
    end_if_signalled(run);
    if (run.platform.key_pressed()) return;
  }
}

}  // namespace

int clause_count(int mn, int mx, double f) {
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
  run.output_file.close();
  platform.flush_screen();
  platform.leave_composition_mode();
  return status;
}

}  // namespace mojak
