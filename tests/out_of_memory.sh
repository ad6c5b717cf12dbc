#!/usr/bin/env bash
# Memory that runs out before or while the dictionary is loaded ends the run with the program's
# own message and exit status 1, never with an uncaught exception (status 134). The address
# space is limited step by step from where the program cannot even be loaded to where it runs.
# Usage: out_of_memory.sh MOJAK DICTIONARY
set -uo pipefail
export LC_ALL=C  # lengths in bytes
mojak=$1
dictionary=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
message=$(printf 'Error:\x83\x81\x83\x82\x83\x8a\x82\xaa\x91\xab\x82\xe7\x82\xc8\x82\xa2\x82\xa9, \x83\x66\x81\x5b\x83\x5e\x82\xaa\x91\xe5\x82\xab\x82\xb7\x82\xac\x82\xe9\x82\xe6\x82\xa4\x82\xc5\x82\xb7\a')  # メモリが足らないか, データが大きすぎるようです
failed=0
reported=0
for kib in $(seq 3000 50 16000); do
  (ulimit -v "$kib" && exec "$mojak" -v -s 1 -i"$dictionary" </dev/null >"$scratch/out" 2>"$scratch/err")
  status=$?
  case $status in
    0 | 127) ;;  # enough memory; or too little to load the program at all
    1)
      if [[ "$(tail -c $((${#message} + 1)) "$scratch/out")" == "$message" ]]; then
        reported=$((reported + 1))
      else
        echo "$kib KiB: status 1 without the memory message"
        failed=1
      fi
      ;;
    *)
      echo "$kib KiB: status $status: $(head -c 200 "$scratch/err")"
      failed=1
      ;;
  esac
done
if [[ $reported -eq 0 && $failed -eq 0 ]]; then
  echo "no limit made the memory run out: the scan missed the range where it matters"
  exit 1
fi
exit $failed
