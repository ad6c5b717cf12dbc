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

# What the copy holds before pip, staged, so that git status shows whatever pip leaves in it.
tracked=false
if command -v git >/dev/null; then
  git -C "$scratch/source" init -q && git -C "$scratch/source" add -A && tracked=true
fi

cd "$scratch"
if ! ("$python" -m venv --system-site-packages V &&
  cd source && ../V/bin/pip install --no-build-isolation --no-index .) >"$scratch/pip.log" 2>&1; then
  cat "$scratch/pip.log"
  exit 1
fi
# pip builds in a folder of its own: a CMake build in build/ is never used nor written to, and
# all that pip leaves in the source is what .gitignore covers.
[[ ! -e source/build ]] || { echo "pip install . made build/ in the source"; exit 1; }
if $tracked; then
  left=$(git -C source status --porcelain --untracked-files=all | grep -v '^A  ' || true)
  [[ -z $left ]] || { printf 'pip install . left in the source:\n%s\n' "$left"; exit 1; }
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
# check() reads the word list that the package carries beside its dictionaries, as mojak-text
# --check reads ours: a phrase that is the list's first word is reported alike.
[[ -f $package/dictionaries/avoid.words ]] || { echo "the package has no avoid.words"; exit 1; }
word=$(grep -v '^#' "$source/data/avoid.words" | grep -m 1 '[^[:space:]]' | cut -f 1 |
  sed 's/^[[:space:]]*//; s/[[:space:]]*$//')
got=$(PYTHONDONTWRITEBYTECODE=1 ../V/bin/python - "$word" <<'CHECK'
import mojak, sys
lines = ["猫", "は", "ゆっくりと", "窓を閉める", "を探している", "けれど、", sys.argv[1]]
with open("listed.mj1", "wb") as f:
    f.write("".join(line + "\n@\n" for line in lines).encode("cp932"))
for finding in mojak.check("listed.mj1").problems:
    print("%s:%d: %s" % finding)
CHECK
)
expected=$("$text" --check listed.mj1 || true)
if [[ $got != "$expected" || $got != *"listed.mj1:13: $word is on the list"* ]]; then
  printf 'the installed module checked:\n%s\nmojak-text --check:\n%s\n' "$got" "$expected"
  exit 1
fi
echo "pip install . gives a module that composes from its own dictionary and checks with its list"
