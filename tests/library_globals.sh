#!/usr/bin/env bash
# The library keeps no writable state: no symbol of its objects lies in a writable data section
# (.data, .bss; .data.rel.ro is read-only once relocated), beyond the exception-handling
# references (DW.ref.*: the personality routine, caught exception types) that the compiler adds.
# Usage: library_globals.sh LIBRARY.a
set -euo pipefail
writable=$(objdump -t "$1" |
  awk '/^[0-9a-f]+ / { for (i = 1; i <= NF; ++i) if ($i ~ /^\.(data|bss|tdata|tbss)/) print $i, $NF }' |
  awk '$1 != $2' | grep -v '^\.data\.rel\.ro' | grep -v ' DW\.ref\.' || true)
if [ -n "$writable" ]; then
  echo "writable globals in $1:"
  echo "$writable" | c++filt
  exit 1
fi
echo "no writable globals in $(basename "$1")"
