#!/usr/bin/env bash
# The dictionaries as installed, used from a directory of their own: 300 paragraphs of the polite
# dictionary end every sentence in one of the polite endings that its header lists; mojak-text
# finds a dictionary by its name and lists them all with their descriptions; mojak looks a name
# it is given up nowhere else. Before installing, the build's own mojak-text and Python module
# find the dictionaries that the build made.
# Usage: installed_dictionaries.sh BUILD_DIR SOURCE_DIR BUILT_MOJAK_TEXT PYTHON
set -euo pipefail
build=$1
source_dir=$2
built_text=$3
python=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
text=$prefix/bin/mojak-text
installed=$prefix/share/mojak
here=$scratch/here
mkdir "$here"
failed=0
fail() {
  printf '%s\n' "$*"
  failed=1
}
# A dictionary file from UTF-8 lines, as the build writes one: Shift-JIS with CR LF.
dictionary() {
  printf '%s\n' "$@" | iconv -f UTF-8 -t CP932 | sed 's/$/\r/'
}
# One phrase a section and settings that make every sentence "NOUN が扉を叩く。"; the arguments
# are lines among the nouns.
same_sentence() {
  dictionary /MN1 /MX1 /SN1 /SH100 /JT100 /BM0 /RC0 "$noun" "$@" @ が @ そっと @ 扉を叩く @ \
    を待っている @ ので、 @ らしい @
}

# 1. Every sentence of the installed polite dictionary ends politely.
endings=$(iconv -f CP932 -t UTF-8 "$installed/polite.mj1" | tr -d '\r' |
  sed -n "s/^' 丁寧な語尾: *//p")
if [[ -z $endings ]]; then
  fail "polite.mj1 lists no polite endings"
else
  polite="($(sed 's/  */|/g' <<<"$endings"))。\$"
  composed=$(cd "$here" && "$text" -i polite -p 300 --seed 2026)
  paragraphs=$(grep -c . <<<"$composed")
  [[ $paragraphs -eq 300 ]] || fail "polite: $paragraphs paragraphs, expected 300"
  sentences=$(sed 's/。/。\n/g' <<<"$composed" | grep -v '^$')
  count=$(wc -l <<<"$sentences")
  [[ $count -ge 300 ]] || fail "polite: only $count sentences"
  plain=$(grep -Ev "$polite" <<<"$sentences" || true)
  [[ -z $plain ]] || fail "sentences that do not end in $endings:"$'\n'"$plain"
fi

# 2. The list of the installed dictionaries, with a few of our own beside the shipped ones: the
# description is the first comment line before any phrase, without its quote mark and blanks.
{
  dictionary "/SN1" "" "'   白い猫の辞書  " "' not this one"
  noun=白い猫 same_sentence
} >"$installed/later.mj1"
noun=黒い犬 same_sentence "' a comment among the phrases" >"$installed/bare.mj1"
dictionary "' not a dictionary's name" >"$installed/notes.txt"
mkdir "$installed/folder.mj1"
{
  printf '\xef\xbb\xbf'  # written in UTF-8, with the mark
  printf '%s\r\n' "' 赤い鳥の辞書" /SN1 赤い鳥 @ が @ そっと @ 扉を叩く @ を待っている @ ので、 @ らしい @
} >"$installed/marked.mj1"
describe() { grep -m1 "^'" "$1" | sed "s/^' *//; s/ *\$//"; }
expected=$(printf '%s\t%s\n' bare "" later 白い猫の辞書 marked 赤い鳥の辞書 \
  mojak "$(describe "$source_dir/data/mojak.txt")" \
  polite "$(describe "$source_dir/data/polite.txt")")
for arguments in "--list-dictionaries" "--list-dictionaries --bogus" "-p 2 --list"; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  listed=$(cd "$here" && "$text" $arguments)
  [[ $listed == "$expected" ]] || fail "mojak-text $arguments listed:"$'\n'"$listed"
done

