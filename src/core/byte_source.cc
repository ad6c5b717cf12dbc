// Byte sources over memory and over POSIX files.
#include "core/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mojak::core {

// Feeds a dictionary's bytes to a reader in pieces, from a view in memory or from a descriptor
// that the source owns and closes; the caller repeats read() until it returns 0 or -1.
long MemorySource::read(char* buffer, std::size_t size) {
  std::size_t n = bytes_.size() - position_;
  if (n > size) n = size;
  if (n > chunk_) n = chunk_;
  if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return static_cast<long>(n);
}

namespace {

class FileSource : public ByteSource {
 public:
  explicit FileSource(int fd) : fd_(fd) {}
  ~FileSource() override { ::close(fd_); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  long read(char* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, size);
      // A signal that interrupts the call before any data arrives is no error, so the read is
      // tried again.
      if (n < 0 && errno == EINTR) continue;
      return n < 0 ? -1 : static_cast<long>(n);
    }
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<ByteSource> open_file_source(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    // Saved before close(), which may change errno. info starts zeroed, so when fstat fails
    // S_ISDIR is false and fstat's errno is kept.
    const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(fd);
    errno = error;
    return nullptr;
  }
  return std::make_unique<FileSource>(fd);
}

}  // namespace mojak::core
