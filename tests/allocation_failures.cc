// Memory that runs out anywhere inside a public call of the library: each allocation of the
// call is made to fail in turn, and each failure must leave the call as Error out_of_memory
// (naming the file when one is read), never as std::bad_alloc, and leave the objects usable.
// A program of its own, as it replaces the global operator new.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <string>

#include "fake_platform.h"
#include "mojak/mojak.h"

namespace {

// Allocations left before one fails; below 0, none does.
std::atomic<long> allocations_left{-1};

void* allocate(std::size_t size) {
  if (allocations_left.load(std::memory_order_relaxed) >= 0 &&
      allocations_left.fetch_sub(1, std::memory_order_relaxed) == 0)
    throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, nothrow);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace mojak {
namespace {

// Runs \a call once for each allocation it makes, that allocation failing; \a file is what the
// error must name.
void expect_out_of_memory_at_each_allocation(const std::string& file,
                                             const std::function<void()>& call) {
  long failures = 0;
  for (long n = 0;; ++n) {
    ASSERT_LT(n, 200000) << "the call never ends without a failed allocation";
    allocations_left = n;
    try {
      call();
      const bool failed_one = allocations_left < 0;
      allocations_left = -1;
      if (!failed_one) break;  // every allocation of the call has failed once
    } catch (const Error& error) {
      allocations_left = -1;
      ++failures;
      ASSERT_EQ(error.code(), Error::Code::out_of_memory)
          << "allocation " << n << ": " << error.what();
      ASSERT_EQ(error.file(), file) << "allocation " << n;
    } catch (const std::exception& other) {
      allocations_left = -1;
      FAIL() << "allocation " << n << ": " << typeid(other).name() << ": " << other.what();
    }
  }
  EXPECT_GT(failures, 0) << "the call allocates nothing";
}

// Three sentences a paragraph, each 猫が窓を閉め、窓を閉める。, and a setting that is refused.
const std::vector<std::string> kLines = {
    "/SN3",       "/MN2", "/MX2",   "/SH100", "/SC100", "/JT100", "/SZ0",   "/BM0",
    "/RC0",       "/zz1", "猫",     "@",      "が",     "@",      "静かに", "@",
    "窓を閉める", "@",    "を呼ぶ", "@",      "ので",   "@",      "そうだ", "@",
};

class AllocationFailures : public ::testing::Test {
 protected:
  const std::string bytes = testing::dictionary_file(kLines);
  const Dictionary dictionary = Dictionary::parse(bytes, {"small.mj1"});
};

TEST_F(AllocationFailures, ReadingADictionary) {
  expect_out_of_memory_at_each_allocation("small.mj1", [&] {
    const Dictionary d = Dictionary::parse(bytes, {"small.mj1"});
    EXPECT_EQ(d.warnings().size(), 1u);
  });
  const std::string path = ::testing::TempDir() + "allocation_failures.mj1";
  std::ofstream(path, std::ios::binary) << bytes;
  expect_out_of_memory_at_each_allocation(path, [&] { Dictionary::load(path); });
  expect_out_of_memory_at_each_allocation(path, [&] { check_dictionary(path); });
  std::remove(path.c_str());
}

TEST_F(AllocationFailures, Composing) {
  for (Encoding encoding : {Encoding::utf8, Encoding::shift_jis, Encoding::utf16}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    expect_out_of_memory_at_each_allocation("", [&] {
      Composer composer(dictionary, 3);
      composer.sentence(encoding);
      composer.paragraph(encoding);
    });
    for (const Length length : {Length::paragraphs(3), Length::sentences(4), Length::chars(50)}) {
      expect_out_of_memory_at_each_allocation("",
                                              [&] { compose(dictionary, length, 3, encoding); });
      expect_out_of_memory_at_each_allocation(
          "", [&] { compose(dictionary, length, 3, encoding, [](std::string_view) {}); });
    }
  }
  expect_out_of_memory_at_each_allocation("", [&] { wrap("猫が窓を閉め、窓を閉める。", {4}); });
  // After all of it the dictionary composes as ever.
  EXPECT_EQ(compose(dictionary, Length::sentences(1), 3), "猫が窓を閉め、窓を閉める。");
}

TEST_F(AllocationFailures, AComposerGoesOnAfterAFailure) {
  Composer composer(dictionary, 3);
  allocations_left = 0;
  EXPECT_THROW(composer.sentence(), Error);
  allocations_left = -1;
  EXPECT_EQ(composer.dictionary().name(), "small.mj1");
  EXPECT_NO_THROW(composer.paragraph());
}

}  // namespace
}  // namespace mojak
