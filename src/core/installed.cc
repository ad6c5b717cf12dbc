// The dictionaries installed with the library: the folder they lie in, and the one-line
// description that each file gives of itself in its first comment.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/encoding.h"
#include "mojak/mojak.h"

namespace mojak {

namespace {

constexpr std::string_view kExtension = kDictionaryExtension;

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

std::string Dictionary::installed_folder() {
  return std::filesystem::path(installed_path()).parent_path().string();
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
