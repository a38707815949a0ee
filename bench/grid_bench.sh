#!/usr/bin/env bash
# End-to-end benchmark of the grid subcommand: single-thread screening rates (five elements at 5 %
# and 1 %, 5 of 15 at 5 %) with a condition that passes under 1 % of the alloys, against the list
# path on the same alloys; scaling with -j against the machine's ceiling (N shards at once, each
# on one thread); --count of 5 of 15 at 1 %; and peak memory on a small and a big grid.
#
# Usage: bench/grid_bench.sh [build-dir]      build-dir default build
# Each timed row is the fastest of BENCH_REPEAT runs (default 3), with the slowest beside it
# (the machine is shared: the spread says how much the figures can be trusted); peak RSS is the
# largest. Scratch files go to $BENCH_OUT (default bench/out/), removed at the end.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$(realpath -m "${1:-$ROOT/build}")
THREADS=$(nproc)
[[ -f $BUILD/CMakeCache.txt ]] || cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j "$THREADS" --target hea-params >/dev/null
HEA=$BUILD/hea-params
SCRATCH=$(realpath -m "${BENCH_OUT:-$ROOT/bench/out}")
mkdir -p "$SCRATCH"
RUN=$(mktemp -d "$SCRATCH/grid.XXXXXX")
# shellcheck disable=SC2317  # called by the EXIT trap
cleanup() { rm -rf "$RUN"; rmdir "$SCRATCH" 2>/dev/null || true; }
trap cleanup EXIT
cd "$RUN"

FIVE=(Al Co Cr Fe Ni)
FIFTEEN=(Al Co Cr Cu Fe Hf Mn Mo Nb Ni Ta Ti V W Zr)
# Passes 0 of the 3876 alloys of five at 5 %, 0.21 % of five at 1 %, 0.27 % of 5 of 15 at 5 %.
WHERE='OMEGA>=1.1 and DELTA<=3.3 and VEC>=8.6'

# best CMD...: CMD run BENCH_REPEAT times; SECS the fastest, SLOW the slowest, RSS_KB the
# largest peak.
best() {
  local i secs="" slow="" kb=0 s k
  for ((i = 0; i < ${BENCH_REPEAT:-3}; ++i)); do
    /usr/bin/time -f '%e %M' -o time.txt "$@" >/dev/null
    read -r s k < <(tail -n 1 time.txt)
    if [[ -z $secs ]] || awk -v a="$s" -v b="$secs" 'BEGIN { exit !(a < b) }'; then secs=$s; fi
    if [[ -z $slow ]] || awk -v a="$s" -v b="$slow" 'BEGIN { exit !(a > b) }'; then slow=$s; fi
    ((k > kb)) && kb=$k
  done
  SECS=$secs SLOW=$slow RSS_KB=$kb
}

# row NAME THREADS ALLOYS: one line of the table from SECS, SLOW and RSS_KB.
row() {
  awk -v m="$1" -v t="$2" -v n="$3" -v s="$SECS" -v w="$SLOW" -v k="$RSS_KB" 'BEGIN {
    d = s > 0 ? s : 0.005
    printf "%-34s %7s %13.0f %8.2f %8.2f %12.1f %9.1f\n", m, t, n, s, w, n / d / 1e6, k / 1024 }'
}

count_of() { "$HEA" grid --count "$@" | tail -n 1 | cut -f 1; }

echo "hea-params grid: nproc $THREADS, $(lscpu | sed -n 's/^Model name: *//p')"
printf '%-34s %7s %13s %8s %8s %12s %9s\n' run threads alloys "best s" "worst s" "M alloys/s" "RSS MB"

# Single thread, with the condition.
for layout in "0.05 five" "0.01 five" "0.05 fifteen"; do
  read -r step set <<<"$layout"
  if [[ $set == five ]]; then args=(--step "$step" "${FIVE[@]}"); label="5 elements at $step"
  else args=(--step "$step" --pick 5 "${FIFTEEN[@]}"); label="5 of 15 at $step"; fi
  n=$(count_of "${args[@]}")
  best "$HEA" grid -j 1 --where "$WHERE" "${args[@]}"
  row "grid, $label" 1 "$n"
done

# The list path on the alloys of five at 1 %: their formulas as a list, through the batch mode.
"$HEA" grid --step 0.01 --columns FORMULA "${FIVE[@]}" | tail -n +2 >five.txt
n=$(wc -l <five.txt)
best "$HEA" -j 1 -o /dev/null five.txt
row "list path, the same 5 at 0.01" 1 "$n"
rm -f five.txt

# Scaling on 5 of 15 at 2.5 %: one process with -j J, and the ceiling, J shards at once on one
# thread each (the whole grid split J ways), timed as a whole.
SCALE=(--step 0.025 --pick 5 "${FIFTEEN[@]}")
n=$(count_of "${SCALE[@]}")
for j in 1 $((THREADS / 2)) $((THREADS - 1)) "$THREADS"; do
  best "$HEA" grid -j "$j" --where "$WHERE" "${SCALE[@]}"
  row "grid -j $j, 5 of 15 at 0.025" "$j" "$n"
done
cat >shards.sh <<EOF
for i in \$(seq 1 $THREADS); do
  "$HEA" grid -j 1 --shard \$i/$THREADS --where '$WHERE' ${SCALE[*]} >/dev/null &
done
wait
EOF
best bash shards.sh
row "$THREADS shards at once, -j 1 each" "$THREADS" "$n"

# --count without conditions: combinatorics only.
n=$(count_of --step 0.01 --pick 5 "${FIFTEEN[@]}")
best "$HEA" grid --count --step 0.01 --pick 5 "${FIFTEEN[@]}"
row "--count, 5 of 15 at 0.01" 1 "$n"

# Memory: every row of a small and of a big grid written, and the condition on a bigger one.
J=$((THREADS - 1))
for step in 0.05 0.01; do
  best "$HEA" grid -j "$J" --step "$step" "${FIVE[@]}"
  row "memory: every row, 5 at $step" "$J" "$(count_of --step "$step" "${FIVE[@]}")"
done
n=$(count_of --step 0.02 --pick 5 "${FIFTEEN[@]}")
best "$HEA" grid -j "$J" --where "$WHERE" --step 0.02 --pick 5 "${FIFTEEN[@]}"
row "memory: condition, 5 of 15 at 0.02" "$J" "$n"
