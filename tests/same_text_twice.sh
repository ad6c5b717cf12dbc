#!/usr/bin/env bash
# The recipe of doc/console.md for repeating a run: the generator is seeded from the clock, so
# two runs under faketime with the same frozen time write the same text, and another time writes
# other text. Usage: same_text_twice.sh MOJAK DICTIONARY
set -euo pipefail
mojak=$1
dictionary=$2
command -v faketime >/dev/null || { echo "faketime is not installed (apt-get install faketime)"; exit 1; }
# faketime preloads its library; a sanitizer build must let it come before its own runtime.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
run() {  # TIME NAME: compose two paragraphs into NAME, with no terminal and no input
  setsid -w faketime -f "$1" "$mojak" "-i$dictionary" -o "$2" -s 2 </dev/null >"$2.screen"
}
run '2026-01-01 12:00:00' first
run '2026-01-01 12:00:00' second
run '2026-01-01 12:00:01' third
cmp first second
cmp first.screen second.screen
if cmp -s first third; then
  echo "a different time gave the same text"
  exit 1
fi
grep -q 'Thu Jan 01 12:00:00 2026' first || { echo "the file banner does not carry the fixed time"; exit 1; }
echo "same time, same text; another time, other text"
