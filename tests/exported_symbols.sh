#!/usr/bin/env bash
# libmojak.so exports the library's interface and nothing else: each symbol it defines is a
# function of mojak_c.h or a name that mojak.h declares in namespace mojak (none of the inner
# parts: core, wrapping, detail, anonymous namespaces, the standard library's templates), and
# each function that the headers declare is exported.
# Usage: exported_symbols.sh LIBMOJAK_SO INCLUDE_DIR
set -euo pipefail
library=$1
headers=$2
command -v nm >/dev/null && command -v c++filt >/dev/null || { echo "nm is not installed"; exit 77; }
failed=0
fail() {
  echo "$*"
  failed=1
}

symbols=$(nm -D --defined-only "$library" | c++filt | cut -d' ' -f3-)
[[ -n $symbols ]] || fail "$library exports nothing"
c_functions=$(grep -oE '\bmojak_[a-z0-9_]+\(' "$headers/mojak_c.h" | tr -d '(' | sort -u)
while IFS= read -r symbol; do
  [[ -n $symbol ]] || continue
  if [[ $symbol =~ ^mojak_[a-z0-9_]+$ ]]; then
    grep -qxF "$symbol" <<<"$c_functions" || fail "exported, not in mojak_c.h: $symbol"
    continue
  fi
  name=$symbol
  for prefix in "typeinfo for " "typeinfo name for " "vtable for "; do
    name=${name#"$prefix"}
  done
  if [[ ! $name =~ ^mojak::([A-Za-z_][A-Za-z0-9_]*) ]]; then
    fail "exported, not the library's: $symbol"
  elif [[ $symbol == *"mojak::core::"* || $symbol == *"mojak::wrapping::"* ||
    $symbol == *"mojak::detail::"* || $symbol == *"(anonymous namespace)"* ]]; then
    fail "exported, an inner part: $symbol"
  elif ! grep -qwE "${BASH_REMATCH[1]}" "$headers/mojak.h"; then
    fail "exported, not declared in mojak.h: $symbol"
  fi
done <<<"$symbols"

# Each function that mojak_c.h declares is there; a declaration that the mark was left off
# would be hidden.
while IFS= read -r function; do
  grep -qxF "$function" <<<"$symbols" || fail "declared in mojak_c.h, not exported: $function"
done <<<"$c_functions"
# Every declaration of mojak.h at namespace level that the library defines carries the mark:
# classes, and functions that are neither inline nor constexpr.
while IFS= read -r line; do
  fail "declared without MOJAK_EXPORT in mojak.h: $line"
done < <(grep -E '^(class [A-Za-z]|[A-Za-z_][A-Za-z0-9_:<>, ]*[ &*][a-z_][a-z0-9_]*\()' \
  "$headers/mojak.h" | grep -vE '^(MOJAK_EXPORT|class MOJAK_EXPORT|constexpr|inline|template|static)' || true)
[[ $failed == 0 ]] && echo "$(wc -l <<<"$symbols") symbols, all of the interface"
exit $failed
