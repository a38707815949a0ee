#!/usr/bin/env bash
# End-to-end benchmark: batch mode (1 and all threads), interactive run and I/O floor on N alloys.
#
# Usage: bench/run_bench.sh [N] [build-dir]     N alloys (default 2000000), build-dir default build
# Scratch files go to $BENCH_OUT (default bench/out/) and are removed at the end unless
# BENCH_KEEP=1. Each timed row is the fastest of BENCH_REPEAT runs (default 3), its peak RSS the
# largest. With N >= 10000000 the batch mode's peak RSS is also checked to stay flat (streaming).
# Exit status 1 when the -j 1 and -j all outputs differ or the streaming check fails.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
N=${1:-2000000}
BUILD=$(realpath -m "${2:-$ROOT/build}")
THREADS=$(nproc)
STREAM_N=10000000
if ! [[ $N =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [N] [build-dir]" >&2
  exit 2
fi

build_targets() {
  local log=$BUILD/run_bench_build.log
  [[ -f $BUILD/CMakeCache.txt ]] || cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
  if ! cmake --build "$BUILD" -j "$THREADS" --target hea-params gen_alloys io_floor >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "run_bench: the build of hea-params, gen_alloys and io_floor failed; log in $log" >&2
    grep -q -E "No rule to make target '(gen_alloys|io_floor)'" "$log" &&
      echo "run_bench: bench/ was skipped at configure time: Google Benchmark" \
        "(libbenchmark-dev) not found" >&2
    exit 1
  fi
}

build_targets
HEA=$BUILD/hea-params
GEN=$BUILD/bench/gen_alloys
FLOOR=$BUILD/bench/io_floor
DATA=$ROOT/data
SCRATCH=$(realpath -m "${BENCH_OUT:-$ROOT/bench/out}")
mkdir -p "$SCRATCH"
RUN=$(mktemp -d "$SCRATCH/run.XXXXXX")
# shellcheck disable=SC2317  # called by the EXIT trap
cleanup() { [[ ${BENCH_KEEP:-0} == 1 ]] || rm -rf "$RUN"; rmdir "$SCRATCH" 2>/dev/null || true; }
trap cleanup EXIT
cd "$RUN"

# timed CMD...: runs CMD under /usr/bin/time; sets SECS (elapsed s) and RSS_KB (peak RSS, KB).
timed() {
  local status=0
  /usr/bin/time -f '%e %M' -o "$RUN/time.txt" "$@" || status=$?
  read -r SECS RSS_KB < <(tail -n 1 "$RUN/time.txt")
  return "$status"
}

# best CMD...: CMD run BENCH_REPEAT times (default 3) after a sync, so that the dirty pages of
# the run before do not slow it; SECS the fastest run, RSS_KB the largest peak.
best() {
  local i status=0 secs="" kb=0
  for ((i = 0; i < ${BENCH_REPEAT:-3}; ++i)); do
    sync
    timed "$@" || status=$?
    if [[ -z $secs ]] || awk -v a="$SECS" -v b="$secs" 'BEGIN { exit !(a < b) }'; then
      secs=$SECS
    fi
    if ((RSS_KB > kb)); then kb=$RSS_KB; fi
  done
  SECS=$secs
  RSS_KB=$kb
  return "$status"
}

ROWS=()
# row MODE THREADS ALLOYS: one line of the table from SECS and RSS_KB.
row() {
  ROWS+=("$(awk -v m="$1" -v t="$2" -v n="$3" -v s="$SECS" -v k="$RSS_KB" 'BEGIN {
    d = s > 0 ? s : 0.01
    printf "%-12s %7s %9.2f %12.0f %12.1f %14.1f", m, t, s, n / d, k / 1024, k * 1024 / n }')")
}

# The batch command, to be followed by -j J -o OUT LIST.
BATCH=("$HEA" -e "$DATA/dane_metali.txt" -m "$DATA/enthalpy_table.txt")

# Whether the binary has the batch mode: a one-line list must come out as a file.
has_batch() {
  mkdir -p probe
  printf 'CoCrFeMnNi AC FCC probe' >probe/list.txt
  (cd probe && timeout 30 "${BATCH[@]}" -j 1 -o out.tsv list.txt </dev/null >/dev/null 2>&1) &&
    [[ -s probe/out.tsv ]]
}

size_of() { stat -c %s "$1"; }

# stream_check J BIG_KB: the batch run with J threads on the first N/100 lines; the peak RSS at N
# must stay within twice that plus 64 MB (a run that keeps the list or the rows in memory needs
# hundreds of MB more at ten million alloys).
stream_check() {
  local small=$((N / 100))
  head -n "$small" list.txt >small.txt
  best "${BATCH[@]}" -j "$1" -o small.tsv small.txt </dev/null >/dev/null 2>small.err || true
  rm -f small.tsv small.txt
  local verdict=ok
  (($2 <= 2 * RSS_KB + 65536)) || verdict=GROWS
  [[ $verdict == ok ]] || FAIL=1
  awk -v j="$1" -v b="$2" -v s="$RSS_KB" -v n="$N" -v m="$small" -v v="$verdict" 'BEGIN {
    printf "streaming -j %-3s peak RSS %.1f MB at %d alloys, %.1f MB at %d: %s\n",
      j, b / 1024, n, s / 1024, m, v }'
}

# run_batch J OUT: row a or b.
run_batch() {
  if ! best "${BATCH[@]}" -j "$1" -o "$2" list.txt </dev/null >/dev/null 2>"$2.err"; then
    echo "batch -j $1 failed:" >&2
    head -n 5 "$2.err" >&2
    FAIL=1
  fi
  row batch "$1" "$N"
  BATCH_SECS[$1]=$SECS
  BATCH_RSS[$1]=$RSS_KB
}

run_interactive() {
  mkdir interactive
  cp "$DATA/dane_metali.txt" "$DATA/enthalpy_table.txt" interactive/
  ln list.txt interactive/lista_do_przeliczenia.txt 2>/dev/null ||
    cp list.txt interactive/lista_do_przeliczenia.txt
  cd interactive
  best "$HEA" </dev/null >/dev/null 2>../interactive.err || {
    echo "interactive run failed:" >&2
    head -n 5 ../interactive.err >&2
    FAIL=1
  }
  cd "$RUN"
  row interactive 1 "$N"
}

FAIL=0
declare -A BATCH_SECS BATCH_RSS
echo "hea-params end to end: $N five-component alloys, nproc $THREADS," \
  "$(lscpu | sed -n 's/^Model name: *//p')"
timed "$GEN" -n "$N" -k 5 -s 42 -o list.txt
echo "list: $(size_of list.txt) bytes, written by gen_alloys in $SECS s"

if has_batch; then
  run_batch 1 batch1.tsv
  run_batch "$THREADS" batchall.tsv
  if cmp -s batch1.tsv batchall.tsv; then SAME="identical"; else SAME="DIFFER"; FAIL=1; fi
  echo "outputs of -j 1 and -j $THREADS: $SAME ($(size_of batch1.tsv) bytes)"
  rm -f batchall.tsv
else
  echo "batch mode: $HEA does not accept options yet; rows batch -j 1 and -j $THREADS skipped"
fi

run_interactive
if [[ -f batch1.tsv && -f interactive/wyniki.txt ]]; then
  cmp -s batch1.tsv interactive/wyniki.txt && SAME="same bytes" || SAME="different bytes"
  echo "batch output against the interactive wyniki.txt: $SAME (information only)"
fi
OUT_FILE=batch1.tsv
[[ -f $OUT_FILE ]] || OUT_FILE=interactive/wyniki.txt
OUT_BYTES=$(size_of "$OUT_FILE" 2>/dev/null || echo 0)
rm -rf interactive batch1.tsv

best "$FLOOR" list.txt floor.out "$OUT_BYTES" 2>floor.err
rm -f floor.out
row "io floor" 1 "$N"
FLOOR_SECS=$SECS
echo "io floor: reads the list, splits its lines, writes $OUT_BYTES bytes (size of $OUT_FILE)"

echo
printf '%-12s %7s %9s %12s %12s %14s\n' mode threads seconds alloys/s "peak RSS MB" "RSS B/alloy"
printf '%s\n' "${ROWS[@]}"
if [[ -n ${BATCH_SECS[$THREADS]:-} ]]; then
  awk -v b="${BATCH_SECS[$THREADS]}" -v f="$FLOOR_SECS" -v j="$THREADS" 'BEGIN {
    printf "batch -j %d time / io floor time: %.2f\n", j, (f > 0 ? b / f : 0) }'
fi

if ((N >= STREAM_N)); then
  echo
  if [[ -n ${BATCH_RSS[1]:-} ]]; then
    stream_check 1 "${BATCH_RSS[1]}"
    stream_check "$THREADS" "${BATCH_RSS[$THREADS]}"
  else
    echo "streaming check skipped: no batch mode (the interactive run keeps every row until" \
      "the key press: see its RSS B/alloy)"
  fi
fi
exit "$FAIL"
