// The scripted platform for in-process runs.
#include "fake_platform.h"

#include <algorithm>
#include <cstring>

namespace mojak::testing {

namespace {

// Writes go straight into the platform's disk, so the contents outlive this object, but the
// platform must outlive it too.
class MemoryFile : public platform::OutputFile {
 public:
  MemoryFile(FakePlatform& platform, std::string name) : platform_(platform), name_(name) {}
  bool write(const char* data, std::size_t size) override {
    if (closed_) return false;
    auto limit = platform_.room.find(name_);
    if (limit != platform_.room.end()) {
      // A full disk keeps what fits: with room for 100, a write of 150 stores 100 and fails. An
      // exact fit succeeds and leaves no room for the next.
      std::size_t taken = std::min(size, limit->second);
      platform_.disk[name_].append(data, taken);
      limit->second -= taken;
      if (taken < size) return false;
      return true;
    }
    platform_.disk[name_].append(data, size);
    return true;
  }
  bool close() override {
    closed_ = true;
    return true;
  }

 private:
  FakePlatform& platform_;
  std::string name_;
  bool closed_ = false;
};

}  // namespace

// False means the input is used up; a blank line returns true with an empty line.
bool FakePlatform::read_line(std::string& line, std::size_t limit) {
  line.clear();
  if (typed.empty()) return false;
  std::size_t end = typed.find('\n');
  if (end == std::string::npos) end = typed.size();
  // A line of exactly limit bytes is not split. With limit 3, "abcd" gives "abc" and then "d".
  if (end > limit) {  // the rest of the line stays unread
    line = typed.substr(0, limit);
    typed.erase(0, limit);
    return true;
  }
  line = typed.substr(0, end);
  typed.erase(0, end == typed.size() ? end : end + 1);
  return true;
}

void FakePlatform::write_stdout(std::string_view text) {
  out.append(text);
  screen.append(text);
}

void FakePlatform::write_console(std::string_view text) {
  console.append(text);
  screen.append(text);
}

std::unique_ptr<core::ByteSource> FakePlatform::open_read(const std::string& name) {
  // Recorded before the lookup, so failed attempts are listed too.
  opened_for_reading.push_back(name);
  auto file = disk.find(name);
  if (file == disk.end() || directories.count(name)) return nullptr;
  return std::make_unique<StringSource>(file->second);
}

std::unique_ptr<platform::OutputFile> FakePlatform::open_append(const std::string& name) {
  if (directories.count(name)) return nullptr;
  disk[name];  // created when absent
  return std::make_unique<MemoryFile>(*this, name);
}

void FakePlatform::enter_composition_mode() {
  composition_mode = true;
  ++composition_entered;
}

// Stays true from the chosen poll onward; zero means no key.
bool FakePlatform::key_pressed() {
  ++polls;
  return key_at_poll != 0 && polls >= key_at_poll;
}

int FakePlatform::pending_signal() {
  // The signal shows before the poll it is numbered for: with 1, it is pending while polls is
  // still 0, once composition mode has been entered.
  const bool arrived =
      composition_entered > 0 && signal_at_poll != 0 && polls + 1 >= signal_at_poll;
  return arrived ? signal_number : 0;
}

long StringSource::read(char* buffer, std::size_t size) {
  std::size_t n = std::min({size, chunk_, bytes_.size() - position_});
  std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return static_cast<long>(n);
}

// Works on Shift-JIS bytes because a line feed is never a trail byte.
std::string crlf(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

}  // namespace mojak::testing
