#!/usr/bin/env bash
# Builds the program in tests/subproject with the library as a part of its build, twice: with
# add_subdirectory of the source tree, and with FetchContent from a git repository made of it
# (on the disk: nothing is downloaded). Each time both of its programs, over mojak::mojak and over
# mojak::mojak_static, must print the paragraph that the library composes with that seed; the
# added project must register no test and install nothing, and its warnings must stay with its
# own sources.
# Usage: subproject.sh SOURCE_DIR DICTIONARY EXPECTED_COMMAND...
set -euo pipefail
source=$(realpath "$1")
dictionary=$2
shift 2
command -v git >/dev/null || { echo "git is not installed"; exit 77; }
git -C "$source" rev-parse --git-dir >/dev/null 2>&1 ||
  { echo "$source is not a git checkout"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
expected=$("$@")
failed=0
fail() {
  echo "$how: $*"
  failed=1
}

# The repository holds the tree as it stands, committed or not, without what git ignores.
repository=$scratch/repository
mkdir "$repository"
git -C "$source" ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do
    if [[ -e $source/$file ]]; then printf '%s\0' "$file"; fi
  done | tar -C "$source" --null -T - -cf - | tar -C "$repository" -xf -
git -C "$repository" init -q
git -C "$repository" add -A
git -C "$repository" -c user.name=test -c user.email=test@example.invalid commit -qm tree
commit=$(git -C "$repository" rev-parse HEAD)

# The added tree builds whole, mojak-text and the dictionaries in a folder of their own; of the
# fetched one, a Release build, which the library optimises at link time, only what the programs
# need.
for how in add_subdirectory FetchContent; do
  build=$scratch/$how
  options=(-DMOJAK_HOW="$how" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
  targets=()
  if [[ $how == add_subdirectory ]]; then
    options+=(-DMOJAK_FROM="$source")
  else
    options+=(-DMOJAK_FROM="$repository" -DMOJAK_TAG="$commit" -DCMAKE_BUILD_TYPE=Release)
    targets=(--target consumer consumer_static)
  fi
  if ! cmake -S "$source/tests/subproject" -B "$build" "${options[@]}" >"$scratch/$how.log" 2>&1 ||
    ! cmake --build "$build" --parallel 4 "${targets[@]}" >>"$scratch/$how.log" 2>&1; then
    cat "$scratch/$how.log"
    fail "the build failed"
    continue
  fi
  if [[ $how == add_subdirectory ]]; then
    got=$("$build/mojak/mojak-text" -i "$build/mojak/mojak.mj1" --seed 42 -p 1) || true
    [[ $got == "$expected" ]] || fail "its own mojak-text printed:"$'\n'"$got"
  fi
  for program in consumer consumer_static; do
    got=$("$build/$program" "$dictionary") || true
    [[ $got == "$expected" ]] || fail "$program printed:"$'\n'"$got"$'\n'"expected:"$'\n'"$expected"
  done
  # The libraries each needs, read whole first: grep -q leaving a pipe early would end ldd with
  # SIGPIPE, which pipefail takes for a failure.
  static_libraries=$(ldd "$build/consumer_static")
  shared_libraries=$(ldd "$build/consumer")
  if grep -q libmojak <<<"$static_libraries"; then
    fail "consumer_static needs the shared library"
  fi
  grep -q libmojak <<<"$shared_libraries" || fail "consumer does not use the shared library"

  tests=$(cd "$build" && ctest -N | sed -n 's/^Total Tests: //p')
  [[ $tests == 0 ]] || fail "$tests tests registered"
  # An install with nothing to install does nothing and succeeds.
  if ! installed=$(cmake --install "$build" --prefix "$scratch/prefix-$how" 2>&1) ||
    [[ -e $scratch/prefix-$how ]]; then
    fail "the install does something:"$'\n'"$(head -5 <<<"$installed")"
  fi

  # The compile commands of the programs' own source, and of one of the library's.
  commands() {
    python3 - "$build/compile_commands.json" "$1" <<'PYTHON'
import json, sys
for entry in json.load(open(sys.argv[1])):
    if entry["file"].endswith(sys.argv[2]):
        print(entry.get("command") or " ".join(entry["arguments"]))
PYTHON
  }
  consumer_commands=$(commands tests/consumer/main.cc)
  library_commands=$(commands src/core/api.cc)
  [[ $(wc -l <<<"$consumer_commands") == 2 && -n $library_commands ]] ||
    fail "compile commands not found"
  while read -r command; do
    if [[ " $command " =~ \ -(Wall|Wextra|Werror|fsanitize=[^ ]*)\  ]]; then
      fail "the programs' own source is compiled with ${BASH_REMATCH[0]}"
    fi
  done <<<"$consumer_commands"
  [[ " $library_commands " == *" -Wall "* ]] || fail "the library is compiled without its warnings"
done
[[ $failed == 0 ]] && echo "both ways of adding the library build programs that print the paragraph"
exit $failed
