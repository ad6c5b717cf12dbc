#!/usr/bin/env bash
# Each folder of src/ includes only from itself and the folders below it: the core (and the
# public header) knows no platform and no program; the platform layer knows the core; the
# programs know what they stand on. mojak-text is a user of the public header alone.
# Usage: layering.sh SOURCE_DIR
set -euo pipefail
cd "$1/src"
status=0
check() {
  local folder=$1 allowed=$2
  [[ -d $folder ]] || return 0
  local bad
  bad=$(grep -HnE '^#include "' "$folder"/* | grep -vE "#include \"($allowed)/" || true)
  if [[ -n $bad ]]; then
    printf '%s includes from a folder above it:\n%s\n' "$folder" "$bad"
    status=1
  fi
}
check core 'core|mojak'
check platform 'platform|core'
check console 'console|platform|core|mojak'
check mojak_text 'mojak_text|mojak'
check analysis 'analysis|core|mojak'
# Each program and the platform layer keep their code in a namespace of their own, so that
# mojak, the library's namespace, holds nothing of theirs.
check_namespace() {
  local folder=$1 own=$2
  [[ -d $folder ]] || return 0
  local bad
  bad=$(grep -HnE '^\s*(inline\s+)?namespace\s+mojak(::[A-Za-z_:]*)?\s*\{' "$folder"/* |
    grep -vE "namespace\s+$own(::[A-Za-z_:]*)?\s*\{" || true)
  if [[ -n $bad ]]; then
    printf '%s opens a namespace other than %s:\n%s\n' "$folder" "$own" "$bad"
    status=1
  fi
}
check_namespace console 'mojak::console'
check_namespace platform 'mojak::platform'
check_namespace mojak_text 'mojak::text'
# The core opens no namespace of the layers above it.
if grep -HnE '^\s*(inline\s+)?namespace\s+mojak::(console|platform|text)\b' core/*; then
  echo "core opens a namespace of a layer above it"
  status=1
fi
# The public header stands alone.
if grep -nE '^#include "' ../include/mojak/*.h; then
  echo "the public header includes a header of the project"
  status=1
fi
exit $status
