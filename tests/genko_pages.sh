#!/usr/bin/env bash
# mojak-text's pages in headless Chromium: the page of sheets, printed to PDF, gives one page a
# sheet on landscape A4 (and on B4 with --paper=b4), and the vertical page is set vertical-rl
# with its two-digit numbers upright. Exits 77 when Chromium, node or pdfinfo is missing.
# Usage: genko_pages.sh SOURCE_DIR MOJAK_TEXT DICTIONARY
set -euo pipefail
source_dir=$1 mojak_text=$2 dictionary=$3
chromium=${CHROMIUM:-chromium}
for tool in "$chromium" node iconv pdfinfo; do
  command -v "$tool" >/dev/null || { echo "genko_pages: no $tool"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
sandbox=()
[[ $(id -u) -eq 0 ]] && sandbox=(--no-sandbox)
failed=0

# SHEETS PAPER SIZE: the page of SHEETS sheets on PAPER prints on SHEETS pages of SIZE (in
# points, as pdfinfo gives it, to a point).
printed() {
  local sheets=$1 paper=$2 size=$3
  "$mojak_text" -i "$dictionary" --seed 9 --sheets "$sheets" -f html --genko --paper="$paper" \
    >"$scratch/$paper.html"
  timeout 120 "$chromium" --headless "${sandbox[@]}" --disable-gpu --no-pdf-header-footer \
    --user-data-dir="$scratch/profile" --print-to-pdf="$scratch/$paper.pdf" \
    "file://$scratch/$paper.html" >/dev/null 2>&1
  local pages got
  pages=$(pdfinfo "$scratch/$paper.pdf" | sed -n 's/^Pages: *//p')
  got=$(pdfinfo "$scratch/$paper.pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p' |
    awk '{ printf "%d x %d", $1 + 0.5, $2 + 0.5 }')
  if [[ $pages != "$sheets" || $got != "$size" ]]; then
    echo "$paper: $sheets sheets printed on $pages pages of $got, not $sheets of $size"
    failed=1
  fi
}
printed 3 a4 "842 x 595"  # 297 x 210 mm
printed 2 b4 "1032 x 729"  # 364 x 257 mm

# The vertical page, of a dictionary whose every sentence is 2026年の12月が扉を叩く。: the
# two-digit 12 stands upright, the four-digit 2026 does not.
printf '%s\r\n' /MN1 /MX1 /SN2 /SH100 /JT100 /BM0 /RC0 '2026年の12月' @ 'が' @ 'そっと' @ \
  '扉を叩く' @ 'を待つ' @ 'ので、' @ 'らしい' @ | iconv -f UTF-8 -t CP932 >"$scratch/numbers.mj1"
"$mojak_text" -i "$scratch/numbers.mj1" -p 1 -f html --vertical >"$scratch/vertical.html"
node "$source_dir/tests/genko_pages.js" "$chromium" "$scratch/vertical.html" || failed=1
exit $failed
