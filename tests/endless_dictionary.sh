#!/usr/bin/env bash
# A dictionary file that never ends, under a limit of the address space that growing with it
# would soon reach: /dev/zero, and a pipe of comment lines that the writer never closes.
# mojak-text refuses the pipe once 64 MiB stand before the seventh section end, composing and
# checking alike (and checks the next file); mojak reads it on as its file, without growing.
# Usage: endless_dictionary.sh MOJAK MOJAK_TEXT DICTIONARY
set -uo pipefail
export LC_ALL=C
mojak=$1
mojak_text=$2
dictionary=$3
scratch=$(mktemp -d)
writer=
trap '[[ -n $writer ]] && kill "$writer" 2>/dev/null; rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
ln -s /dev/zero zero.mj1
mkfifo endless.mj1
limit_kib=150000
failed=0

# Starts a writer of comment lines for as long as someone reads endless.mj1.
start_writer() {
  [[ -n $writer ]] && kill "$writer" 2>/dev/null && wait "$writer" 2>/dev/null
  yes "' a comment that goes on" >endless.mj1 2>/dev/null &
  writer=$!
}

# Runs a program under the limit (and a time limit, so that reading for ever fails the test).
limited() {
  (ulimit -v "$limit_kib" && exec timeout 60 "$@" </dev/null >out 2>err)
}

expect() {  # WHAT STATUS EXPECTED-STATUS FILE EXPECTED-CONTENT
  if [[ $2 -ne $3 || "$(cat "$4")" != "$5" ]]; then
    echo "$1: status $2 (expected $3), $4:"
    head -c 300 "$4"
    echo
    failed=1
  fi
}

too_long="more than 64 MiB before the seventh section end: no dictionary is so long"
nul="a line beginning with a NUL byte ends the dictionary before its seventh section"

limited "$mojak_text" -i ./zero.mj1 -S 1
expect "composing /dev/zero" $? 1 err "mojak-text: ./zero.mj1:1: $nul"
limited "$mojak_text" --check ./zero.mj1
expect "checking /dev/zero" $? 1 out "./zero.mj1:1: $nul"

start_writer
limited "$mojak_text" -i ./endless.mj1 -S 1
expect "composing the pipe" $? 1 err "mojak-text: ./endless.mj1: $too_long"
start_writer
limited "$mojak_text" --check ./endless.mj1 "$dictionary"
status=$?
expect "checking the pipe, then a dictionary" $status 1 err "mojak-text: ./endless.mj1: $too_long"
expect "the dictionary after the pipe" $status 1 out ""

# A whole dictionary that a pipe goes on after for ever: the check reads on no further than
# the head may reach, and says so.
[[ -n $writer ]] && kill "$writer" 2>/dev/null && wait "$writer" 2>/dev/null
{ cat "$dictionary"; yes "' a comment that goes on"; } >endless.mj1 2>/dev/null &
writer=$!
limited "$mojak_text" --check ./endless.mj1
status=$?
sections=$(LC_ALL=C grep -c $'^@' "$dictionary")
seventh=$(LC_ALL=C grep -n $'^@' "$dictionary" | sed -n "7p" | cut -d: -f1)
[[ $sections -ge 7 ]] || { echo "the dictionary has $sections sections"; failed=1; }
expect "checking a dictionary that a pipe goes on after" $status 1 out \
  "./endless.mj1:$seventh: the file goes on for more than 64 MiB after the seventh section: the rest is not checked"

# The console program reads its file for as long as it goes on: still reading, without growing,
# when it is killed. (A terminating signal is acted on between reads that it cuts short, and a
# pipe that is always full never makes one wait.)
start_writer
(ulimit -v "$limit_kib" && exec timeout -s KILL 3 "$mojak" -v -s 1 -i./endless.mj1 </dev/null \
  >out 2>err)
expect "mojak reading the pipe" $? 137 out ""

exit $failed
