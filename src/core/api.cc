// The public face of the library over the core: dictionaries, composers and whole texts.

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <vector>

#include "core/byte_source.h"
#include "core/checker.h"
#include "core/composer.h"
#include "core/encoding.h"
#include "core/length.h"
#include "core/loader.h"
#include "core/out_of_memory.h"
#include "core/prepared_access.h"
#include "core/ruby_text.h"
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

// Appends Shift-JIS \a text in \a encoding.
void append_encoded(std::string_view text, Encoding encoding, std::string& out) {
  switch (encoding) {
    case Encoding::utf8:
      core::shift_jis_to_utf8(text, out);
      return;
    case Encoding::utf16:
      core::shift_jis_to_utf16(text, out);
      return;
    case Encoding::shift_jis:
      out.append(text);
      return;
  }
}

constexpr std::size_t index_of(Encoding encoding) { return static_cast<std::size_t>(encoding); }
// UTF-16 is the last of the encodings.
constexpr std::size_t kEncodings = index_of(Encoding::utf16) + 1;

}  // namespace

struct DictionaryData {
  std::string name;
  core::PreparedDictionary prepared;
  std::vector<Warning> warnings;
  /// No text ends with a lead byte that the next one could complete: each text then converts
  /// and counts alone as it does within any text composed of it. When one does, only whole
  /// texts are counted and converted.
  bool texts_stand_alone = false;

  /// The prepared texts in \a encoding (UTF-8 or UTF-16), each converted once, when first asked
  /// for, with its characters. Null when the texts do not stand alone.
  const core::PhraseTexts* converted_texts(Encoding encoding) const {
    Converted& slot = converted_[index_of(encoding)];
    std::call_once(slot.once, [this, encoding, &slot] {
      const core::PhraseTexts& texts = prepared.texts;
      if (!texts_stand_alone) return;
      auto converted = std::make_unique<core::PhraseTexts>(texts.empty_phrase());
      std::string text;
      for (std::uint32_t id = 0; id < texts.size(); ++id) {
        text.clear();
        append_encoded(texts.text(id), encoding, text);
        converted->add(text, characters_of(texts.text(id)));
      }
      slot.texts = std::move(converted);
    });
    return slot.texts.get();
  }
  /// The prepared texts with their characters, made when first asked for.
  const core::PhraseTexts& counted_texts() const {
    std::call_once(counted_once_, [this] {
      const core::PhraseTexts& texts = prepared.texts;
      auto counted = std::make_unique<core::PhraseTexts>(texts.empty_phrase());
      for (std::uint32_t id = 0; id < texts.size(); ++id)
        counted->add(texts.text(id), characters_of(texts.text(id)));
      counted_ = std::move(counted);
    });
    return *counted_;
  }

 private:
  // Each Shift-JIS character is one character of the text's UTF-8 form too, and one code unit
  // of its UTF-16 form.
  static std::uint32_t characters_of(std::string_view text) {
    return static_cast<std::uint32_t>(core::character_count(text));
  }

  struct Converted {
    std::once_flag once;
    std::unique_ptr<const core::PhraseTexts> texts;
  };
  mutable Converted converted_[kEncodings];  // by index_of(encoding); Shift-JIS's stays unused
  mutable std::once_flag counted_once_;
  mutable std::unique_ptr<const core::PhraseTexts> counted_;
};

// What the library's own code reads of a dictionary, which its users see only through its
// members.
struct DictionaryAccess {
  /// The data of \a dictionary; Error moved_from when it was moved from.
  static const DictionaryData& data(const Dictionary& dictionary) {
    if (!dictionary.data_)
      throw Error(Error::Code::moved_from, "the dictionary used was moved from");
    return *dictionary.data_;
  }
};

// A paragraph of a text of characters: each text appended and its number recorded, so that
// its characters can be added up and the last paragraph rebuilt in Shift-JIS for its cut.
struct CountingSink {
  core::TextBuffer& text;
  const core::PhraseTexts& texts;
  std::vector<std::uint32_t>& ids;
  void phrase(std::uint32_t id) {
    text.append(texts.text(id));
    ids.push_back(id);
  }
  bool end_sentence(bool) { return true; }
  std::uint64_t characters() const {
    std::uint64_t n = 0;
    for (std::uint32_t id : ids) n += texts.characters(id);
    return n;
  }
};

