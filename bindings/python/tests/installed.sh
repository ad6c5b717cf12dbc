#!/usr/bin/env bash
# Installs the build into a scratch prefix and uses the Python module from there, as a user
# would: the package's files are in place, and the example of doc/python.md (example.py) prints
# what the installed mojak-text prints, the default dictionary found under that prefix.
# Usage: installed.sh BUILD_DIR SOURCE_DIR PYTHON PACKAGE_DIR
# PACKAGE_DIR is where the package goes, relative to the prefix.
set -euo pipefail
build=$1
source=$2
python=$3
package_dir=$4
here=$source/bindings/python/tests
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"

site=$prefix/$package_dir
for file in __init__.py __init__.pyi py.typed; do
  [[ -f $site/mojak/$file ]] || { echo "not installed: $site/mojak/$file"; exit 1; }
done

# From a folder of its own, with a dictionary of the user's (a copy of the shipped one). The
# installed one is made to differ (two sentences a paragraph), so that a dictionary installed
# elsewhere on the machine cannot stand in for it.
mkdir "$scratch/work"
cp "$prefix/share/mojak/mojak.mj1" "$scratch/work/words.mj1"
LC_ALL=C sed -i 's#^/SN[0-9]*#/SN2#' "$prefix/share/mojak/mojak.mj1"
cd "$scratch/work"
got=$(PYTHONPATH=$site PYTHONDONTWRITEBYTECODE=1 "$python" "$here/example.py")
text=$prefix/bin/mojak-text
# The paragraph and the sentence after it are the first two paragraphs of one sentence more than
# a paragraph holds, without the empty line between them.
sentences=$(PYTHONPATH=$site "$python" -c \
  'import mojak; print(mojak.Dictionary("words.mj1").sentences_per_paragraph + 1)')
expected=$("$text" --seed 42 -c 200; "$text" -i words --seed 7 -S "$sentences" | sed '/^$/d')
if [[ "$got" != "$expected" ]]; then
  printf 'example.py printed:\n%s\nexpected:\n%s\n' "$got" "$expected"
  exit 1
fi

example=$(sed -n '/^import mojak/,$p' "$here/example.py")
[[ "$(cat "$source/doc/python.md")" == *"$example"* ]] ||
  { echo "doc/python.md does not show bindings/python/tests/example.py"; exit 1; }
echo "the installed module prints what mojak-text prints"
