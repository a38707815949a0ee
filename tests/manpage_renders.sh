#!/usr/bin/env bash
# The manual page renders without a warning or an error of groff: its roff is well formed.
# Usage: manpage_renders.sh GROFF PAGE
set -euo pipefail
if ! warnings=$("$1" -man -k -ww -z -Tutf8 "$2" 2>&1) || [ -n "$warnings" ]; then
  echo "groff on $2:"
  echo "$warnings"
  exit 1
fi
echo "$(basename "$2") renders without warnings"
