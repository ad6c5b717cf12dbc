#!/usr/bin/env bash
# One build installed under two prefixes: each installed program, run from /, finds the
# dictionary of its own prefix, not the one of the other nor the folder fixed at configure time;
# and so it does still once its prefix has been moved elsewhere.
# Each prefix's dictionary is made to differ (one and two sentences a paragraph) to tell them apart.
# Usage: relocated_install.sh BUILD_DIR
set -euo pipefail
build=$1
# Its real path: the programs find their files from the links resolved.
scratch=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$scratch"' EXIT
failed=0

# The programs of PREFIX read the dictionary that has SENTENCES sentences a paragraph.
check() {
  local prefix=$1 sentences=$2
  local dictionary=$prefix/share/mojak/mojak.mj1
  local text stops header
  text=$(cd / && "$prefix/bin/mojak-text" -p 1 --seed 7)
  stops=$(grep -o '。' <<<"$text" | wc -l)
  if [[ $stops -ne $sentences ]]; then
    echo "mojak-text of $prefix: $stops sentences, expected $sentences: $text"
    failed=1
  fi

  # mojak asks for the dictionary's name; an empty answer takes the default, the installed one.
  rm -f "$scratch/out"
  (cd / && "$prefix/bin/mojak" -o"$scratch/out" -s 1 -n </dev/null >/dev/null)
  header=$(iconv -f CP932 -t UTF-8 "$scratch/out" | sed -n 4p | tr -d '\r')
  if [[ $header != "辞書ファイル名:$dictionary" ]]; then
    echo "mojak of $prefix recorded: $header"
    failed=1
  fi
}

for sentences in 1 2; do
  prefix=$scratch/prefix$sentences
  cmake --install "$build" --prefix "$prefix" >/dev/null
  LC_ALL=C sed -i "s#^/SN[0-9]*#/SN$sentences#" "$prefix/share/mojak/mojak.mj1"
  check "$prefix" "$sentences"
done
mkdir "$scratch/moved"
mv "$scratch/prefix2" "$scratch/moved/prefix"
check "$scratch/moved/prefix" 2
exit $failed
