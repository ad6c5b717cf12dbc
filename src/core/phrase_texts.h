// The texts that composing writes, numbered, in one encoding: the composer hands a sink numbers,
// and the sink copies the texts they stand for straight from here.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace mojak::core {

/// Every text that composing writes, each with the number of its characters (when they were
/// given) and followed by kTextSlack readable bytes, so that it can be copied in pieces of that
/// size. For a dictionary of n items: item i is text i and the empty phrase (what an empty category
/// gives) text n; the joined form of text t (t ≤ n) is text t + n + 1, and the full-stop mark is
/// text 2n + 2. Only predicates and the empty phrase are ever joined, so the joined form of any
/// other item is kept empty.
class PhraseTexts {
 public:
  explicit PhraseTexts(std::uint32_t item_count = 0) : item_count_(item_count) {}

  std::string_view text(std::uint32_t id) const {
    const std::uint32_t at = entries_[id].offset;
    return std::string_view(bytes_.data() + at, entries_[id + 1].offset - at);
  }
  /// The characters of text \a id, as they were given when it was added.
  std::uint32_t characters(std::uint32_t id) const { return entries_[id].characters; }
  /// The number of texts added so far.
  std::uint32_t size() const { return static_cast<std::uint32_t>(entries_.size() - 1); }
  /// The bytes of all texts added so far.
  std::size_t bytes() const { return entries_.back().offset; }
  std::uint32_t empty_phrase() const { return item_count_; }
  std::uint32_t joined(std::uint32_t id) const { return id + item_count_ + 1; }
  std::uint32_t full_stop() const { return 2 * item_count_ + 2; }

  /// Appends \a text, of \a characters characters, as the next one.
  void add(std::string_view text, std::uint32_t characters = 0) {
    bytes_.resize(entries_.back().offset);  // the slack moves behind the new text
    bytes_.append(text);
    entries_.back().characters = characters;
    entries_.push_back({static_cast<std::uint32_t>(bytes_.size()), 0});
    bytes_.append(kTextSlack, '\0');
  }

 private:
  // Where a text begins, and its characters; one more entry marks the end of the last text.
  struct Entry {
    std::uint32_t offset;
    std::uint32_t characters;
  };
  std::uint32_t item_count_;
  std::string bytes_ = std::string(kTextSlack, '\0');
  std::vector<Entry> entries_{{0, 0}};
};

/// A text composed from PhraseTexts, in a buffer of its own that grows as needed. Each text,
/// followed by its kTextSlack readable bytes, is copied in pieces of that size, the last one
/// running on past it into room that the buffer keeps spare at its end.
class TextBuffer {
 public:
  std::string_view view() const { return std::string_view(data_.get(), size_); }
  void clear() { size_ = 0; }
  void append(std::string_view text) {
    const std::size_t n = text.size();
    if (n + kTextSlack > capacity_ - size_) grow(n);
    char* to = data_.get() + size_;
    for (std::size_t copied = 0; copied < n; copied += kTextSlack)
      std::memcpy(to + copied, text.data() + copied, kTextSlack);
    size_ += n;
  }

 private:
  void grow(std::size_t n) {
    const std::size_t capacity = 2 * (size_ + n + kTextSlack);
    auto data = std::make_unique<char[]>(capacity);
    if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
  }

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace mojak::core
