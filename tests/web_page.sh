#!/usr/bin/env bash
# Runs the tests of the web page (web_page.js), or skips them when a tool they need is missing.
# Usage: web_page.sh SOURCE_DIR MOJAK_TEXT
set -euo pipefail
for tool in em++ node iconv "${CHROMIUM:-chromium}"; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
exec node "$1/tests/web_page.js" "$@"
