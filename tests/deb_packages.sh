#!/usr/bin/env bash
# The Debian packages as a user gets them: builds the source as doc/building.md does for packages,
# makes them with cpack, unpacks them with dpkg-deb into a scratch root, runs the unpacked
# programs from / (they must find the dictionary where the package put it), builds a program
# against the unpacked header and library, imports the unpacked Python module when the build
# made it, and has lintian check every package.
# Usage: deb_packages.sh SOURCE_DIR VERSION GENERATOR CXX_COMPILER
# Exits 77 when a tool is missing: at once for the packaging tools, after every other check for
# lintian.
set -euo pipefail
source=$1
version=$2
generator=$3
compiler=$4
for tool in dpkg-deb dpkg-shlibdeps dpkg-architecture file pkg-config; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
# Short, so that a dictionary's absolute path fits in mojak's room for a name.
scratch=$(mktemp -d /tmp/mojak-deb.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() {
  printf '%s\n' "$@"
  failed=1
}
# run LOG COMMAND...: runs COMMAND with its output in LOG, shown only when it fails.
run() {
  local log=$scratch/$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log"; echo "failed: $*"; exit 1; }
}

build=$scratch/build
run configure.log cmake -S "$source" -B "$build" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
  -DCMAKE_INSTALL_PREFIX=/usr -DMOJAK_DEBIAN_BUILDFLAGS=ON -DMOJAK_BUILD_TESTS=OFF \
  -DMOJAK_BUILD_BENCHMARKS=OFF
run build.log cmake --build "$build" --parallel "$(nproc)"
run cpack.log env -C "$build" cpack -G DEB

arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
mojak_deb=$build/mojak_${version}-1_$arch.deb
dev_deb=$build/libmojak-dev_${version}-1_$arch.deb
python_deb=
debs=("$mojak_deb" "$dev_deb")
expected_debs="$(basename "$dev_deb")"$'\n'"$(basename "$mojak_deb")"
# The Python module goes into a package of its own when the build has it.
extension=$(compgen -G "$build/bindings/python/mojak/_mojak.*.so" || true)
if [[ -n $extension ]]; then
  python_deb=$build/python3-mojak_${version}-1_$arch.deb
  debs+=("$python_deb")
  expected_debs+=$'\n'"$(basename "$python_deb")"
fi
packages=$(cd "$build" && ls -- *.deb)
[[ $packages == "$expected_debs" ]] || { echo "cpack made:" "$packages"; exit 1; }

# The version is the project's, in the control files, the changelog and the manual pages.
for deb in "${debs[@]}"; do
  [[ $(dpkg-deb -f "$deb" Version) == "$version-1" ]] ||
    fail "$(basename "$deb"): version $(dpkg-deb -f "$deb" Version), expected $version-1"
done
depends=$(dpkg-deb -f "$mojak_deb" Depends)
[[ $depends == *"libc6 (>= "* && $depends == *"libstdc++6 (>= "* ]] ||
  fail "mojak depends on: $depends"
# MeCab is opened at run time: recommended, never a dependency.
[[ $depends != *mecab* ]] || fail "mojak depends on MeCab: $depends"
recommends=$(dpkg-deb -f "$mojak_deb" Recommends)
[[ $recommends == "libmecab2, mecab-ipadic-utf8" ]] || fail "mojak recommends: $recommends"
if [[ -n $python_deb ]]; then
  depends=$(dpkg-deb -f "$python_deb" Depends)
  [[ $depends == *"mojak (= $version-1)"* && $depends == *"python3 (>= "* ]] ||
    fail "python3-mojak depends on: $depends"
fi

# Each package holds exactly its files: every dictionary built from data/, every manual page,
# and no shared library anywhere.
expected_mojak=(usr/bin/mojak usr/bin/mojak-text
  usr/share/bash-completion/completions/mojak usr/share/bash-completion/completions/mojak-text
  usr/share/doc/mojak/changelog.Debian.gz usr/share/doc/mojak/copyright
  usr/share/lintian/overrides/mojak)
for page in "$source"/man/*.[1-9]; do
  expected_mojak+=("usr/share/man/man${page##*.}/$(basename "$page").gz")
done
for text in "$source"/data/*.txt; do
  expected_mojak+=("usr/share/mojak/$(basename "$text" .txt).mj1")
done
expected_mojak+=(usr/share/mojak/avoid.words)  # the word list, beside the dictionaries
# mojak-dict loads MeCab at run time: it adds no dependency to the package.
expected_mojak+=(usr/bin/mojak-dict usr/share/bash-completion/completions/mojak-dict)
lib=usr/lib/$multiarch
expected_dev=("$lib"/cmake/mojak/mojakConfig.cmake "$lib"/cmake/mojak/mojakConfigVersion.cmake
  "$lib"/cmake/mojak/mojakTargets-release.cmake "$lib"/cmake/mojak/mojakTargets.cmake
  "$lib"/libmojak.a "$lib"/pkgconfig/mojak.pc
  usr/share/doc/libmojak-dev/changelog.Debian.gz usr/share/doc/libmojak-dev/copyright
  usr/share/lintian/overrides/libmojak-dev)
for header in "$source"/include/mojak/*; do
  expected_dev+=("usr/include/mojak/$(basename "$header")")
done
expected_dev+=(usr/include/mojak/version.h)  # made by the build from the project's version
python_dir=usr/lib/python3/dist-packages/mojak
expected_python=("$python_dir/__init__.py" "$python_dir/__init__.pyi" "$python_dir/py.typed"
  "$python_dir/$(basename "$extension")"
  usr/share/doc/python3-mojak/changelog.Debian.gz usr/share/doc/python3-mojak/copyright
  usr/share/lintian/overrides/python3-mojak)
for deb in "${debs[@]}"; do
  files=("${expected_dev[@]}")
  [[ $deb == "$mojak_deb" ]] && files=("${expected_mojak[@]}")
  [[ $deb == "$python_deb" ]] && files=("${expected_python[@]}")
  got=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | LC_ALL=C sort)
  want=$(printf '%s\n' "${files[@]}" | LC_ALL=C sort)
  [[ $got == "$want" ]] || fail "$(basename "$deb") holds:" "$got" "expected:" "$want"
done
[[ $failed -eq 0 ]] || exit 1  # what follows runs the packages' files

root=$scratch/root
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$root"; done
bin=$root/usr/bin
for page in "$root"/usr/share/man/man1/*.gz; do
  [[ $(zcat "$page" | grep '^\.TH') == *"\"mojak $version\""* ]] ||
    fail "$(basename "$page") is not of version $version: $(zcat "$page" | grep '^\.TH')"
done
changelog=$(zcat "$root/usr/share/doc/mojak/changelog.Debian.gz")
[[ $(head -1 <<<"$changelog") == "mojak ($version-1) unstable; urgency=medium" ]] ||
  fail "changelog:" "$changelog"
[[ $(cd / && "$bin/mojak" --version </dev/null | tail -1) == "mojak $version" ]] ||
  fail "mojak --version: $(cd / && "$bin/mojak" --version </dev/null | tail -1)"
[[ $(cd / && "$bin/mojak-text" --version) == "mojak-text $version"* ]] ||
  fail "mojak-text --version: $(cd / && "$bin/mojak-text" --version)"

# Every dictionary is the one the build made, and the packaged mojak composes from it.
for dictionary in "$root"/usr/share/mojak/*.mj1; do
  cmp -s "$dictionary" "$build/$(basename "$dictionary")" ||
    fail "$dictionary differs from the build's"
  status=0
  (cd / && "$bin/mojak" -v -s 1 "-i$dictionary" </dev/null >"$scratch/screen") || status=$?
  screen=$(iconv -f CP932 -t UTF-8 "$scratch/screen" || true)
  [[ $status -eq 0 && $screen =~ [0-9]+個の語句を ]] ||
    fail "mojak -v -s 1 -i$dictionary: status $status, screen:" "$screen"
done

# Run from / with the default name, each program reads the dictionary of its own package, and
# not one installed on this machine: the packaged one is made to differ, with one sentence a
# paragraph (the shipped one has five).
installed=$root/usr/share/mojak/mojak.mj1
LC_ALL=C sed -i 's#^/SN[0-9]*#/SN1#' "$installed"
status=0
text=$(cd / && "$bin/mojak-text" -p 1) || status=$?
stops=$(grep -o '。' <<<"$text" | wc -l)
[[ $status -eq 0 && $stops -eq 1 ]] ||
  fail "mojak-text -p 1 from /: status $status, $stops sentences, expected 1: $text"
# mojak asks for the dictionary's name: the end of its input takes the default name.
status=0
(cd / && "$bin/mojak" -v -s 1 </dev/null >"$scratch/screen") || status=$?
screen=$(iconv -f CP932 -t UTF-8 "$scratch/screen" || true)
stops=$(grep -o '。' <<<"$screen" | wc -l)
[[ $status -eq 0 && $stops -eq 1 ]] ||
  fail "mojak -v -s 1 from /: status $status, $stops sentences, expected 1:" "$screen"

# The packaged Python module, run by Debian's interpreter, reads that dictionary too.
if [[ -n $python_deb ]]; then
  status=0
  got=$(cd / && PYTHONPATH=$root/usr/lib/python3/dist-packages PYTHONDONTWRITEBYTECODE=1 \
    /usr/bin/python3 -c 'import mojak; print(mojak.compose(seed=42))') || status=$?
  expected=$(cd / && "$bin/mojak-text" --seed 42 -p 1)
  [[ $status -eq 0 && $got == "$expected" ]] ||
    fail "the packaged module printed (status $status):" "$got" "expected:" "$expected"
fi

# A program of someone else's builds against the unpacked header and static library, with
# find_package(mojak) and with pkg-config, and prints the paragraph mojak-text prints.
run consumer-configure.log cmake -S "$source/tests/consumer" -B "$scratch/with-cmake" \
  -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_PREFIX_PATH="$root/usr"
run consumer-build.log cmake --build "$scratch/with-cmake"
flags=$(PKG_CONFIG_PATH=$root/$lib/pkgconfig pkg-config --cflags --libs mojak)
# shellcheck disable=SC2086
run consumer-pkg-config.log "$compiler" -std=c++20 -o "$scratch/with-pkg-config" \
  "$source/tests/consumer/main.cc" $flags
expected=$("$bin/mojak-text" -i "$installed" --seed 42 -p 1)
for program in "$scratch/with-cmake/consumer" "$scratch/with-pkg-config"; do
  got=$("$program" "$installed") || true
  [[ $got == "$expected" ]] || fail "$program printed:" "$got" "expected:" "$expected"
done

# Lintian: no error and no warning.
if command -v lintian >/dev/null; then
  lintian --info --fail-on error,warning "${debs[@]}" || fail "lintian found faults"
elif [[ $failed -eq 0 ]]; then
  echo "lintian is not installed: the packages were not checked by it"
  exit 77
fi
exit $failed
