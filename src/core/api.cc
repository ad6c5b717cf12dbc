// The public face of the library over the core: dictionaries, composers and whole texts.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>

#include "core/byte_source.h"
#include "core/checker.h"
#include "core/composer.h"
#include "core/encoding.h"
#include "core/length.h"
#include "core/loader.h"
#include "mojak/mojak.h"

namespace mojak {

namespace detail {

namespace {

// True when \a text ends with a lead byte that nothing follows: the byte after it, in the text
// that follows, could make one character with it.
bool ends_open(std::string_view text) {
  bool open = false;
  for (core::ShiftJisCursor<core::LeadRule::trail_byte> cursor(text); !cursor.done();)
    open = cursor.next().lone_lead;
  return open;
}

}  // namespace

struct DictionaryData {
  std::string name;
  core::PreparedDictionary prepared;
  std::vector<Warning> warnings;

  /// The prepared texts in UTF-8, each converted once, when first asked for. Null when a text
  /// ends with a lead byte that the next one could complete: only whole texts then give what
  /// converting them one by one gives.
  const core::PhraseTexts* utf8_texts() const {
    std::call_once(utf8_once_, [this] {
      const core::PhraseTexts& texts = prepared.texts;
      for (std::uint32_t id = 0; id < texts.size(); ++id)
        if (ends_open(texts.text(id))) return;
      auto utf8 = std::make_unique<core::PhraseTexts>(texts.empty_phrase());
      std::string converted;
      for (std::uint32_t id = 0; id < texts.size(); ++id) {
        converted.clear();
        core::shift_jis_to_utf8(texts.text(id), converted);
        utf8->add(converted);
      }
      utf8_ = std::move(utf8);
    });
    return utf8_.get();
  }

 private:
  mutable std::once_flag utf8_once_;
  mutable std::unique_ptr<const core::PhraseTexts> utf8_;
};

// Appends each text in Shift-JIS and in UTF-8 at once.
struct TwoSink {
  core::TextBuffer& shift_jis;
  core::TextBuffer& utf8;
  const core::PhraseTexts& shift_jis_texts;
  const core::PhraseTexts& utf8_texts;
  void phrase(std::uint32_t id) {
    shift_jis.append(shift_jis_texts.text(id));
    utf8.append(utf8_texts.text(id));
  }
};

struct ComposerState {
  ComposerState(Dictionary d, std::uint32_t seed)
      : dictionary(std::move(d)), composition(dictionary.data().prepared, seed) {}

  // Each with all it calls inlined into it: the picks, the checks and the copies of a
  // sentence, which link-time optimisation would otherwise leave out of line.

  /// The next sentence, appended to \a text: in UTF-8 from \a utf8 when that is given (see
  /// DictionaryData::utf8_texts), in Shift-JIS otherwise.
  [[gnu::flatten]] void sentence(core::TextBuffer& text, const core::PhraseTexts* utf8 = nullptr) {
    core::BufferSink sink{text, utf8 ? *utf8 : composition.texts};
    core::compose_sentence(composition, sink);
    core::end_sentence(composition);
  }
  /// The next sentence appended to \a shift_jis, and in UTF-8 from \a utf8 to \a utf8_text.
  [[gnu::flatten]] void sentence(core::TextBuffer& shift_jis, core::TextBuffer& utf8_text,
                                 const core::PhraseTexts& utf8) {
    TwoSink sink{shift_jis, utf8_text, composition.texts, utf8};
    core::compose_sentence(composition, sink);
    core::end_sentence(composition);
  }
  /// The UTF-8 texts to compose from for \a encoding, or null: Shift-JIS, or a text that
  /// only converts whole.
  const core::PhraseTexts* utf8_for(Encoding encoding) const {
    return encoding == Encoding::utf8 ? dictionary.data().utf8_texts() : nullptr;
  }
  std::string encoded(std::string_view text, Encoding encoding) {
    if (encoding == Encoding::shift_jis) return std::string(text);
    return core::shift_jis_to_utf8(text);
  }

