// mojak._mojak: the compiled half of the Python module, a thin pybind11 layer over the library's
// public API. mojak/__init__.py checks the arguments and is what users call.
#include <pybind11/pybind11.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "mojak/mojak.h"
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
      raised.attr("code") = py::cast(code);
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

py::object compose(const mojak::Dictionary& dictionary, const std::string& unit,
                   std::uint64_t count, std::uint32_t seed, mojak::Encoding encoding) {
  std::string text;
  bool interrupted = false;
  {
    // Other Python threads run meanwhile; the paragraphs are joined here as compose() joins
    // them, by an empty line, which is "\n\n" in UTF-8 and in Shift-JIS alike.
    const py::gil_scoped_release unlocked;
    SignalWatch watch;
    bool first = true;
    try {
      mojak::compose(dictionary, length_of(unit, count), seed, encoding,
                     [&](std::string_view paragraph) {
                       if (!first) text += "\n\n";
                       first = false;
                       text.append(paragraph);
                       watch.poll();
                     });
    } catch (const Interrupted&) {
      interrupted = true;
    }
  }
  if (interrupted) throw py::error_already_set();
  return text_object(text, encoding);
}

/// The paragraphs of a text, one at a time, for compose_iter. mojak::compose hands each
/// paragraph to a callback and returns only at the end, and only it knows where the last one of
/// a text of characters or sentences is cut; so it runs in a thread of its own, which hands over
/// one paragraph and waits in the callback until that one is taken. At most one paragraph is
/// composed ahead and held. Closing makes the callback throw Stopped, which ends the thread.
class ParagraphStream {
 public:
  ParagraphStream(mojak::Dictionary dictionary, mojak::Length length, std::uint32_t seed,
                  mojak::Encoding encoding)
      : dictionary_(std::move(dictionary)), length_(length), seed_(seed), encoding_(encoding) {}
  ~ParagraphStream() { close(); }
  ParagraphStream(const ParagraphStream&) = delete;
  ParagraphStream& operator=(const ParagraphStream&) = delete;

  /// The next paragraph; py::stop_iteration after the last one, or once closed.
  py::object next() {
    std::optional<std::string> paragraph;
    std::exception_ptr failure;
    bool interrupted = false;
    {
      const py::gil_scoped_release unlocked;
      std::unique_lock lock(mutex_);
      // The first paragraph is asked for: only now does composing begin.
      if (!started_ && !stopping_) {
        started_ = true;
        worker_ = std::thread(&ParagraphStream::run, this);
      }
      while (!ready_ && !finished_ && !stopping_) {
        if (changed_.wait_for(lock, kSignalInterval) == std::cv_status::no_timeout) continue;
        // A long paragraph is on its way: let a signal's handler run meanwhile.
        lock.unlock();
        {
          const py::gil_scoped_acquire locked;
          interrupted = PyErr_CheckSignals() != 0;
        }
        lock.lock();
        if (interrupted) break;
      }
      if (ready_ && !interrupted) {
        paragraph = std::move(ready_);
        ready_.reset();
        changed_.notify_all();
      } else if (finished_) {
        failure = std::exchange(failure_, nullptr);
      }
    }
    if (interrupted) throw py::error_already_set();
    if (paragraph) return text_object(*paragraph, encoding_);
    if (failure) std::rethrow_exception(failure);
    throw py::stop_iteration();
  }

