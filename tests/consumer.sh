#!/usr/bin/env bash
# Installs the build into a scratch prefix, then builds the program in tests/consumer against it
# twice, with find_package(mojak) and with pkg-config, and runs both on a dictionary: each must
# print the same paragraph, the one the library composes with that seed.
# Usage: consumer.sh BUILD_DIR SOURCE_DIR DICTIONARY EXPECTED_COMMAND...
set -euo pipefail
build=$1
source=$2
dictionary=$3
shift 3
command -v pkg-config >/dev/null || { echo "pkg-config is not installed"; exit 77; }
# Its real path: the library finds its files from the links resolved.
scratch=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"

cmake -S "$source/tests/consumer" -B "$scratch/with-cmake" -DCMAKE_PREFIX_PATH="$prefix" \
  >"$scratch/configure.log"
cmake --build "$scratch/with-cmake" >"$scratch/build.log"

pc_dir=$(dirname "$(find "$prefix" -name mojak.pc)")
flags=$(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs mojak)
libdir=$(PKG_CONFIG_PATH=$pc_dir pkg-config --variable=libdir mojak)
# shellcheck disable=SC2086
c++ -std=c++20 -o "$scratch/with-pkg-config" "$source/tests/consumer/main.cc" $flags \
  -Wl,-rpath,"$libdir"

expected=$("$@")
for program in "$scratch/with-cmake/consumer" "$scratch/with-pkg-config"; do
  got=$("$program" "$dictionary")
  if [[ "$got" != "$expected" ]]; then
    printf '%s printed:\n%s\nexpected:\n%s\n' "$program" "$got" "$expected"
    exit 1
  fi
done
# The static library links on its own too.
static=$(find "$prefix" -name libmojak.a)
c++ -std=c++20 -o "$scratch/static" "$source/tests/consumer/main.cc" -I"$prefix/include" "$static"
[[ "$("$scratch/static" "$dictionary")" == "$expected" ]] || { echo "static build differs"; exit 1; }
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
# shellcheck disable=SC2086
c++ -std=c++20 -o "$scratch/polite-shared" "$scratch/polite.cc" $flags -Wl,-rpath,"$libdir"
c++ -std=c++20 -o "$prefix/bin/polite-static" "$scratch/polite.cc" -I"$prefix/include" "$static"
expected=$(printf '%s\n' "$polite"; "$prefix/bin/mojak-text" -i "$polite" -p 2 --seed 9)
for program in "$scratch/polite-shared" "$prefix/bin/polite-static"; do
  got=$(cd / && "$program")
  if [[ "$got" != "$expected" ]]; then
    printf '%s printed:\n%s\nexpected:\n%s\n' "$program" "$got" "$expected"
    exit 1
  fi
done
# The library's page shows this very program.
example=$(sed -n '/^#include <mojak/,$p' "$source/tests/consumer/main.cc")
[[ "$(cat "$source/doc/library.md")" == *"$example"* ]] ||
  { echo "doc/library.md does not show tests/consumer/main.cc"; exit 1; }
echo "both builds print the paragraph"
