#!/usr/bin/env bash
# The bash completion of mojak and mojak-text, called as bash calls it: for each command line
# typed up to the cursor, the words offered. A scratch current directory and a scratch install
# (reached through PATH, and through a link from another folder) tell the current directory's
# dictionaries from the installed ones; both have a mojak.mj1.
# Usage: completion.sh SOURCE_DIR
set -eo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/work/sub" "$scratch/prefix/bin" "$scratch/prefix/share/mojak" "$scratch/link"
touch "$scratch/work/a.mj1" "$scratch/work/mojak.mj1" "$scratch/work/notes.txt" \
  "$scratch/work/sub/c.mj1" \
  "$scratch/prefix/share/mojak/mojak.mj1" "$scratch/prefix/share/mojak/polite.mj1" \
  "$scratch/prefix/share/mojak/README"
# The completion only finds the programs, it never runs them.
for program in mojak mojak-text; do
  printf '#!/bin/sh\n' >"$scratch/prefix/bin/$program"
  chmod +x "$scratch/prefix/bin/$program"
  ln -s "$scratch/prefix/bin/$program" "$scratch/link/$program"
done
export PATH=$scratch/prefix/bin:$PATH
cd "$scratch/work"

# shellcheck source=/dev/null
source "$source_dir/completion/mojak"
# shellcheck source=/dev/null
source "$source_dir/completion/mojak-text"
# Outside a completion compopt cannot run; what it would set is kept instead.
# shellcheck disable=SC2317  # called by the completion functions
compopt() { options+=" ${*: -1}"; }

# As in an interactive shell, where a command that fails does not end the completion.
set +e
installed=$scratch/prefix/share/mojak
failed=0
# check FUNCTION EXPECTED WORD...: the words offered for the command line WORD... (the cursor
# after the last one, "" for a new word), sorted, and "(nospace)" when no space is to follow.
check() {
  local function=$1 expected=$2
  shift 2
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  options=
  "$function"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ' ')
  [[ $options == *nospace* ]] && got+=" (nospace)"
  if [[ $got != "$expected" ]]; then
    printf 'for: %s\n got: %s\nwant: %s\n' "$*" "$got" "$expected"
    failed=1
  fi
}

# mojak: a value apart from its option may not begin with / (it would be read as an option),
# so the installed dictionaries are offered from the current directory there.
check _mojak "--help --version -h -i -n -o -s -v" mojak -
check _mojak "--version" mojak --v
relative=../prefix/share/mojak
check _mojak "$relative/mojak.mj1 $relative/polite.mj1 a.mj1 mojak.mj1 sub" mojak -i ""
check _mojak "sub" mojak /I s
check _mojak "sub/c.mj1" mojak -i sub/
check _mojak "$relative/mojak.mj1 $relative/polite.mj1 a.mj1 mojak.mj1 sub" \
  "$scratch/link/mojak" -n -i ""
check _mojak "a.mj1 mojak.mj1 sub" "$scratch/work/nowhere" -i ""
check _mojak "" mojak -i /
check _mojak "../prefix" mojak -i ../pre
# Attached to its option a value may be absolute; a folder gets its / and no space.
check _mojak "-ia.mj1" mojak -ia
check _mojak "-isub/ (nospace)" mojak -is
check _mojak "-i$installed/mojak.mj1 -i$installed/polite.mj1" mojak "-i$installed/"
check _mojak "a.mj1 mojak.mj1 notes.txt sub" mojak -o ""
check _mojak "-onotes.txt" mojak -on
check _mojak "" mojak -s ""
check _mojak "" mojak words

# mojak-text: getopt's forms, --name=value (which bash splits at the "=") and shortened names.
# An installed dictionary is offered by its name, which mojak-text looks up when nothing here
# has it: the installed mojak is not offered, the one here would be read.
check _mojak_text "--seed= --sentences= --sheets=" mojak-text --s
check _mojak_text "--dictionary-encoding= --dictionary=" mojak-text --d
check _mojak_text "--dictionary-encoding= (nospace)" mojak-text --dictionary-
check _mojak_text "--indent" mojak-text --in
check _mojak_text "--verbose --version --vertical" mojak-text --ver
check _mojak_text "a.mj1 mojak.mj1 polite sub" mojak-text -i ""
check _mojak_text "a.mj1 mojak.mj1 polite sub" mojak-text --dictionary =
check _mojak_text "polite" mojak-text --dictionary = p
check _mojak_text "sub" mojak-text --dictionary = s
check _mojak_text "" mojak-text --dict = p  # --dictionary or --dictionary-encoding
check _mojak_text "auto cp932 shift-jis shift_jis sjis utf-8 utf8" mojak-text --dictionary-e = ""
check _mojak_text "$installed/polite.mj1" mojak-text --dictionary "$installed/p"
check _mojak_text "$scratch/prefix" mojak-text -i "$scratch/pre"
check _mojak_text "a.mj1 mojak.mj1 polite sub" "$scratch/link/mojak-text" -i ""
check _mojak_text "-ia.mj1" mojak-text -ia
check _mojak_text "-ipolite" mojak-text -ip
check _mojak_text "cp932 shift-jis shift_jis sjis utf-8 utf8" mojak-text -e ""
check _mojak_text "shift-jis shift_jis sjis" mojak-text --enc = s
check _mojak_text "html json plain svg" mojak-text --for ""
check _mojak_text "a4 b4" mojak-text --paper = ""
check _mojak_text "--genko= (nospace)" mojak-text --ge
check _mojak_text "" mojak-text --genko = ""  # a sheet's size: none can be offered
check _mojak_text "-fjson" mojak-text -fj
check _mojak_text "notes.txt" mojak-text --output = n
check _mojak_text "" mojak-text -p ""
# --check reads the dictionaries named after the options, as they are given.
check _mojak_text "a.mj1 mojak.mj1 sub" mojak-text --check ""
check _mojak_text "sub" mojak-text --che --verbose a.mj1 s
check _mojak_text "" mojak-text --verbose ""
check _mojak_text "" mojak-text --s ""  # --seed, --sentences or --sheets: no value to offer
# Bash splits a level's grade:N at the ":" too, as by default: what follows the ":" is offered.
levels="all grade:1 grade:2 grade:3 grade:4 grade:5 grade:6 joyo"
grades="grade:1 grade:2 grade:3 grade:4 grade:5 grade:6"
check _mojak_text "$levels" mojak-text --ruby-for = ""
check _mojak_text "$grades" mojak-text --ruby-for = gr
check _mojak_text "1 2 3 4 5 6" mojak-text --ruby-for = grade :
check _mojak_text "3" mojak-text --ruby-f = grade : 3
check _mojak_text "1 2 3 4 5 6" mojak-text --ruby-for grade :
check _mojak_text "" mojak-text --ruby-for = grade : 7
check _mojak_text "html" mojak-text --ruby = h
# Where COMP_WORDBREAKS lacks the ":", the value is one word.
check _mojak_text "$grades" mojak-text --ruby-for = grade:
exit $failed
