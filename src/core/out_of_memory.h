// Memory that runs out inside a public call, told as the library's one exception.
#pragma once

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "mojak/mojak.h"

namespace mojak::core {

/// Runs \a call and gives what it returns; memory that runs out in it (std::bad_alloc, or a
/// string or vector asked to grow past what it can hold) leaves as Error out_of_memory, naming
/// \a file when one is concerned. Every other exception leaves as it is.
template <typename Call>
decltype(auto) out_of_memory_as_error(const std::string& file, Call&& call) {
  try {
    return std::forward<Call>(call)();
  } catch (const std::bad_alloc&) {
    throw Error(Error::Code::out_of_memory, "out of memory", file);
  } catch (const std::length_error&) {
    throw Error(Error::Code::out_of_memory, "out of memory", file);
  }
}

template <typename Call>
decltype(auto) out_of_memory_as_error(Call&& call) {
  return out_of_memory_as_error(std::string(), std::forward<Call>(call));
}

}  // namespace mojak::core