// Sentences until \a left of them are written.
struct CountdownSink {
  core::TextBuffer& text;
  const core::PhraseTexts& texts;
  std::uint64_t& left;
  void phrase(std::uint32_t id) { text.append(texts.text(id)); }
  bool end_sentence(bool) { return --left > 0; }
};

struct ComposerState {
  ComposerState(Dictionary d, std::uint32_t seed)
      : dictionary(std::move(d)), composition(DictionaryAccess::data(dictionary).prepared, seed) {}

  // Each with all it calls inlined into it: the picks, the checks and the copies of a
  // sentence, which link-time optimisation would otherwise leave out of line.
  template <class Sink>
  [[gnu::flatten]] void sentence(Sink& sink) {
    core::compose_sentence(composition, sink);
  }
  template <class Sink>
  [[gnu::flatten]] bool paragraph(Sink& sink) {
    return core::compose_paragraph(composition, sink);
  }

  /// The texts to compose \a encoding from: the dictionary's Shift-JIS ones, or for UTF-8 and
  /// UTF-16 its texts converted, once as many bytes have been converted after composing as they
  /// hold (a short text is converted whole rather than the dictionary first), and if they stand
  /// alone.
  const core::PhraseTexts& texts_for(Encoding encoding) {
    const core::PhraseTexts& shift_jis = composition.texts;
    if (encoding == Encoding::shift_jis) return shift_jis;
    const core::PhraseTexts*& ready = converted_texts[index_of(encoding)];
    bool& asked = converted_asked[index_of(encoding)];
    if (!ready && !asked && converted >= shift_jis.bytes()) {
      asked = true;
      ready = DictionaryAccess::data(dictionary).converted_texts(encoding);
    }
    return ready ? *ready : shift_jis;
  }
  /// True when text composed from \a texts (converted ones, or any of the Shift-JIS ones) must
  /// still be converted to \a encoding.
  bool to_convert(const core::PhraseTexts& texts, Encoding encoding) const {
    return encoding != Encoding::shift_jis && &texts != converted_texts[index_of(encoding)];
  }
  std::string encoded(std::string_view text, Encoding encoding) {
    if (encoding == Encoding::shift_jis) return std::string(text);
    converted += text.size();
    std::string out;
    append_encoded(text, encoding, out);
    return out;
  }
  /// \a text, composed from \a texts, in \a encoding.
  std::string result(std::string_view text, const core::PhraseTexts& texts, Encoding encoding) {
    return to_convert(texts, encoding) ? encoded(text, encoding) : std::string(text);
  }

  Dictionary dictionary;
  core::Composition composition;
  const core::PhraseTexts* converted_texts[kEncodings] = {};
  bool converted_asked[kEncodings] = {};
  std::size_t converted = 0;  // bytes of Shift-JIS converted after composing
};

}  // namespace detail

std::string_view version() { return MOJAK_VERSION_STRING; }

std::uint32_t clock_seed() { return seed_from_time(std::time(nullptr)); }

namespace {

std::string in_encoding(std::string_view text, Encoding encoding) {
  return core::out_of_memory_as_error([&] {
    std::string out;
    detail::append_encoded(text, encoding, out);
    return out;
  });
}

const detail::DictionaryData& data_of(const Dictionary& dictionary) {
  return detail::DictionaryAccess::data(dictionary);
}

}  // namespace

const core::PreparedDictionary& core::prepared_of(const mojak::Dictionary& dictionary) {
  return mojak::detail::DictionaryAccess::data(dictionary).prepared;
}

namespace {

// The state of \a composer's text; Error moved_from when it was moved from.
detail::ComposerState& live(const std::unique_ptr<detail::ComposerState>& state) {
  if (!state) throw Error(Error::Code::moved_from, "the composer used was moved from");
  return *state;
}

}  // namespace

namespace {

// A source that remembers why a read failed, which otherwise only ends the file.
class CheckedSource : public core::ByteSource {
 public:
  explicit CheckedSource(core::ByteSource& source) : source_(source) {}
  long read(char* buffer, std::size_t size) override {
    const long n = source_.read(buffer, size);
    if (n < 0) error_ = errno;
    return n;
  }
  int error() const { return error_; }

