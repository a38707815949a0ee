#!/usr/bin/env bash
# A table of the documentation made by a command of the repository is what the command prints today.
# Usage: doc_contains.sh DOC COMMAND [ARGUMENT...]
set -euo pipefail
doc=$1
shift
table=$("$@")
if ! grep -qF -- "$(printf '%s' "$table" | head -1)" "$doc" ||
   ! python3 -c 'import sys; sys.exit(0 if sys.argv[2] in open(sys.argv[1], encoding="utf-8").read() else 1)' \
     "$doc" "$table"; then
  echo "$doc should hold, as printed by $*:"
  echo "$table"
  exit 1
fi
echo "$(basename "$doc") holds the table of $(basename "$1")"