# 3. A name is looked up among the installed dictionaries only when it has no slash and is
# nothing in the current directory; a name found in neither place is reported as typed.
noun=青い鳥 same_sentence >"$here/polite.mj1"
mkdir "$here/bare.mj1"
installed_polite=$("$text" -i "$installed/polite.mj1" -S 1 --seed 5)
while IFS='|' read -r name status expected; do
  out=$(cd "$here" && "$text" -i "$name" -S 1 --seed 5 2>&1) && got=0 || got=$?
  [[ $got == "$status" && $out == $expected* ]] ||
    fail "mojak-text -i $name: status $got, wrote: $out"
done <<EOF
polite|0|青い鳥が扉を叩く。
./polite|0|青い鳥が扉を叩く。
later|0|白い猫が扉を叩く。
later.mj1|0|白い猫が扉を叩く。
./later|1|mojak-text: ./later.mj1: No such file or directory
sub/later|1|mojak-text: sub/later.mj1: No such file or directory
bare|1|mojak-text: bare.mj1: 
nosuch|1|mojak-text: nosuch.mj1: No such file or directory
EOF
rm "$here/polite.mj1"
out=$(cd "$here" && "$text" -i polite -S 1 --seed 5)
[[ $out == "$installed_polite" ]] || fail "mojak-text -i polite read: $out"

# 4. mojak looks up only its default name; one that it is given must be here.
if (cd "$here" && "$prefix/bin/mojak" -i later -o"$scratch/out.txt" -s 1 -n </dev/null >/dev/null); then
  fail "mojak -i later read a dictionary that is not in its directory"
fi

# 5. In the build tree, from a folder of its own: mojak-text lists the dictionaries the build
# made and reads them by name, and so does the Python module, when it is built.
listed=$(cd "$here" && "$built_text" --list-dictionaries)
for name in mojak polite; do
  line=$(printf '%s\t%s' "$name" "$(describe "$source_dir/data/$name.txt")")
  grep -qFx "$line" <<<"$listed" || fail "the build's mojak-text lists no $name:"$'\n'"$listed"
done
while IFS=$'\t' read -r name _; do
  [[ -f $build/$name.mj1 ]] || fail "the build's mojak-text lists $name, which it did not build"
done <<<"$listed"
built_polite=$("$built_text" -i "$build/polite.mj1" -S 2 --seed 5)
out=$(cd "$here" && "$built_text" -i polite -S 2 --seed 5)
[[ $out == "$built_polite" ]] || fail "the build's mojak-text -i polite read: $out"
if [[ -f $build/bindings/python/mojak/__init__.py ]]; then
  out=$(cd "$here" && PYTHONPATH=$build/bindings/python PYTHONDONTWRITEBYTECODE=1 "$python" -c \
    'import mojak; print(mojak.Dictionary().name); print(mojak.compose(seed=5, sentences=2))')
  expected=$(printf '%s\n' "$build/mojak.mj1"; "$built_text" -i "$build/mojak.mj1" -S 2 --seed 5)
  [[ $out == "$expected" ]] || fail "the build's Python module read:"$'\n'"$out"
fi
# 6. A description of a UTF-8 dictionary is listed as valid UTF-8 whatever bytes it holds: each
# sequence that forms no character becomes U+FFFD (as much of it as could have begun one).
marked() {
  printf '\xef\xbb\xbf%s\r\n' "$1"
  printf '%s\r\n' 赤い鳥 @ が @ そっと @ 扉を叩く @ を待っている @ ので、 @ らしい @
}
marked $'\' \xff猫\x80' >"$installed/a.mj1"      # bytes that begin no character
marked $'\' 猫\xe3\x81 犬\xe3' >"$installed/b.mj1"  # characters cut short, the last at the end
marked $'\' \xed\xa0\x80\xc0\xaf' >"$installed/c.mj1"  # a surrogate, an overlong form
listed=$(cd "$here" && "$text" --list-dictionaries | grep -E $'^[abc]\t')
expected=$(printf '%s\t%s\n' a $'\uFFFD猫\uFFFD' b $'猫\uFFFD 犬\uFFFD' \
  c $'\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD')
[[ $listed == "$expected" ]] || fail "mojak-text --list-dictionaries listed:"$'\n'"$listed"
exit $failed
