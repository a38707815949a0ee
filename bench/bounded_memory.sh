#!/usr/bin/env bash
# Peak memory on the inputs that once grew it without bound: a 300 MB line (a sparse file, and the
# same through a pipe), /dev/zero as the list (endless: ended by timeout after a few seconds, and
# bounded by head -c), /dev/zero as either data file; in batch mode and in the interactive run.
# Peak RSS is /usr/bin/time's %M. The line limit keeps each list line to 1 MiB and the data file
# limits keep a data file to 4 MiB (elements) or 16 MiB (matrix), so every run must stay within
# LIMIT_MB (default 64) of peak RSS, and none may end by an uncaught exception; also under the
# 2 GB address space limit (ulimit -v 2000000) that once ended the 300 MB line with bad_alloc.
#
# Usage: bench/bounded_memory.sh [build-dir]     (default build); exit status 1 when a run fails
set -uo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$(realpath -m "${1:-$ROOT/build}")
HEA=$BUILD/hea-params
LIMIT_MB=${LIMIT_MB:-64}
BIG=300000000
[[ -x $HEA ]] || { echo "bounded_memory: $HEA not built" >&2; exit 2; }
RUN=$(mktemp -d)
trap 'rm -rf "$RUN"' EXIT
cd "$RUN"
mkdir interactive
cp "$ROOT/data/dane_metali.txt" "$ROOT/data/enthalpy_table.txt" interactive/
truncate -s "$BIG" long.txt            # one 300 MB line of NUL bytes, no disk used
echo "AlCoCrFeNi AC BCC Ref1" >short.txt

failed=0
# measure NAME EXPECTED_STATUSES CMD: runs CMD (a shell line) under /usr/bin/time in its folder.
measure() {
  local name=$1 expected=$2 command=$3 status rss
  /usr/bin/time -f '%M' -o "$RUN/rss.txt" bash -c "$command" >/dev/null 2>"$RUN/err.txt"
  status=$?
  rss=$(tail -1 "$RUN/rss.txt")
  local verdict=ok
  if ! [[ " $expected " == *" $status "* ]] || ((rss > LIMIT_MB * 1024)) ||
    grep -q -e 'terminate called' -e 'bad_alloc' "$RUN/err.txt"; then
    verdict=FAILED
    failed=1
  fi
  printf '%-58s %8.1f MB  exit %3d  %s\n' "$name" "$(echo "$rss / 1024" | bc -l)" "$status" "$verdict"
}

echo "peak RSS, limit $LIMIT_MB MB"
measure "batch: one short line (the floor)" 0 "'$HEA' -o out.tsv short.txt"
measure "batch: a 300 MB line, sparse file" 0 "'$HEA' -o out.tsv long.txt"
measure "batch: a 300 MB line through a pipe" 0 "head -c $BIG /dev/zero | tr '\\\\0' x | exec '$HEA' -o out.tsv -"
measure "batch: head -c 300 MB of /dev/zero as the list" 0 "head -c $BIG /dev/zero | exec '$HEA' -o out.tsv -"
measure "batch: /dev/zero as the list, 3 s" 124 "exec timeout 3 '$HEA' -o out.tsv /dev/zero"
measure "batch: a 300 MB line under ulimit -v 2000000" 0 "ulimit -v 2000000; exec '$HEA' -o out.tsv long.txt"
measure "batch: -e /dev/zero" 0 "exec '$HEA' -e /dev/zero -o out.tsv short.txt"
measure "batch: -m /dev/zero" 0 "exec '$HEA' -m /dev/zero -o out.tsv short.txt"
cd interactive
ln -sf ../short.txt lista_do_przeliczenia.txt
measure "interactive: one short line (the floor)" 0 "exec '$HEA' </dev/null"
ln -sf ../long.txt lista_do_przeliczenia.txt
measure "interactive: a 300 MB line, sparse file" 0 "exec '$HEA' </dev/null"
measure "interactive: a 300 MB line under ulimit -v 2000000" 0 "ulimit -v 2000000; exec '$HEA' </dev/null"
rm lista_do_przeliczenia.txt && mkfifo lista_do_przeliczenia.txt
measure "interactive: head -c 300 MB of /dev/zero as the list" 0 \
  "head -c $BIG /dev/zero >lista_do_przeliczenia.txt & exec '$HEA' </dev/null"
ln -sf /dev/zero lista_do_przeliczenia.txt
measure "interactive: /dev/zero as the list, 3 s" 124 "exec timeout 3 '$HEA' </dev/null"
ln -sf ../short.txt lista_do_przeliczenia.txt
mv dane_metali.txt elements.txt && ln -s /dev/zero dane_metali.txt
measure "interactive: /dev/zero as dane_metali.txt" 0 "exec '$HEA' </dev/null"
rm dane_metali.txt && mv elements.txt dane_metali.txt
mv enthalpy_table.txt matrix.txt && ln -s /dev/zero enthalpy_table.txt
measure "interactive: /dev/zero as enthalpy_table.txt" 0 "exec '$HEA' </dev/null"
exit $failed
