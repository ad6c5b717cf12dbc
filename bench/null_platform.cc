// The benchmarks' platform: real files for reading, a counting sink for writing.
#include "null_platform.h"

namespace mojak::bench {

namespace {

// Owns the open file and closes it when destroyed, so it must be given a non-null one; open_read
// returns null before making it otherwise.
class FileSource : public core::ByteSource {
 public:
  explicit FileSource(std::FILE* file) : file_(file) {}
  ~FileSource() override { std::fclose(file_); }
  long read(char* buffer, std::size_t size) override {
    const std::size_t n = std::fread(buffer, 1, size, file_);
    // An error after some bytes were read still returns those bytes; -1 is for a read that got
    // nothing, and 0 is the end.
    return n == 0 && std::ferror(file_) ? -1 : static_cast<long>(n);
  }

 private:
  std::FILE* file_;
};

// Adds to a count it does not own, so the platform must outlive it.
class CountingFile : public platform::OutputFile {
 public:
  explicit CountingFile(std::size_t& bytes) : bytes_(bytes) {}
  bool write(const char*, std::size_t size) override {
    bytes_ += size;
    return true;
  }
  bool close() override { return true; }

 private:
  std::size_t& bytes_;
};

}  // namespace

std::unique_ptr<core::ByteSource> NullPlatform::open_read(const std::string& name) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return nullptr;
  return std::make_unique<FileSource>(file);
}

std::unique_ptr<platform::OutputFile> NullPlatform::open_append(const std::string&) {
  return std::make_unique<CountingFile>(file_bytes);
}

}  // namespace mojak::bench
