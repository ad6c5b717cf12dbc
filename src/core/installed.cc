// The dictionaries installed with the library: the folders they are looked for in, found from
// the file that holds the library's code, and the one-line description that each file gives of
// itself in its first comment.
#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <link.h>
#endif
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/encoding.h"
#include "mojak/mojak.h"

namespace mojak {

namespace {

constexpr std::string_view kExtension = kDictionaryExtension;

// Where an install puts the dictionaries as seen from the folder of each binary it holds: the
// libraries, the programs, the Python module. A build without the Python module has no such
// folder.
constexpr std::string_view kDataFromLibraries = MOJAK_DATA_FROM_LIBRARIES;
constexpr std::string_view kDataFromPrograms = MOJAK_DATA_FROM_PROGRAMS;
#ifdef MOJAK_DATA_FROM_PYTHON
constexpr std::string_view kDataFromPython = MOJAK_DATA_FROM_PYTHON;
#else
constexpr std::string_view kDataFromPython;
#endif
// A Python wheel carries the dictionaries in its package, beside the module.
constexpr std::string_view kBesideModule = "dictionaries";

struct CodeFile {
  std::filesystem::path path;  // empty when the system cannot tell
  bool program = false;        // the running program itself, not a library it loaded
};

// The file that holds this code: libmojak.so, or the program or the Python module that the
// static library is linked into, with its links resolved.
CodeFile code_file() {
#if defined(__EMSCRIPTEN__)
  return {};
#else
  Dl_info info;
  link_map* object = nullptr;
  if (dladdr1(reinterpret_cast<void*>(&code_file), &info, reinterpret_cast<void**>(&object),
              RTLD_DL_LINKMAP) == 0 ||
      object == nullptr)
    return {};
  // The program has no name among the loaded objects (dladdr gives its argv[0], which may be
  // relative to a folder it has left); the kernel knows its file.
  const bool program = object->l_name == nullptr || object->l_name[0] == '\0';
  std::error_code error;
  std::filesystem::path path =
      std::filesystem::canonical(program ? "/proc/self/exe" : object->l_name, error);
  if (error) return {};
  return {std::move(path), program};
#endif
}

// True when \a path lies in \a folder or below it.
bool lies_in(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::filesystem::path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

// True when \a relative, from \a folder, climbs no higher than the root: an install laid out so
// would have put the binary deeper.
bool stays_below_root(const std::filesystem::path& folder, const std::filesystem::path& relative) {
  const std::filesystem::path below_root = folder.relative_path();
  const auto depth = std::distance(below_root.begin(), below_root.end());
  std::ptrdiff_t up = 0;
  for (const std::filesystem::path& part : relative) up += part == "..";
  return up <= depth;
}

std::string folder_name(const std::filesystem::path& folder) {
  std::filesystem::path normal = folder.lexically_normal();
  if (!normal.has_filename() && normal.has_parent_path()) normal = normal.parent_path();
  return normal.string();
}

std::string_view without_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// \a text as valid UTF-8: each byte sequence that forms no character (as much of it as could
// still have begun one) becomes U+FFFD, so that a list which says it is UTF-8 is.
std::string as_valid_utf8(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const core::Utf8Character c = core::utf8_character(text);
    if (c.status == core::Utf8Character::Status::character) {
      out.append(text.substr(0, c.size));
    } else {
      out.append(core::kReplacementCharacter);
    }
    text.remove_prefix(c.size);
  }
  return out;
}

// Lines are read as the loader reads them: CR bytes dropped, a 0x1A byte ending the file. Only
// the file's head counts, so that a comment among the phrases never stands for the whole file.
std::string description_of(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string line;
  // A file that begins with the UTF-8 byte-order mark is read as UTF-8: its text needs no
  // conversion.
  bool utf8 = false;
  for (bool first = true; std::getline(file, line); first = false) {
    if (first && line.starts_with("\xef\xbb\xbf")) {
      line.erase(0, 3);
      utf8 = true;
    }
    std::erase(line, '\r');
    const std::size_t end_of_file = line.find('\x1a');
    if (end_of_file != std::string::npos) line.resize(end_of_file);
    if (!line.empty() && line[0] == '\'') {
      const std::string_view text = without_blanks(std::string_view(line).substr(1));
      return utf8 ? as_valid_utf8(text) : core::shift_jis_to_utf8(text);
    }
    // A phrase or a section end before any comment: the file describes itself nowhere.
    if (!line.empty() && line[0] != '/' && line[0] != '-') return {};
    if (end_of_file != std::string::npos) return {};
  }
  return {};
}

}  // namespace

std::vector<std::string> Dictionary::installed_folders() {
  std::vector<std::string> folders;
  const auto add = [&folders](const std::filesystem::path& folder) {
    const std::string name = folder_name(folder);
    if (std::find(folders.begin(), folders.end(), name) == folders.end()) folders.push_back(name);
  };
  const CodeFile code = code_file();
  if (!code.path.empty()) {
    const std::filesystem::path here = code.path.parent_path();
    // A program lies in the programs' folder, anything else most likely in the libraries'.
    const std::string_view first = code.program ? kDataFromPrograms : kDataFromLibraries;
    const std::string_view second = code.program ? kDataFromLibraries : kDataFromPrograms;
    for (std::string_view relative : {first, second, kDataFromPython, kBesideModule})
      if (!relative.empty() && stays_below_root(here, relative)) add(here / relative);
    // Before it is installed, a build finds what it built: its programs, tests and Python module,
    // and those of a project that builds this one within its own build.
    std::error_code error;
    const std::filesystem::path tree = std::filesystem::weakly_canonical(MOJAK_BUILD_TREE, error);
    if (!error && lies_in(here, tree)) add(MOJAK_BUILT_DICTIONARIES);
  }
  add(MOJAK_DATA_DIR);
  return folders;
}

std::string Dictionary::installed_path(std::string_view name) {
  const std::string file = std::string(name).append(kExtension);
  const std::vector<std::string> folders = installed_folders();
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + file;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  return folders.back() + "/" + file;
}

std::string Dictionary::find(std::string_view name) {
  if (name.empty()) return installed_path();
  const std::size_t slash = name.rfind('/');
  const std::string_view last = name.substr(slash == std::string_view::npos ? 0 : slash + 1);
  std::string file(name);
  if (last.find('.') == std::string_view::npos) file.append(kExtension);
  if (slash != std::string_view::npos) return file;
  struct stat st;
  if (stat(file.c_str(), &st) == 0 || errno != ENOENT) return file;
  const std::string installed = installed_folder() + "/" + file;
  return stat(installed.c_str(), &st) == 0 ? installed : file;
}

// The word list lies beside the dictionaries, and is looked for as a dictionary is.
std::string installed_word_list_path() {
  const std::vector<std::string> folders = Dictionary::installed_folders();
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + std::string(kWordListName);
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  return folders.back() + "/" + std::string(kWordListName);
}

std::string Dictionary::installed_folder() {
  const std::vector<std::string> folders = installed_folders();
  for (const std::string& folder : folders) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return folder;
  }
  return folders.back();
}

std::vector<InstalledDictionary> Dictionary::list_installed() {
  const std::string folder = installed_folder();
  std::error_code error;
  std::filesystem::directory_iterator entry(folder, error);
  std::vector<InstalledDictionary> found;
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::string file = entry->path().filename().string();
    std::error_code not_regular;
    if (file.size() <= kExtension.size() || !file.ends_with(kExtension) ||
        !entry->is_regular_file(not_regular))
      continue;
    const std::string path = entry->path().string();
    found.push_back({file.substr(0, file.size() - kExtension.size()), path, description_of(path)});
  }
  if (error) throw Error(Error::Code::cannot_read, error.message(), folder);
  std::sort(
      found.begin(), found.end(),
      [](const InstalledDictionary& a, const InstalledDictionary& b) { return a.name < b.name; });
  return found;
}

}  // namespace mojak
