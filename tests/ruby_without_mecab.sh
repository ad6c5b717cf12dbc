#!/usr/bin/env bash
# mojak-text built without MeCab (a build of its own, MOJAK_MECAB=OFF): --ruby is a usage error
# that says so, with status 2 and no output file; everything else writes what the build under
# test writes.
# Usage: ruby_without_mecab.sh SOURCE_DIR DICTIONARY MOJAK_TEXT
set -euo pipefail
source=$(realpath "$1")
dictionary=$2
reference=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
build=$scratch/build
if ! cmake -S "$source" -B "$build" -DMOJAK_MECAB=OFF -DMOJAK_BUILD_TESTS=OFF \
  -DMOJAK_BUILD_BENCHMARKS=OFF -DMOJAK_BUILD_PYTHON=OFF -DMOJAK_INSTALL=OFF \
  >"$scratch/build.log" 2>&1 ||
  ! cmake --build "$build" --parallel 2 --target mojak-text >>"$scratch/build.log" 2>&1; then
  cat "$scratch/build.log"
  echo "the build failed"
  exit 1
fi
program=$build/mojak-text
failed=0
fail() {
  echo "$*"
  failed=1
}

message="mojak-text: --ruby is not available: this mojak-text was built without MeCab"
for ruby in --ruby --ruby=html "--ruby=paren --ruby-for=grade:3" "--ruby -f json"; do
  # shellcheck disable=SC2086 # the words of each case
  if "$program" -i "$dictionary" $ruby -o "$scratch/out.txt" 2>"$scratch/err"; then
    fail "$ruby: succeeded"
  else
    status=$?
    [[ $status == 2 ]] || fail "$ruby: status $status"
  fi
  [[ $(cat "$scratch/err") == "$message" ]] || fail "$ruby: said: $(cat "$scratch/err")"
  [[ ! -e $scratch/out.txt ]] || fail "$ruby: made the output file"
done

for run in "--seed 42 -p 3" "--seed 7 -c 200 -w 20" "--seed 9 -f json -S 4" \
  "--seed 3 --genko=20x10 --sheets 1" "--seed 42 -p 2 --ruby=none"; do
  # shellcheck disable=SC2086
  got=$("$program" -i "$dictionary" $run) || fail "$run: failed"
  # shellcheck disable=SC2086
  expected=$("$reference" -i "$dictionary" $run)
  [[ $got == "$expected" ]] || fail "$run: wrote other text"
done
"$program" --help | grep -q -- '--ruby\[=FORM\]' || fail "--help does not tell --ruby"
exit $failed