 private:
  core::ByteSource& source_;
  int error_ = 0;
};

// Loads and prepares the dictionary that \a source holds, reading no further than its seventh
// section's end; \a name stands for it in warnings and errors.
std::shared_ptr<detail::DictionaryData> load_data(core::ByteSource& source, const std::string& name,
                                                  DictionaryEncoding encoding) {
  auto data = std::make_shared<detail::DictionaryData>();
  data->name = name;
  CheckedSource checked(source);
  try {
    data->prepared = core::load_and_prepare(
        checked,
        [&data, &name](const core::DirectiveWarning& refused) {
          std::string_view line = refused.text;
          if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
          data->warnings.push_back({name, refused.line, core::shift_jis_to_utf8(line)});
        },
        encoding);
  } catch (const Error& error) {
    // A failed read ends the file early: what it ends with is no fault of the dictionary.
    if (checked.error() != 0)
      throw Error(Error::Code::cannot_read, std::strerror(checked.error()), name);
    throw Error(error.code(), error.message(), name, error.line());
  }
  if (core::composes_only_marks(data->prepared.dictionary, data->prepared.settings))
    data->warnings.push_back({name, 0,
                              "every phrase that a sentence can hold is empty or missing: each "
                              "sentence is only its marks"});
  const core::PhraseTexts& texts = data->prepared.texts;
  data->texts_stand_alone = true;
  for (std::uint32_t id = 0; id < texts.size() && data->texts_stand_alone; ++id)
    data->texts_stand_alone = !detail::ends_open(texts.text(id));
  return data;
}

}  // namespace

Dictionary Dictionary::parse(std::string_view bytes, const ParseOptions& options) {
  return core::out_of_memory_as_error(options.name, [&] {
    core::MemorySource source(bytes);
    return Dictionary(load_data(source, options.name, options.encoding));
  });
}

Dictionary Dictionary::load(const std::string& path, DictionaryEncoding encoding) {
  return core::out_of_memory_as_error(path, [&] {
    // Read as a stream: a pipe that stays open after the seventh section's end holds nothing
    // up.
    std::unique_ptr<core::ByteSource> source = core::open_file_source(path);
    if (!source) throw Error(Error::Code::cannot_read, std::strerror(errno), path);
    return Dictionary(load_data(*source, path, encoding));
  });
}

namespace {

// The findings of the check of \a source, which stands for the file \a name.
CheckReport checked(core::ByteSource& source, const std::string& name,
                    const CheckOptions& options) {
  const core::ListedWords words(options.avoid);
  core::DictionaryCheck check;
  try {
    check = core::check_dictionary(source, options.encoding, words);
  } catch (const Error& error) {
    throw Error(error.code(), error.message(), name, error.line());
  }
  CheckReport report;
  for (core::CheckLine& c : check.problems)
    report.problems.push_back({name, c.line, std::move(c.message)});
  for (core::CheckLine& c : check.predicates)
    report.predicates.push_back({name, c.line, std::move(c.message)});
  for (core::CheckLine& c : check.notes)
    report.notes.push_back({name, c.line, std::move(c.message)});
  return report;
}

}  // namespace

CheckReport check_dictionary(const std::string& path, const CheckOptions& options) {
  return core::out_of_memory_as_error(path, [&] {
    // Read as a stream, as load() reads: no further than the seventh section's end.
    std::unique_ptr<core::ByteSource> file = core::open_file_source(path);
    if (!file) throw Error(Error::Code::cannot_read, std::strerror(errno), path);
    CheckedSource source(*file);
    CheckReport report = checked(source, path, options);
    if (source.error() != 0)
      throw Error(Error::Code::cannot_read, std::strerror(source.error()), path);
    return report;
  });
}

CheckReport check_dictionary_bytes(std::string_view bytes, const CheckOptions& options) {
  return core::out_of_memory_as_error(options.name, [&] {
    core::MemorySource source(bytes);
    return checked(source, options.name, options);
  });
}

Dictionary Dictionary::installed(std::string_view name) {
  return core::out_of_memory_as_error([&] { return load(installed_path(name)); });
}

const std::string& Dictionary::name() const { return data_of(*this).name; }
const std::vector<Warning>& Dictionary::warnings() const { return data_of(*this).warnings; }
int Dictionary::phrase_count() const { return data_of(*this).prepared.dictionary.item_count; }
int Dictionary::sentences_per_paragraph() const { return data_of(*this).prepared.settings.sn; }
std::string Dictionary::full_stop(Encoding encoding) const {
  return in_encoding(data_of(*this).prepared.settings.kt, encoding);
}
std::string Dictionary::comma(Encoding encoding) const {
  return in_encoding(data_of(*this).prepared.settings.tt, encoding);
}

