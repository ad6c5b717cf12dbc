#!/usr/bin/env bash
# One build installed under two prefixes: each installed program, run from /, finds the
# dictionary of its own prefix, not the one of the other nor the folder fixed at configure time.
# Each prefix's dictionary is made to differ (one and two sentences a paragraph) to tell them apart.
# Usage: relocated_install.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
for sentences in 1 2; do
  prefix=$scratch/prefix$sentences
  cmake --install "$build" --prefix "$prefix" >/dev/null
  dictionary=$prefix/share/mojak/mojak.mj1
  LC_ALL=C sed -i "s#^/SN[0-9]*#/SN$sentences#" "$dictionary"

  text=$(cd / && "$prefix/bin/mojak-text" -p 1 --seed 7)
  stops=$(grep -o '。' <<<"$text" | wc -l)
  if [[ $stops -ne $sentences ]]; then
    echo "mojak-text of prefix$sentences: $stops sentences, expected $sentences: $text"
    failed=1
  fi

  # mojak asks for the dictionary's name; an empty answer takes the default, the installed one.
  (cd / && "$prefix/bin/mojak" -o"$scratch/out$sentences" -s 1 -n </dev/null >/dev/null)
  header=$(iconv -f CP932 -t UTF-8 "$scratch/out$sentences" | sed -n 4p | tr -d '\r')
  if [[ $header != "辞書ファイル名:$dictionary" ]]; then
    echo "mojak of prefix$sentences recorded: $header"
    failed=1
  fi
done
exit $failed