  Dictionary dictionary;
  core::Composition composition;
};

}  // namespace detail

std::string_view version() { return MOJAK_VERSION; }

std::uint32_t clock_seed() { return seed_from_time(std::time(nullptr)); }

namespace {

std::string to_utf8(std::string_view text) { return core::shift_jis_to_utf8(text); }

std::string in_encoding(std::string_view text, Encoding encoding) {
  return encoding == Encoding::utf8 ? to_utf8(text) : std::string(text);
}

std::string file_bytes(const std::string& path) {
  std::unique_ptr<core::ByteSource> source = core::open_file_source(path);
  if (!source) throw Error(Error::Code::cannot_read, std::strerror(errno), path);
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const long n = source->read(buffer, sizeof buffer);
    if (n < 0) throw Error(Error::Code::cannot_read, std::strerror(errno), path);
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace

Dictionary::Dictionary(std::shared_ptr<const detail::DictionaryData> data)
    : data_(std::move(data)) {}

Dictionary Dictionary::parse(std::string_view bytes, const std::string& name,
                             DictionaryEncoding encoding) {
  core::MemorySource source(bytes);
  auto data = std::make_shared<detail::DictionaryData>();
  data->name = name;
  core::LoadedDictionary loaded;
  try {
    loaded = core::load_dictionary(
        source,
        [&data, &name](const core::DirectiveWarning& refused) {
          std::string_view line = refused.text;
          if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
          data->warnings.push_back({name, refused.line, to_utf8(line)});
        },
        encoding);
  } catch (const Error& error) {
    throw Error(error.code(), error.message(), name, error.line());
  }
  data->prepared = core::prepare_dictionary(std::move(loaded));
  return Dictionary(std::move(data));
}

Dictionary Dictionary::load(const std::string& path, DictionaryEncoding encoding) {
  return parse(file_bytes(path), path, encoding);
}

CheckReport check_dictionary(const std::string& path, DictionaryEncoding encoding) {
  const std::string bytes = file_bytes(path);
  core::MemorySource source(bytes);
  core::DictionaryCheck check;
  try {
    check = core::check_dictionary(source, encoding);
  } catch (const Error& error) {
    throw Error(error.code(), error.message(), path, error.line());
  }
  CheckReport report;
  for (core::CheckLine& c : check.problems)
    report.problems.push_back({path, c.line, std::move(c.message)});
  for (core::CheckLine& c : check.predicates)
    report.predicates.push_back({path, c.line, std::move(c.message)});
  return report;
}

std::string Dictionary::installed_path(std::string_view name) {
  const std::string file = std::string(name) + ".mj1";
  // The data lie where the programs were installed, under whatever prefix: beside the running
  // program's folder as the install put them there. The folder fixed when the build was
  // configured is the last resort.
  char program[4096];
  const ssize_t n = readlink("/proc/self/exe", program, sizeof program - 1);
  if (n > 0) {
    const std::filesystem::path beside =
        (std::filesystem::path(std::string(program, static_cast<std::size_t>(n))).parent_path() /
         MOJAK_DATA_FROM_PROGRAMS / file)
            .lexically_normal();
    std::error_code error;
    if (std::filesystem::is_regular_file(beside, error)) return beside.string();
  }
  return std::string(MOJAK_DATA_DIR "/") + file;
}

Dictionary Dictionary::installed(std::string_view name) { return load(installed_path(name)); }

const std::string& Dictionary::name() const { return data_->name; }
const std::vector<Warning>& Dictionary::warnings() const { return data_->warnings; }
int Dictionary::phrase_count() const { return data_->prepared.dictionary.item_count; }
int Dictionary::sentences_per_paragraph() const { return data_->prepared.settings.sn; }
std::string Dictionary::full_stop(Encoding encoding) const {
  return in_encoding(data_->prepared.settings.kt, encoding);
}
std::string Dictionary::comma(Encoding encoding) const {
  return in_encoding(data_->prepared.settings.tt, encoding);
}

Composer::Composer(Dictionary dictionary, std::uint32_t seed)
    : state_(std::make_unique<detail::ComposerState>(std::move(dictionary), seed)) {}
Composer::~Composer() = default;
Composer::Composer(Composer&&) noexcept = default;
Composer& Composer::operator=(Composer&&) noexcept = default;

std::string Composer::sentence(Encoding encoding) {
  core::TextBuffer text;
  const core::PhraseTexts* utf8 = state_->utf8_for(encoding);
  state_->sentence(text, utf8);
  return utf8 ? std::string(text.view()) : state_->encoded(text.view(), encoding);
}

std::string Composer::paragraph(Encoding encoding) {
  core::TextBuffer text;
  const core::PhraseTexts* utf8 = state_->utf8_for(encoding);
  for (int i = 0; i < state_->composition.settings.sn; ++i) state_->sentence(text, utf8);
  return utf8 ? std::string(text.view()) : state_->encoded(text.view(), encoding);
}

const Dictionary& Composer::dictionary() const { return state_->dictionary; }

void compose(const Dictionary& dictionary, Length length, std::uint32_t seed, Encoding encoding,
             const std::function<void(std::string_view paragraph)>& paragraph) {
  if (length.count() == 0)
    throw Error(Error::Code::invalid_argument, "a text's length must be at least 1");
  detail::ComposerState state(dictionary, seed);
  // Composed from UTF-8 texts, a paragraph is handed over as it is; composed in Shift-JIS, it
  // is converted first when UTF-8 is asked for.
  const core::PhraseTexts* utf8 = state.utf8_for(encoding);
  const auto emit = [&](const core::TextBuffer& text) {
    if (utf8 || encoding == Encoding::shift_jis) {
      paragraph(text.view());
    } else {
      paragraph(state.encoded(text.view(), encoding));
    }
  };
  const std::uint64_t sn = static_cast<std::uint64_t>(state.composition.settings.sn);
  core::TextBuffer text;
  switch (length.unit()) {
    case Length::Unit::paragraphs:
      for (std::uint64_t p = 0; p < length.count(); ++p) {
        text.clear();
        for (std::uint64_t i = 0; i < sn; ++i) state.sentence(text, utf8);
        emit(text);
      }
      return;
    case Length::Unit::sentences:
      for (std::uint64_t left = length.count(); left > 0;) {
        text.clear();
        for (std::uint64_t i = 0; i < sn && left > 0; ++i, --left) state.sentence(text, utf8);
        emit(text);
      }
      return;
    case Length::Unit::chars: {
      const core::Settings& s = state.composition.settings;
      // A dictionary may compose nothing at all (every slot it can fill empty, and no full
      // stop); a long run of empty paragraphs shows it, where waiting would never end.
      constexpr int kEmptyParagraphLimit = 1000;
      int empty = 0;
      // The characters are counted, and the last paragraph cut, in Shift-JIS; a paragraph
      // composed from UTF-8 texts is composed in Shift-JIS alongside.
      core::TextBuffer shift_jis;
      for (std::uint64_t left = length.count(); left > 0;) {
        shift_jis.clear();
        text.clear();
        for (std::uint64_t i = 0; i < sn; ++i) {
          if (utf8) {
            state.sentence(shift_jis, text, *utf8);
          } else {
            state.sentence(shift_jis);
          }
        }
        const std::uint64_t count = core::character_count(shift_jis.view());
        if (count == 0) {
          if (++empty == kEmptyParagraphLimit)
            throw Error(Error::Code::invalid_argument, "the dictionary composes no characters");
          continue;
        }
        empty = 0;
        if (count >= left) {
          paragraph(state.encoded(core::cut_text(shift_jis.view(), left, s.kt, s.tt), encoding));
          return;
        }
        left -= count;
        emit(utf8 ? text : shift_jis);
      }
      return;
    }
  }
}

std::string compose(const Dictionary& dictionary, Length length, std::uint32_t seed,
                    Encoding encoding) {
  std::string text;
  bool first = true;
  compose(dictionary, length, seed, encoding, [&](std::string_view paragraph) {
    if (!first) text += "\n\n";
    first = false;
    text.append(paragraph);
  });
  return text;
}

}  // namespace mojak
