#!/usr/bin/env bash
# Installs the build into a scratch prefix, then builds the program in tests/consumer against it
# with find_package(mojak) and with pkg-config, as the library's reference tells, and runs each
# build on a dictionary: each must print the same paragraph, the one the library composes with
# that seed. None of them names a language standard but the one in C++17, which the library
# must leave at C++17; the CMake builds are configured as a compiler whose default is C++14
# (GCC 10's) would build them, so that the library's targets must ask for C++17 themselves.
# Usage: consumer.sh BUILD_DIR SOURCE_DIR DICTIONARY EXPECTED_COMMAND...
set -euo pipefail
build=$1
source=$2
dictionary=$3
shift 3
command -v pkg-config >/dev/null || { echo "pkg-config is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
failed=0
fail() {
  echo "$*"
  failed=1
}
# Runs the program \$1 on the dictionary, with the environment given after it, and compares
# what it prints with \$expected.
expect_paragraph() {
  local program=$1 got
  shift
  if ! got=$(env "$@" "$program" "$dictionary" 2>&1) || [[ "$got" != "$expected" ]]; then
    fail "$(printf '%s printed:\n%s\nexpected:\n%s' "$program" "$got" "$expected")"
  fi
}
expected=$("$@")

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"

# CMake: the prefix on CMAKE_PREFIX_PATH.
if ! cmake -S "$source/tests/consumer" -B "$scratch/with-cmake" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS=-std=gnu++14 >"$scratch/configure.log" 2>&1 ||
  ! cmake --build "$scratch/with-cmake" >"$scratch/build.log" 2>&1; then
  cat "$scratch/configure.log" "$scratch/build.log"
  echo "the CMake build failed"
  exit 1
fi
expect_paragraph "$scratch/with-cmake/consumer"
sentence="${expected%%。*}。"
got=$("$scratch/with-cmake/consumer_cxx17" "$dictionary" 2>&1) || true
[[ "$got" == "猫:$sentence" ]] || fail "the C++17 program printed:"$'\n'"$got"

# pkg-config: the prefix's pkgconfig folder on PKG_CONFIG_PATH; the program finds libmojak.so.1
# by the run path given when it is linked, or by LD_LIBRARY_PATH when it runs.
PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name mojak.pc)")
export PKG_CONFIG_PATH
libdir=$(pkg-config --variable=libdir mojak)
main=$source/tests/consumer/main.cc
# shellcheck disable=SC2046
c++ -o "$scratch/with-rpath" "$main" $(pkg-config --cflags --libs mojak) \
  -Wl,-rpath,"$(pkg-config --variable=libdir mojak)"
expect_paragraph "$scratch/with-rpath"
# An error thrown in libmojak.so is caught in the program as mojak::Error.
status=0
got=$("$scratch/with-rpath" /nonexistent/words.mj1 2>&1) || status=$?
[[ $status == 1 && $got == "/nonexistent/words.mj1: No such file or directory" ]] ||
  fail "a missing file gives status $status: $got"
# shellcheck disable=SC2046
c++ -o "$scratch/with-library-path" "$main" $(pkg-config --cflags --libs mojak)
expect_paragraph "$scratch/with-library-path" LD_LIBRARY_PATH="$libdir"
# The headers hold to C++17, and mojak_c.h to C99: strict, every warning an error.
# shellcheck disable=SC2046
c++ -std=c++17 -pedantic-errors -Wall -Wextra -Werror -o "$scratch/strict" "$main" \
  $(pkg-config --cflags --libs mojak) -Wl,-rpath,"$libdir"
expect_paragraph "$scratch/strict"
# shellcheck disable=SC2046
cc -std=c99 -pedantic-errors -Wall -Wextra -Werror -o "$scratch/c_program" \
  "$source/tests/c_api_program.c" $(pkg-config --cflags --libs mojak) -Wl,-rpath,"$libdir"
"$scratch/c_program" "$dictionary" >/dev/null || fail "the C program failed"
# Under an older standard the header's first and only error says what it needs (what follows
# is the program's own code, which finds nothing declared).
# shellcheck disable=SC2046
if c++ -std=gnu++14 -fsyntax-only "$main" $(pkg-config --cflags mojak) 2>"$scratch/cxx14.log"; then
  fail "the header compiles as C++14"
fi
header_errors=$(grep 'mojak\.h:[0-9]*:[0-9]*: error:' "$scratch/cxx14.log" || true)
first_error=$(grep -m1 'error:' "$scratch/cxx14.log" || true)
if [[ $header_errors != "$first_error" || $first_error != *"mojak.h needs C++17 or later"* ]]; then
  fail "C++14 gives:"$'\n'"$(head -5 "$scratch/cxx14.log")"
fi

# The static library links on its own too.
static=$(find "$prefix" -name libmojak.a)
c++ -o "$scratch/static" "$main" -I"$prefix/include" "$static"
expect_paragraph "$scratch/static"
# A program of the user's, wherever it lies, finds the dictionaries of the prefix it was built
# against through the shared library; one that holds the static library, once installed among
# the programs. The prefix's polite dictionary is made to differ (one sentence a paragraph), so
# that one installed elsewhere on the machine cannot stand in for it.
polite=$prefix/share/mojak/polite.mj1
LC_ALL=C sed -i 's#^/SN[0-9]*#/SN1#' "$polite"
cat >"$scratch/polite.cc" <<'END'
#include <mojak/mojak.h>

#include <iostream>

int main() {
  std::cout << mojak::Dictionary::installed_path("polite") << '\n'
            << mojak::compose(mojak::Dictionary::installed("polite"), mojak::Length::paragraphs(2), 9)
            << '\n';
}
END
# shellcheck disable=SC2046
c++ -o "$scratch/polite-shared" "$scratch/polite.cc" $(pkg-config --cflags --libs mojak) \
  -Wl,-rpath,"$libdir"
c++ -o "$prefix/bin/polite-static" "$scratch/polite.cc" -I"$prefix/include" "$static"
expected_polite=$(printf '%s\n' "$polite"; "$prefix/bin/mojak-text" -i "$polite" -p 2 --seed 9)
for program in "$scratch/polite-shared" "$prefix/bin/polite-static"; do
  got=$(cd / && "$program")
  [[ "$got" == "$expected_polite" ]] ||
    fail "$(printf '%s printed:\n%s\nexpected:\n%s' "$program" "$got" "$expected_polite")"
done
# The library's page shows this very program.
example=$(sed -n '/^#include <mojak/,$p' "$main")
[[ "$(cat "$source/doc/library.md")" == *"$example"* ]] ||
  fail "doc/library.md does not show tests/consumer/main.cc"
[[ $failed == 0 ]] && echo "every build prints the paragraph"
exit $failed
