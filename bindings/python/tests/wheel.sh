#!/usr/bin/env bash
# pip install . from a copy of the source, as a user would, into a virtual environment: the
# module composes from another folder with the dictionary installed in its package, the one
# that mojak-text reads from the same file.
# Usage: wheel.sh SOURCE_DIR MOJAK_TEXT PYTHON...
# The first PYTHON that has setuptools, wheel and venv builds it.
set -euo pipefail
source=$1
text=$2
shift 2
python=
for candidate in "$@"; do
  if "$candidate" -c 'import ensurepip, setuptools, venv, wheel' 2>/dev/null; then
    python=$candidate
    break
  fi
done
[[ -n $python ]] || { echo "no Python 3 here has setuptools, wheel and venv"; exit 77; }
command -v cmake >/dev/null || { echo "cmake is not installed"; exit 77; }
scratch=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$scratch"' EXIT

# The copy holds what the source holds, without a build: pip builds within it.
mkdir "$scratch/source"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [[ -e $file ]] && printf '%s\0' "$file"; done |
    tar --null -cf - -T - ) | tar -C "$scratch/source" -xf -
else
  cp -a "$source/." "$scratch/source"
fi

cd "$scratch"
if ! ("$python" -m venv --system-site-packages V &&
  cd source && ../V/bin/pip install --no-build-isolation --no-index .) >"$scratch/pip.log" 2>&1; then
  cat "$scratch/pip.log"
  exit 1
fi

mkdir elsewhere
cd elsewhere
got=$(PYTHONDONTWRITEBYTECODE=1 ../V/bin/python -c '
import mojak, os
print(os.path.dirname(mojak.__file__))
print(mojak.Dictionary().name)
print(mojak.compose(seed=5, sentences=2))')
package=$(head -n 1 <<<"$got")
[[ $package == "$scratch/V/"* ]] || { echo "mojak imported from $package"; exit 1; }
expected=$(printf '%s\n' "$package" "$package/dictionaries/mojak.mj1"
  "$text" -i "$package/dictionaries/mojak.mj1" -S 2 --seed 5)
if [[ $got != "$expected" ]]; then
  printf 'the installed module printed:\n%s\nexpected:\n%s\n' "$got" "$expected"
  exit 1
fi
# Every dictionary that the project ships is in the package, as the build makes it.
for dictionary in "$source"/data/*.txt; do
  name=$(basename "$dictionary" .txt).mj1
  [[ -f $package/dictionaries/$name ]] || { echo "the package has no dictionaries/$name"; exit 1; }
done
echo "pip install . gives a module that composes from its own dictionary"