Dictionary Dictionary::with_readings(Readings readings) const {
  Dictionary given(data_);
  data_of(given);
  given.readings_ = std::make_shared<const Readings>(std::move(readings));
  return given;
}
const Readings* Dictionary::readings() const {
  data_of(*this);
  return readings_.get();
}

Composer::Composer(Dictionary dictionary, std::uint32_t seed)
    : state_(core::out_of_memory_as_error(
          [&] { return std::make_unique<detail::ComposerState>(std::move(dictionary), seed); })) {}
Composer::~Composer() = default;
Composer::Composer(Composer&&) noexcept = default;
Composer& Composer::operator=(Composer&&) noexcept = default;

std::string Composer::sentence(Encoding encoding) {
  detail::ComposerState& state = live(state_);
  return core::out_of_memory_as_error([&] {
    core::TextBuffer text;
    const core::PhraseTexts& texts = state.texts_for(encoding);
    core::BufferSink sink{text, texts};
    state.sentence(sink);
    return state.result(text.view(), texts, encoding);
  });
}

std::string Composer::paragraph(Encoding encoding) {
  detail::ComposerState& state = live(state_);
  return core::out_of_memory_as_error([&] {
    core::TextBuffer text;
    const core::PhraseTexts& texts = state.texts_for(encoding);
    core::BufferSink sink{text, texts};
    state.paragraph(sink);
    return state.result(text.view(), texts, encoding);
  });
}

const Dictionary& Composer::dictionary() const { return live(state_).dictionary; }

namespace detail {

// The text of a length, composed paragraph by paragraph.
struct ParagraphsState {
  ParagraphsState(Dictionary dictionary, Length length, std::uint32_t seed, Encoding encoding)
      : state(std::move(dictionary), seed),
        unit(length.unit()),
        left(length.count()),
        encoding(encoding) {}

  std::string_view next() {
    if (left == 0) return {};
    text.clear();
    switch (unit) {
      case Length::Unit::paragraphs: {
        const core::PhraseTexts& texts = texts_to_compose();
        core::BufferSink sink{text, texts};
        state.paragraph(sink);
        --left;
        return handed(texts);
      }
      case Length::Unit::sentences: {
        const core::PhraseTexts& texts = texts_to_compose();
        CountdownSink sink{text, texts, left};
        state.paragraph(sink);
        return handed(texts);
      }
      case Length::Unit::chars:
        return next_of_chars();
    }
    return {};
  }

  // The texts written with ruby, which are in the encoding asked for already and count their
  // base characters; without ruby, the dictionary's in the encoding, once they are converted.
  const core::PhraseTexts& texts_to_compose() {
    return ruby ? ruby->texts : state.texts_for(encoding);
  }

  // A paragraph composed from texts in the encoding asked for is handed over as it is; one
  // composed in Shift-JIS is converted first when another encoding is asked for.
  std::string_view handed(const core::PhraseTexts& texts) {
    if (ruby || !state.to_convert(texts, encoding)) return text.view();
    converted = state.encoded(text.view(), encoding);
    return converted;
  }

  std::string_view next_of_chars() {
    const Dictionary& dictionary = state.dictionary;
    const core::Settings& s = state.composition.settings;
    const core::PhraseTexts& shift_jis_texts = state.composition.texts;
    // Texts written with ruby count their base characters, and stand alone.
    const bool stand_alone = ruby || data_of(dictionary).texts_stand_alone;
    // A dictionary may compose nothing at all (every slot it can fill empty, and no full
    // stop); a long run of empty paragraphs shows it, where waiting would never end.
    constexpr int kEmptyParagraphLimit = 1000;
    for (int empty = 0;;) {
      text.clear();
      ids.clear();
      // The characters are added up text by text; texts that do not stand alone are only
      // counted whole, in Shift-JIS.
      const core::PhraseTexts& chosen = texts_to_compose();
      const core::PhraseTexts& texts =
          stand_alone && &chosen == &shift_jis_texts ? data_of(dictionary).counted_texts() : chosen;
      CountingSink sink{text, texts, ids};
      state.paragraph(sink);
      const std::uint64_t count =
          stand_alone ? sink.characters() : core::character_count(text.view());
      if (count == 0) {
        if (++empty == kEmptyParagraphLimit)
          throw Error(Error::Code::empty_text, "the dictionary composes no characters");
        continue;
      }
      if (count >= left) {
        // The last paragraph is cut by the Shift-JIS characters (of the base, with ruby: the
        // words that it keeps whole are written with their ruby).
        std::string shift_jis;
        for (std::uint32_t id : ids) shift_jis += shift_jis_texts.text(id);
        const std::string cut = core::cut_text(shift_jis, left, s.kt, s.tt);
        converted = ruby ? ruby->written_cut(ids, cut) : state.encoded(cut, encoding);
        left = 0;
        return converted;
      }
      left -= count;
      return handed(texts);
    }
  }

