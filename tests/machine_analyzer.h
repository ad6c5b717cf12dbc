// The machine's MeCab for the tests that need it: a test skips, saying why, when this build or
// this machine lacks MeCab or its IPADIC dictionary.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "mojak/analysis.h"

namespace mojak::testing {

/// The machine's analyser, or nothing with \a why said when it has none.
inline std::optional<Analyzer> machine_analyzer(std::string* why) {
  try {
    return Analyzer();
  } catch (const Error& e) {
    if (e.code() != Error::Code::not_available) throw;
    *why = e.what();
    return std::nullopt;
  }
}

}  // namespace mojak::testing

/// Declares the analyser \a name, or skips the test when the machine has none.
#define NEED_ANALYZER(name)                             \
  std::string why;                                      \
  auto name = ::mojak::testing::machine_analyzer(&why); \
  if (!name) GTEST_SKIP() << why