  /// Stops composing and drops what was not taken; waits for the thread, which ends within the
  /// paragraph that it is composing.
  void close() {
    std::thread worker;
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
      ready_.reset();
      worker = std::move(worker_);
    }
    changed_.notify_all();
    if (worker.joinable()) {
      const py::gil_scoped_release unlocked;
      worker.join();
    }
  }

 private:
  struct Stopped {};

  // The thread: never touches Python, so that it needs no lock of the interpreter's.
  void run() {
    std::exception_ptr failure;
    try {
      mojak::compose(dictionary_, length_, seed_, encoding_, [this](std::string_view text) {
        std::string paragraph(text);
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !ready_ || stopping_; });
        if (stopping_) throw Stopped{};
        ready_ = std::move(paragraph);
        changed_.notify_all();
      });
    } catch (const Stopped&) {
    } catch (...) {
      failure = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    failure_ = failure;
    finished_ = true;
    changed_.notify_all();
  }

  const mojak::Dictionary dictionary_;
  const mojak::Length length_;
  const std::uint32_t seed_;
  const mojak::Encoding encoding_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::string> ready_;  // composed, not yet taken
  bool started_ = false;
  bool finished_ = false;  // the thread has ended, failure_ says how
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread worker_;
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

  // The names in the order of mojak::Error::Code; the C interface's codes follow it too.
  py::enum_<mojak::Error::Code>(module, "ErrorCode", "What went wrong, as Error.code tells it.")
      .value("cannot_read", mojak::Error::Code::cannot_read)
      .value("too_few_sections", mojak::Error::Code::too_few_sections)
      .value("too_many_phrases", mojak::Error::Code::too_many_phrases)
      .value("out_of_memory", mojak::Error::Code::out_of_memory)
      .value("invalid_argument", mojak::Error::Code::invalid_argument)
      .value("not_shift_jis", mojak::Error::Code::not_shift_jis)
      .value("invalid_utf8", mojak::Error::Code::invalid_utf8)
      .value("unsupported_encoding", mojak::Error::Code::unsupported_encoding)
      .value("empty_text", mojak::Error::Code::empty_text)
      .value("too_large", mojak::Error::Code::too_large)
      .value("moved_from", mojak::Error::Code::moved_from);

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

  module.attr("DATA_FROM_PACKAGE") = MOJAK_DATA_FROM_PYTHON;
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
        return mojak::Dictionary::parse(data, shown, encoding);
      },
      py::arg("bytes"), py::arg("name"), py::arg("encoding"));

  py::class_<mojak::Composer>(module, "Composer", "A stream of sentences.")
      .def(py::init<mojak::Dictionary, std::uint32_t>(), py::arg("dictionary"), py::arg("seed"))
      .def("sentence",
           [](mojak::Composer& c, mojak::Encoding e) { return text_object(c.sentence(e), e); })
      .def("paragraph",
           [](mojak::Composer& c, mojak::Encoding e) { return text_object(c.paragraph(e), e); });

  module.def("compose", &compose, py::arg("dictionary"), py::arg("unit"), py::arg("count"),
             py::arg("seed"), py::arg("encoding"));

  py::class_<ParagraphStream>(module, "Paragraphs", "The paragraphs of a text, as composed.")
      .def("__iter__", [](py::object self) { return self; })
      .def("__next__", &ParagraphStream::next)
      .def("close", &ParagraphStream::close,
           "Stops composing; the paragraphs not yet taken are never composed.");
  module.def(
      "compose_iter",
      [](const mojak::Dictionary& dictionary, const std::string& unit, std::uint64_t count,
         std::uint32_t seed, mojak::Encoding encoding) {
        return std::make_unique<ParagraphStream>(dictionary, length_of(unit, count), seed,
                                                 encoding);
      },
      py::arg("dictionary"), py::arg("unit"), py::arg("count"), py::arg("seed"),
      py::arg("encoding"));

  module.def(
      "wrap",
      [](const py::object& paragraph, int width, bool indent) {
        const bool is_text = py::isinstance<py::str>(paragraph);
        const mojak::Encoding encoding =
            is_text ? mojak::Encoding::utf8 : mojak::Encoding::shift_jis;
        const std::string bytes =
            is_text ? std::string(py::str(paragraph)) : std::string(py::bytes(paragraph));
        py::list lines;
        for (const std::string& line : mojak::wrap(bytes, {width, indent, encoding}))
          lines.append(text_object(line, encoding));
        return lines;
      },
      py::arg("paragraph"), py::arg("width"), py::arg("indent"));

  module.def(
      "check",
      [](const py::bytes& path, mojak::DictionaryEncoding encoding) {
        const std::string name(path);
        mojak::CheckReport report;
        {
          const py::gil_scoped_release unlocked;
          report = mojak::check_dictionary(name, encoding);
        }
        return py::make_tuple(findings(report.problems), findings(report.predicates));
      },
      py::arg("path"), py::arg("encoding"));
}
