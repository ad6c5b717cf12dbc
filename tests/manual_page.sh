#!/usr/bin/env bash
# Renders the manual page and fails on any warning of the formatter (a bad macro, a line that
# cannot be broken, a character it cannot show). Exit 77 tells CTest to skip without groff.
set -euo pipefail
page=$1
command -v groff >/dev/null || { echo "groff is not installed"; exit 77; }
warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -k -ww -z "$page" 2>&1)
if [[ -n $warnings ]]; then
  echo "$warnings"
  exit 1
fi