  ComposerState state;
  std::unique_ptr<const core::RubyTexts> ruby;  // null without ruby
  Length::Unit unit;
  std::uint64_t left;  // paragraphs, sentences or characters still to compose
  Encoding encoding;
  core::TextBuffer text;
  std::string converted;  // the last paragraph handed out, when it was converted or cut
  std::vector<std::uint32_t> ids;
};

}  // namespace detail

Paragraphs::Paragraphs(Dictionary dictionary, Length length, std::uint32_t seed,
                       Encoding encoding) {
  if (length.count() == 0)
    throw Error(Error::Code::invalid_argument, "a text's length must be at least 1");
  state_ = core::out_of_memory_as_error([&] {
    return std::make_unique<detail::ParagraphsState>(std::move(dictionary), length, seed, encoding);
  });
}
Paragraphs::~Paragraphs() = default;
Paragraphs::Paragraphs(Paragraphs&&) noexcept = default;
Paragraphs& Paragraphs::operator=(Paragraphs&&) noexcept = default;

bool Paragraphs::done() const {
  if (!state_) throw Error(Error::Code::moved_from, "the Paragraphs used was moved from");
  return state_->left == 0;
}

std::string_view Paragraphs::next() {
  if (!state_) throw Error(Error::Code::moved_from, "the Paragraphs used was moved from");
  return core::out_of_memory_as_error([&] { return state_->next(); });
}

void compose(const Dictionary& dictionary, Length length, std::uint32_t seed, Encoding encoding,
             const std::function<void(std::string_view paragraph)>& paragraph) {
  compose(dictionary, length, seed, encoding, RubyOptions{}, paragraph);
}

Paragraphs::Paragraphs(Dictionary dictionary, Length length, std::uint32_t seed, Encoding encoding,
                       const RubyOptions& ruby)
    : Paragraphs(std::move(dictionary), length, seed, encoding) {
  if (ruby.form == RubyForm::none) return;
  const Readings* readings = state_->state.dictionary.readings();
  if (!readings)
    throw Error(Error::Code::not_available,
                "the dictionary has no readings: ruby needs readings worked out by MeCab");
  core::check_level(ruby.level);
  const core::PreparedDictionary& prepared = data_of(state_->state.dictionary).prepared;
  state_->ruby = core::out_of_memory_as_error([&] {
    return std::make_unique<const core::RubyTexts>(
        core::ruby_texts(prepared.texts, prepared.dictionary, *readings, ruby, encoding));
  });
}

void compose(const Dictionary& dictionary, Length length, std::uint32_t seed, Encoding encoding,
             const RubyOptions& ruby,
             const std::function<void(std::string_view paragraph)>& paragraph) {
  Paragraphs paragraphs(dictionary, length, seed, encoding, ruby);
  while (!paragraphs.done()) paragraph(paragraphs.next());
}

std::string compose(const Dictionary& dictionary, Length length, std::uint32_t seed,
                    Encoding encoding, const RubyOptions& ruby) {
  return core::out_of_memory_as_error([&] {
    const std::string between = in_encoding(kParagraphSeparator, encoding);
    std::string text;
    bool first = true;
    compose(dictionary, length, seed, encoding, ruby, [&](std::string_view paragraph) {
      if (!first) text += between;
      first = false;
      text.append(paragraph);
    });
    return text;
  });
}

std::string compose(const Dictionary& dictionary, Length length, std::uint32_t seed,
                    Encoding encoding) {
  return compose(dictionary, length, seed, encoding, RubyOptions{});
}

}  // namespace mojak
