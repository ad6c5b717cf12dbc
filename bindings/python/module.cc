// mojak._mojak: the compiled half of the Python module, a thin pybind11 layer over the library's
// public API. mojak/__init__.py checks the arguments and is what users call.
#include <pybind11/pybind11.h>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "mojak/mojak.h"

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

/// A dictionary that cannot be read becomes mojak.DictionaryError with the file and the line;
/// the library's other errors become the exceptions that Python raises for their kind.
void translate_error(std::exception_ptr thrown) {
  try {
    if (thrown) std::rethrow_exception(thrown);
  } catch (const mojak::Error& error) {
    try {
      const py::str message = file_system_text(error.what());
      if (error.code() == mojak::Error::Code::out_of_memory) {
        PyErr_SetObject(PyExc_MemoryError, message.ptr());
        return;
      }
      if (error.code() == mojak::Error::Code::invalid_argument) {
        PyErr_SetObject(PyExc_ValueError, message.ptr());
        return;
      }
      // Every other code concerns the dictionary's file or what it holds. The type is looked up
      // when needed, so that the module keeps no state of its own.
      const py::object type = py::module_::import("mojak._mojak").attr("DictionaryError");
      const py::object raised = type(message);
      raised.attr("file") = file_system_text(error.file());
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

}  // namespace

PYBIND11_MODULE(_mojak, module) {
  module.doc() = "The compiled part of mojak; use the names of the package mojak instead.";

  PyObject* dictionary_error = PyErr_NewExceptionWithDoc(
      "mojak.DictionaryError",
      "A dictionary that cannot be read or loaded. str() names the file and, where one is\n"
      "concerned, the line; the attributes file and line (None when no line is) hold them.",
      PyExc_ValueError, nullptr);
  if (dictionary_error == nullptr) throw py::error_already_set();
  const py::object error_type = py::reinterpret_steal<py::object>(dictionary_error);
  error_type.attr("file") = py::none();
  error_type.attr("line") = py::none();
  module.attr("DictionaryError") = error_type;
  py::register_exception_translator(translate_error);

  module.attr("DATA_FROM_PACKAGE") = MOJAK_DATA_FROM_PYTHON;
  module.def("version", [] { return std::string(mojak::version()); });
  module.def("clock_seed", &mojak::clock_seed, "The seed that the clock gives now.");
  module.attr("DEFAULT_DICTIONARY_NAME") = std::string(mojak::kDefaultDictionaryName);
  module.attr("DICTIONARY_EXTENSION") = std::string(mojak::kDictionaryExtension);
  module.def(
      "installed_path", [] { return mojak::Dictionary::installed_path(); },
      "Where the library looks for the installed dictionary.");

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
      [](const py::bytes& path) {
        const std::string name(path);
        const py::gil_scoped_release unlocked;
        return mojak::Dictionary::load(name);
      },
      py::arg("path"));
  module.def(
      "parse",
      [](const py::bytes& bytes, const py::bytes& name) {
        const std::string data(bytes);
        const std::string shown(name);
        const py::gil_scoped_release unlocked;
        return mojak::Dictionary::parse(data, {shown});
      },
      py::arg("bytes"), py::arg("name"));

  py::class_<mojak::Composer>(module, "Composer", "A stream of sentences.")
      .def(py::init<mojak::Dictionary, std::uint32_t>(), py::arg("dictionary"), py::arg("seed"))
      .def("sentence", [](mojak::Composer& c) { return c.sentence(); })
      .def("paragraph", [](mojak::Composer& c) { return c.paragraph(); });

  module.def(
      "compose",
      [](const mojak::Dictionary& dictionary, const std::string& unit, std::uint64_t count,
         std::uint32_t seed) {
        const py::gil_scoped_release unlocked;
        return mojak::compose(dictionary, length_of(unit, count), seed);
      },
      py::arg("dictionary"), py::arg("unit"), py::arg("count"), py::arg("seed"));
}
