#!/usr/bin/env bash
# The layers of the source: no header of the library (the public include/hea, the private
# src/core) includes a header of the program's I/O (src/io) or of the program (src/app), so that
# the library's computation builds and runs without either; and no public header includes a
# private one (src/core is not installed).
# Usage: library_layers.sh SOURCE_DIR
set -euo pipefail
source=$1
app_headers=$(cd "$source/src/app" && ls *.h)
found=$(cd "$source" && grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"io/' include/hea/*.h include/hea/detail/*.h src/core/*.h || true)
found+=$(cd "$source" && grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"core/' include/hea/*.h include/hea/detail/*.h || true)
for header in $app_headers; do
  found+=$(cd "$source" && grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$header\"" include/hea/*.h include/hea/detail/*.h src/core/*.h || true)
done
if [ -n "$found" ]; then
  echo "library headers that include the program's I/O or the program:"
  echo "$found"
  exit 1
fi
echo "no library header includes src/io or src/app, no public header a private one"
