// Where a dictionary's bytes come from: a file, or bytes in memory.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace mojak::core {

/// A file opened for reading, read in raw bytes.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  /// Reads up to \a size bytes into \a buffer; returns the count, 0 at the end, -1 on error.
  virtual long read(char* buffer, std::size_t size) = 0;
};

/// Bytes held in memory, handed out in pieces of at most \a chunk bytes.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes, std::size_t chunk = 1 << 16)
      : bytes_(bytes), chunk_(chunk) {}
  long read(char* buffer, std::size_t size) override;

 private:
  std::string_view bytes_;
  std::size_t chunk_;
  std::size_t position_ = 0;
};

/// The file \a path opened for reading; null with errno set when it cannot be opened or is a
/// directory.
std::unique_ptr<ByteSource> open_file_source(const std::string& path);

}  // namespace mojak::core
