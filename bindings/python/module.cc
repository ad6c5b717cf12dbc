// mojak._mojak: the compiled half of the Python module, a thin pybind11 layer over the library's
// public API. mojak/__init__.py checks the arguments and is what users call.
#include <pybind11/pybind11.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mojak/analysis.h"
#include "mojak/mojak.h"
#include "mojak/mojak_c.h"
#include "mojak_text/options.h"

namespace py = pybind11;

namespace {

/// Text from the library that may hold a file name: decoded as Python decodes file names, so
/// that a name in any encoding comes back as os.fsdecode gives it.
py::str file_system_text(std::string_view text) {
  PyObject* decoded =
      PyUnicode_DecodeFSDefaultAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
  if (decoded == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(decoded);
}

/// Composed text as Python holds it: str for UTF-8, the bytes themselves for Shift-JIS.
py::object text_object(std::string_view text, mojak::Encoding encoding) {
  if (encoding == mojak::Encoding::utf8) return py::str(text.data(), text.size());
  return py::bytes(text.data(), text.size());
}

/// The library's errors become mojak.Error, or mojak.DictionaryError when they concern a
/// dictionary (they name its file, or it composes nothing), or MemoryError; each carries the
/// code, the file and the line.
void translate_error(std::exception_ptr thrown) {
  try {
    if (thrown) std::rethrow_exception(thrown);
  } catch (const mojak::Error& error) {
    try {
      const py::str message = file_system_text(error.what());
      const mojak::Error::Code code = error.code();
      // The types are looked up when needed, so that the module keeps no state of its own.
      const py::module_ module = py::module_::import("mojak._mojak");
      py::object type;
      if (code == mojak::Error::Code::out_of_memory)
        type = py::reinterpret_borrow<py::object>(PyExc_MemoryError);
      else if (!error.file().empty() || code == mojak::Error::Code::empty_text)
        type = module.attr("DictionaryError");
      else
        type = module.attr("Error");
      const py::object raised = type(message);
      raised.attr("code") = py::module_::import("mojak").attr("ErrorCode")(static_cast<int>(code));
      raised.attr("message") = file_system_text(error.message());
      raised.attr("file") =
          error.file().empty() ? py::object(py::none()) : file_system_text(error.file());
      raised.attr("line") = error.line() > 0 ? py::object(py::int_(error.line())) : py::none();
      PyErr_SetObject(type.ptr(), raised.ptr());
    } catch (py::error_already_set& failed) {
      failed.restore();
    }
  }
}

mojak::Length length_of(std::string_view unit, std::uint64_t count) {
  if (unit == "sentences") return mojak::Length::sentences(count);
  if (unit == "chars") return mojak::Length::chars(count);
  return mojak::Length::paragraphs(count);
}

// How often a long call looks for a signal that Python should handle (Ctrl-C). Taking the lock
// for that costs a few microseconds; a paragraph takes about as long, so it is not done for each.
constexpr std::chrono::milliseconds kSignalInterval{5};

/// Thrown when a signal's Python handler raised; the Python error is set, to be raised once the
/// lock is held again.
struct Interrupted {};

/// Called now and then while the lock is released: every kSignalInterval it takes the lock and
/// runs the handlers of the signals that arrived, throwing Interrupted when one raised.
class SignalWatch {
 public:
  void poll() {
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return;
    next_ = now + kSignalInterval;
    const py::gil_scoped_acquire locked;
    if (PyErr_CheckSignals() != 0) throw Interrupted{};
  }

 private:
  std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now() + kSignalInterval;
};

/// The text of compose() as Python holds it, made while it is composed: the bytes are gathered
/// in blocks, each made a Python object (str, or bytes) as soon as it is full, and the blocks
/// are joined at the end. A long text so never waits on one growing buffer being copied, nor
/// on all of it being decoded at once, and a signal is looked at between blocks too.
class TextBuilder {
 public:
  explicit TextBuilder(mojak::Encoding encoding) : encoding_(encoding) {}

  /// Called without the lock. Paragraphs are joined as compose() joins them, by an empty line,
  /// which is "\n\n" in UTF-8 and in Shift-JIS alike; a block ends after a paragraph, so that
  /// it holds whole characters.
  void add(std::string_view paragraph) {
    if (!first_) block_ += "\n\n";
    first_ = false;
    block_.append(paragraph);
    if (block_.size() >= kBlockSize) {
      const py::gil_scoped_acquire locked;
      flush();
      if (PyErr_CheckSignals() != 0) throw Interrupted{};
    } else {
      watch_.poll();
    }
  }

  /// The whole text; called with the lock.
  py::object finish() {
    flush();
    if (blocks_.size() == 1) return blocks_[0];
    const py::object empty = text_object({}, encoding_);
    return empty.attr("join")(blocks_);
  }

 private:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

  void flush() {
    if (block_.empty() && !blocks_.empty()) return;
    blocks_.append(text_object(block_, encoding_));
    block_.clear();
  }

  const mojak::Encoding encoding_;
  std::string block_;
  bool first_ = true;
  py::list blocks_;
  SignalWatch watch_;
};

/// The ruby of compose() and compose_iter(): the form, and the level by its name.
mojak::RubyOptions ruby_options(mojak::RubyForm form, const std::string& level) {
  return {form, mojak::RubyLevel::parse(level)};
}

py::object compose(const mojak::Dictionary& dictionary, const std::string& unit,
                   std::uint64_t count, std::uint32_t seed, mojak::Encoding encoding,
                   mojak::RubyForm form, const std::string& level) {
  const mojak::RubyOptions ruby = ruby_options(form, level);
  TextBuilder text(encoding);
  bool interrupted = false;
  {
    // Other Python threads run meanwhile.
    const py::gil_scoped_release unlocked;
    try {
      mojak::compose(dictionary, length_of(unit, count), seed, encoding, ruby,
                     [&text](std::string_view paragraph) { text.add(paragraph); });
    } catch (const Interrupted&) {
      interrupted = true;
    }
  }
  if (interrupted) throw py::error_already_set();
  return text.finish();
}

/// The paragraphs of a text, one at a time, for compose_iter: each is composed when it is asked
/// for. A paragraph takes microseconds, so the lock is kept, as Composer's calls keep it; the
/// signals that arrived are looked at before each, so that Ctrl-C stops even a loop in C that
/// takes paragraphs without returning to Python (list(), str.join). After the last paragraph,
/// an error, or close(), the stream is done.
class ParagraphStream {
 public:
  ParagraphStream(mojak::Dictionary dictionary, mojak::Length length, std::uint32_t seed,
                  mojak::Encoding encoding, const mojak::RubyOptions& ruby)
      : encoding_(encoding),
        paragraphs_(std::in_place, std::move(dictionary), length, seed, encoding, ruby) {}

  /// The next paragraph; py::stop_iteration after the last one, or once closed.
  py::object next() {
    if (!paragraphs_ || paragraphs_->done()) {
      paragraphs_.reset();
      throw py::stop_iteration();
    }
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    try {
      return text_object(paragraphs_->next(), encoding_);
    } catch (...) {
      paragraphs_.reset();  // told once; after it, the end
      throw;
    }
  }

  /// Stops composing: the paragraphs not yet taken are never composed.
  void close() { paragraphs_.reset(); }

 private:
  const mojak::Encoding encoding_;
  std::optional<mojak::Paragraphs> paragraphs_;
};

/// An error type of the module, with the attributes that every error carries set to None on
/// the class.
py::object error_type(const char* name, const char* doc, PyObject* base) {
  PyObject* made = PyErr_NewExceptionWithDoc(name, doc, base, nullptr);
  if (made == nullptr) throw py::error_already_set();
  const py::object type = py::reinterpret_steal<py::object>(made);
  for (const char* attribute : {"code", "message", "file", "line"})
    type.attr(attribute) = py::none();
  return type;
}

py::tuple findings(const std::vector<mojak::Finding>& found) {
  py::tuple out(found.size());
  for (std::size_t i = 0; i < found.size(); ++i)
    out[i] = py::make_tuple(file_system_text(found[i].file), found[i].line, found[i].message);
  return out;
}

// --- Manuscript sheets: layout() and count_sheets() -------------------------------------------

/// The text handed to layout() or count_sheets(): str as UTF-8, bytes as Shift-JIS.
std::pair<std::string, mojak::Encoding> manuscript_text(const py::object& text) {
  if (py::isinstance<py::str>(text)) return {std::string(py::str(text)), mojak::Encoding::utf8};
  return {std::string(py::bytes(text)), mojak::Encoding::shift_jis};
}

/// The lines of \a text on sheets of \a columns x \a rows, each a tuple (text, squares), each
/// square a tuple (body, marks, half_width), in the type of \a text.
py::list manuscript_lines(const py::object& text, int columns, int rows) {
  auto [bytes, encoding] = manuscript_text(text);
  std::vector<mojak::ManuscriptLine> lines;
  {
    const py::gil_scoped_release unlocked;
    lines = mojak::manuscript(bytes, {columns, rows, encoding});
  }
  py::list made;
  for (const mojak::ManuscriptLine& line : lines) {
    py::tuple squares(line.squares.size());
    for (std::size_t i = 0; i < line.squares.size(); ++i) {
      const mojak::ManuscriptSquare& square = line.squares[i];
      squares[i] = py::make_tuple(text_object(square.body, encoding),
                                  text_object(square.marks, encoding), square.half_width);
    }
    made.append(py::make_tuple(text_object(line.text, encoding), std::move(squares)));
  }
  return made;
}

/// The count of \a text on sheets of \a columns x \a rows: (characters, lines, sheets,
/// squares_left).
py::tuple sheet_count(const py::object& text, int columns, int rows) {
  auto [bytes, encoding] = manuscript_text(text);
  mojak::SheetCount count;
  {
    const py::gil_scoped_release unlocked;
    count = mojak::count_sheets(bytes, {columns, rows, encoding});
  }
  return py::make_tuple(count.characters, count.lines, count.sheets, count.squares_left,
                        count.kanji);
}

}  // namespace

PYBIND11_MODULE(_mojak, module) {
  module.doc() = "The compiled part of mojak; use the names of the package mojak instead.";

  const py::object error = error_type(
      "mojak.Error",
      "An error of the library. str() names the file and the line where one is concerned; the\n"
      "attributes code (a mojak.ErrorCode), message (without the file and the line), file and\n"
      "line (None when none is concerned) hold them.",
      PyExc_ValueError);
  module.attr("Error") = error;
  module.attr("DictionaryError") = error_type(
      "mojak.DictionaryError",
      "A dictionary that cannot be read or loaded, or that composes no characters. str() names\n"
      "the file and, where one is concerned, the line; so do the attributes file and line.",
      error.ptr());
  py::register_exception_translator(translate_error);

  // The C interface names each code, MOJAK_OK first and then those of mojak::Error::Code in
  // its order, and tells where they end. The package makes the enum mojak.ErrorCode of them.
  py::enum_<mojak::Error::Code> codes(module, "ErrorCode");
  for (int code = MOJAK_OK + 1; const char* name = mojak_code_name(code); ++code)
    codes.value(name, static_cast<mojak::Error::Code>(code - 1));

  // The encodings by the names that mojak-text's --encoding and --dictionary-encoding take.
  py::enum_<mojak::Encoding>(module, "Encoding")
      .value("utf8", mojak::Encoding::utf8)
      .value("shift_jis", mojak::Encoding::shift_jis);
  py::enum_<mojak::DictionaryEncoding>(module, "DictionaryEncoding")
      .value("automatic", mojak::DictionaryEncoding::automatic)
      .value("utf8", mojak::DictionaryEncoding::utf8)
      .value("shift_jis", mojak::DictionaryEncoding::shift_jis);
  py::dict encodings;
  py::dict dictionary_encodings;
  dictionary_encodings[py::str(mojak::text::kAutomaticEncoding.data(),
                               mojak::text::kAutomaticEncoding.size())] =
      mojak::DictionaryEncoding::automatic;
  for (const mojak::text::EncodingName& e : mojak::text::kEncodingNames) {
    const py::str name(e.name.data(), e.name.size());
    encodings[name] = e.encoding;
    dictionary_encodings[name] = e.encoding == mojak::Encoding::utf8
                                     ? mojak::DictionaryEncoding::utf8
                                     : mojak::DictionaryEncoding::shift_jis;
  }
  module.attr("ENCODING_NAMES") = encodings;
  module.attr("DICTIONARY_ENCODING_NAMES") = dictionary_encodings;

  module.def("version", [] { return std::string(mojak::version()); });
  module.def("clock_seed", &mojak::clock_seed, "The seed that the clock gives now.");
  module.attr("DEFAULT_DICTIONARY_NAME") = std::string(mojak::kDefaultDictionaryName);
  module.attr("DICTIONARY_EXTENSION") = std::string(mojak::kDictionaryExtension);
  module.def(
      "installed_path", [] { return mojak::Dictionary::installed_path(); },
      "Where the library looks for the installed dictionary.");
  module.def(
      "installed_folder", [] { return mojak::Dictionary::installed_folder(); },
      "The folder of the installed dictionaries.");

  py::class_<mojak::Dictionary>(module, "Dictionary", "A loaded dictionary.")
      .def_property_readonly("name",
                             [](const mojak::Dictionary& d) { return file_system_text(d.name()); })
      .def_property_readonly("phrase_count", &mojak::Dictionary::phrase_count)
      .def_property_readonly("sentences_per_paragraph", &mojak::Dictionary::sentences_per_paragraph)
      .def_property_readonly("warnings", [](const mojak::Dictionary& d) {
        py::list warnings;
        for (const mojak::Warning& w : d.warnings())
          warnings.append(py::make_tuple(file_system_text(w.file), w.line, w.text));
        return warnings;
      });

  // Reading a file may wait (a FIFO, a slow disk), and composing a long text takes a while:
  // other Python threads run meanwhile. Composer's calls are short and keep the lock, so that
  // threads sharing a composer take their turns.
  module.def(
      "load",
      [](const py::bytes& path, mojak::DictionaryEncoding encoding) {
        const std::string name(path);
        const py::gil_scoped_release unlocked;
        return mojak::Dictionary::load(name, encoding);
      },
      py::arg("path"), py::arg("encoding"));
  module.def(
      "parse",
      [](const py::bytes& bytes, const py::bytes& name, mojak::DictionaryEncoding encoding) {
        const std::string data(bytes);
        const std::string shown(name);
        const py::gil_scoped_release unlocked;
        return mojak::Dictionary::parse(data, {shown, encoding});
      },
      py::arg("bytes"), py::arg("name"), py::arg("encoding"));

  py::class_<mojak::Composer>(module, "Composer", "A stream of sentences.")
      .def(py::init<mojak::Dictionary, std::uint32_t>(), py::arg("dictionary"), py::arg("seed"))
      .def("sentence",
           [](mojak::Composer& c, mojak::Encoding e) { return text_object(c.sentence(e), e); })
      .def("paragraph",
           [](mojak::Composer& c, mojak::Encoding e) { return text_object(c.paragraph(e), e); });

  module.def("compose", &compose, py::arg("dictionary"), py::arg("unit"), py::arg("count"),
             py::arg("seed"), py::arg("encoding"), py::arg("ruby"), py::arg("ruby_for"));

  py::class_<ParagraphStream>(module, "Paragraphs", "The paragraphs of a text, as composed.")
      .def("__iter__", [](py::object self) { return self; })
      .def("__next__", &ParagraphStream::next)
      .def("close", &ParagraphStream::close,
           "Stops composing; the paragraphs not yet taken are never composed.");
  module.def(
      "compose_iter",
      [](const mojak::Dictionary& dictionary, const std::string& unit, std::uint64_t count,
         std::uint32_t seed, mojak::Encoding encoding, mojak::RubyForm form,
         const std::string& level) {
        return std::make_unique<ParagraphStream>(dictionary, length_of(unit, count), seed, encoding,
                                                 ruby_options(form, level));
      },
      py::arg("dictionary"), py::arg("unit"), py::arg("count"), py::arg("seed"),
      py::arg("encoding"), py::arg("ruby"), py::arg("ruby_for"));

  // Ruby: the forms by the names that mojak-text --ruby takes, and the dictionary with the
  // readings of its phrases, which MeCab works out (a while, without the lock).
  py::enum_<mojak::RubyForm>(module, "RubyForm")
      .value("none", mojak::RubyForm::none)
      .value("html", mojak::RubyForm::html)
      .value("aozora", mojak::RubyForm::aozora)
      .value("paren", mojak::RubyForm::paren);
  py::dict ruby_forms;
  for (const std::string_view name : mojak::text::ruby_form_names())
    ruby_forms[py::str(name.data(), name.size())] = mojak::ruby_form(name);
  module.attr("RUBY_FORM_NAMES") = ruby_forms;
  module.def(
      "ruby_level", [](const std::string& level) { mojak::RubyLevel::parse(level); },
      py::arg("level"), "Raises Error (invalid_argument) unless level names a ruby level.");
  module.def(
      "with_readings",
      [](const mojak::Dictionary& dictionary) {
        const py::gil_scoped_release unlocked;
        return dictionary.with_readings(mojak::read_phrases(dictionary));
      },
      py::arg("dictionary"));

  module.def(
      "wrap",
      [](const py::object& paragraph, int width, bool indent, bool hang) {
        const bool is_text = py::isinstance<py::str>(paragraph);
        const mojak::Encoding encoding =
            is_text ? mojak::Encoding::utf8 : mojak::Encoding::shift_jis;
        const std::string bytes =
            is_text ? std::string(py::str(paragraph)) : std::string(py::bytes(paragraph));
        py::list lines;
        for (const std::string& line : mojak::wrap(bytes, {width, indent, encoding, hang}))
          lines.append(text_object(line, encoding));
        return lines;
      },
      py::arg("paragraph"), py::arg("width"), py::arg("indent"), py::arg("hang"));

  // Our word list first, then the user's, as mojak-text --check reads them: a list that cannot
  // be read stops the check.
  module.def(
      "check",
      [](const py::bytes& path, mojak::DictionaryEncoding encoding, const py::tuple& avoid) {
        const std::string name(path);
        std::vector<std::string> lists;
        for (const py::handle list : avoid) lists.push_back(py::cast<std::string>(list));
        mojak::CheckReport report;
        {
          const py::gil_scoped_release unlocked;
          mojak::CheckOptions options(encoding);
          for (const std::string& list : lists) {
            std::vector<mojak::AvoidedWord> words = mojak::read_word_list(list);
            options.avoid.insert(options.avoid.end(), words.begin(), words.end());
          }
          std::vector<mojak::AvoidedWord> ours =
              mojak::read_word_list(mojak::installed_word_list_path());
          options.avoid.insert(options.avoid.begin(), ours.begin(), ours.end());
          report = mojak::check_dictionary(name, options);
        }
        return py::make_tuple(findings(report.problems), findings(report.predicates),
                              findings(report.notes));
      },
      py::arg("path"), py::arg("encoding"), py::arg("avoid"));

  module.def(
      "find",
      [](const py::bytes& name) { return py::bytes(mojak::Dictionary::find(std::string(name))); },
      py::arg("name"), "The file that a name given for a dictionary stands for.");

  // Manuscript sheets.
  module.def("layout", &manuscript_lines, py::arg("text"), py::arg("columns"), py::arg("rows"));
  module.def("count_sheets", &sheet_count, py::arg("text"), py::arg("columns"), py::arg("rows"));
}
