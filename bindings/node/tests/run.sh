#!/usr/bin/env bash
# Builds the npm package with bindings/node/build, installs it into a scratch project as a user
# would (npm install ./mojak-VERSION.tgz, no registry), and runs there, against the built
# mojak-text, one of: the package's tests under Node (node --test) and the example of doc/npm.md
# (example.mjs); its test in headless Chromium; programs that use its TypeScript declarations;
# npm publish --dry-run of the package, which must pass without a warning.
# Usage: run.sh node|browser|types|publish SOURCE_DIR MOJAK_TEXT DICTIONARIES_DIR RUBY_TEXT
#          [MOJAK_READINGS]
# DICTIONARIES_DIR holds the dictionaries that the CMake build made (mojak.mj1, ...); RUBY_TEXT
# composes with ruby natively (ruby_text.cc); MOJAK_READINGS works out the readings that the
# package packs (without it, the package's build builds its own).
set -euo pipefail
mode=$1
source=$(realpath "$2")
MOJAK_TEXT=$(realpath "$3")
MOJAK_DICTIONARIES=$(realpath "$4")
MOJAK_SOURCE=$source
MOJAK_RUBY_TEXT=$(realpath "$5")
export MOJAK_TEXT MOJAK_DICTIONARIES MOJAK_SOURCE MOJAK_RUBY_TEXT
if [[ -n ${6:-} ]]; then
  MOJAK_READINGS=$(realpath "$6")
  export MOJAK_READINGS
fi
for tool in em++ node npm; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
if [[ $mode == browser ]]; then
  CHROMIUM=${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
  [[ -n $CHROMIUM ]] || { echo "chromium is not installed"; exit 77; }
  export CHROMIUM
fi
if [[ $mode == types ]]; then
  command -v tsc >/dev/null || { echo "tsc is not installed (package node-typescript)"; exit 77; }
fi
here=$source/bindings/node/tests
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$source/bindings/node/build" "$scratch/out" >"$scratch/build.log" 2>&1 ||
  { cat "$scratch/build.log"; exit 1; }
# The readings the package packs, made again as its build made them, for the tests to compose
# with natively: MOJAK_READINGS_DIR/NAME.readings for each shipped dictionary that has them.
MOJAK_READINGS_DIR=$scratch/readings
export MOJAK_READINGS_DIR
shipped=()
for data in "$source"/data/*.txt; do shipped+=("$MOJAK_DICTIONARIES/$(basename "$data" .txt).mj1"); done
"$source/web/build-readings" "$MOJAK_READINGS_DIR" "${shipped[@]}" 2>/dev/null
package=$(echo "$scratch"/out/mojak-*.tgz)
cp "$package" "$scratch/"
if [[ $mode == publish ]]; then
  # Offline, to a registry that is never reached, with a token of its own: npm then checks the
  # package as it would publish it, and warns of no missing login.
  tar -xzf "$package" -C "$scratch"
  printf '//127.0.0.1:9/:_authToken=dry-run\n' >"$scratch/npmrc"
  (cd "$scratch/package" && npm publish --dry-run --offline --registry http://127.0.0.1:9/ \
    --userconfig "$scratch/npmrc" --cache "$scratch/npm-cache") >"$scratch/publish.log" 2>&1 ||
    { cat "$scratch/publish.log"; exit 1; }
  if grep -i 'npm warn' "$scratch/publish.log"; then exit 1; fi
  grep '^+ mojak@' "$scratch/publish.log"
  exit
fi
project=$scratch/project
mkdir "$project"
cd "$project"
echo '{ "name": "scratch", "private": true }' >package.json
# A cache of its own, so that nothing of the user's is read or written, and none is fetched.
npm install --offline --no-audit --no-fund --cache "$scratch/npm-cache" \
  "../$(basename "$package")" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; exit 1; }

cp "$here"/*.mjs "$here/commonjs.test.cjs" "$here/browser.html" .
if [[ $mode == browser ]]; then
  node --test browser.test.mjs
  exit
fi
if [[ $mode == types ]]; then
  cp "$here/consumer.mts" "$here/consumer.cts" .
  tsc --noEmit --strict --target es2022 --module node16 --moduleResolution node16 \
    consumer.mts consumer.cts
  echo "the declarations take what the package takes"
  exit
fi
node --test mojak.test.mjs commonjs.test.cjs

# The example of doc/npm.md, on a dictionary of the user's (a copy of the shipped one).
cp "$MOJAK_DICTIONARIES/mojak.mj1" words.mj1
got=$(node example.mjs)
sentences=$(node -e 'const { Dictionary } = require("mojak");
  console.log(new Dictionary(require("fs").readFileSync("words.mj1")).sentencesPerParagraph + 1)')
expected=$("$MOJAK_TEXT" -i "$MOJAK_DICTIONARIES/mojak.mj1" --seed 42 -c 200
  "$MOJAK_TEXT" -i words --seed 7 -S "$sentences" | sed '/^$/d')
if [[ "$got" != "$expected" ]]; then
  printf 'example.mjs printed:\n%s\nexpected:\n%s\n' "$got" "$expected"
  exit 1
fi
example=$(sed -n '/^import { compose/,$p' "$here/example.mjs")
[[ "$(cat "$source/doc/npm.md")" == *"$example"* ]] ||
  { echo "doc/npm.md does not show bindings/node/tests/example.mjs"; exit 1; }
echo "the installed package prints what mojak-text prints"
