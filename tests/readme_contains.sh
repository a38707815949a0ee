#!/usr/bin/env bash
# A table of the README made by a command of the repository is what the command prints today.
# Usage: readme_contains.sh README COMMAND [ARGUMENT...]
set -euo pipefail
readme=$1
shift
table=$("$@")
if ! grep -qF -- "$(printf '%s' "$table" | head -1)" "$readme" ||
   ! python3 -c 'import sys; sys.exit(0 if sys.argv[2] in open(sys.argv[1], encoding="utf-8").read() else 1)' \
     "$readme" "$table"; then
  echo "README.md should hold, as printed by $*:"
  echo "$table"
  exit 1
fi
echo "README.md holds the table of $(basename "$1")"
