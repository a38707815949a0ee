#!/usr/bin/env bash
# Two builds of hea-params side by side in one run: the list path (µs per alloy, -j 1 and -j all)
# and the grid (alloys per second, -j 1 and -j all, --count with a condition, --top, and every
# composition written as a row), each
# case run ROUNDS times, the two builds alternating first and second, with their rows compared
# byte for byte. A row gives each build's median and spread (fastest to slowest run) and the
# ratio after/before of the medians with the fastest and slowest of the per-round ratios.
#
# Usage: bench/compare_builds.sh BEFORE_BUILD AFTER_BUILD [N]     N list alloys (default 1000000)
# ROUNDS (default 5) rounds; ONLY, a regular expression, keeps the cases whose name matches; scratch files in $BENCH_OUT (default bench/out/), removed at the end.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [[ $# -lt 2 ]]; then
  echo "usage: $0 BEFORE_BUILD AFTER_BUILD [N]" >&2
  exit 2
fi
BEFORE=$(realpath "$1")/hea-params
AFTER=$(realpath "$2")/hea-params
GEN=$(realpath "$2")/bench/gen_alloys
N=${3:-1000000}
ROUNDS=${ROUNDS:-5}
ALL=$(nproc)
SCRATCH=$(realpath -m "${BENCH_OUT:-$ROOT/bench/out}")
mkdir -p "$SCRATCH"
RUN=$(mktemp -d "$SCRATCH/compare.XXXXXX")
# shellcheck disable=SC2317  # called by the EXIT trap
cleanup() { rm -rf "$RUN"; rmdir "$SCRATCH" 2>/dev/null || true; }
trap cleanup EXIT
cd "$RUN"

"$GEN" -n "$N" -k 5 -s 42 -o list.txt
FIFTEEN=(Al Co Cr Cu Fe Hf Mn Mo Nb Ni Ta Ti V W Zr)
GRID=(--step 0.04 --pick 5 "${FIFTEEN[@]}")
# VEC lies on multiples of 0.04 here: a bound between two of them is clear of any rounding rule.
WHERE='OMEGA>=1.1 and DELTA<=3.3 and VEC>=8.58'
COMPOSITIONS=$("$AFTER" grid --count "${GRID[@]}" | tail -n 1 | cut -f 1)
# Every composition written as a row: the rows' path, the sink and the formats.
ROWS=(--step 0.02 Al Co Cr Fe Ni)
ROW_COUNT=$("$AFTER" grid --count "${ROWS[@]}" | tail -n 1 | cut -f 1)

# Each case: a name, the unit of its figure and the arguments after the program's name (@WHERE@
# stands for the condition, one argument).
CASES=(
  "list -j 1|us|-j 1 -o out.tsv list.txt"
  "list -j $ALL|us|-j $ALL -o out.tsv list.txt"
  "grid --count -j 1|rate|grid -j 1 --count --where @WHERE@ ${GRID[*]}"
  "grid --count -j $ALL|rate|grid -j $ALL --count --where @WHERE@ ${GRID[*]}"
  "grid --top -j 1|rate|grid -j 1 --top 100 --by OMEGA --where @WHERE@ ${GRID[*]}"
  "grid --top -j $ALL|rate|grid -j $ALL --top 100 --by OMEGA --where @WHERE@ ${GRID[*]}"
  "grid rows -j 1|rows|grid -j 1 ${ROWS[*]}"
  "grid rows -j $ALL|rows|grid -j $ALL ${ROWS[*]}"
)

# seconds BINARY TAG ARGS...: the run's elapsed seconds; its table kept as table.TAG.
seconds() {
  local program=$1 tag=$2 start end word args=()
  shift 2
  for word in "$@"; do [[ $word == @WHERE@ ]] && args+=("$WHERE") || args+=("$word"); done
  start=$(date +%s.%N)
  if [[ $1 == grid ]]; then "$program" "${args[@]}" >"table.$tag"
  else "$program" "${args[@]}" && mv out.tsv "table.$tag"; fi
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'
}

printf 'builds: before %s, after %s; %s alloys, grid of %s compositions; %s rounds; nproc %s\n' \
  "$1" "$2" "$N" "$COMPOSITIONS" "$ROUNDS" "$ALL"
printf '%-22s %-28s %-28s %s\n' case "before: median (fastest-slowest)" \
  "after: median (fastest-slowest)" "after/before time: median ratio (range)"
for case in "${CASES[@]}"; do
  IFS='|' read -r name unit args <<<"$case"
  [[ $name =~ ${ONLY:-.} ]] || continue
  read -r -a words <<<"$args"
  : >before.txt
  : >after.txt
  for ((r = 0; r < ROUNDS; ++r)); do
    if ((r % 2 == 0)); then
      seconds "$BEFORE" b "${words[@]}" >>before.txt
      seconds "$AFTER" a "${words[@]}" >>after.txt
    else
      seconds "$AFTER" a "${words[@]}" >>after.txt
      seconds "$BEFORE" b "${words[@]}" >>before.txt
    fi
    # The rows byte for byte (a header may differ: the column names are chosen apart).
    cmp -s <(tail -n +2 table.b) <(tail -n +2 table.a) ||
      { echo "$name: the two builds' rows differ" >&2; exit 1; }
  done
  compositions=$COMPOSITIONS
  [[ $unit == rows ]] && compositions=$ROW_COUNT
  paste before.txt after.txt | awk -v name="$name" -v unit="$unit" -v n="$N" \
    -v c="$compositions" '
    function median(v, k,   t, i, j) {
      for (i = 1; i <= k; ++i) t[i] = v[i]
      for (i = 1; i <= k; ++i) for (j = i + 1; j <= k; ++j) if (t[j] < t[i]) { x = t[i]; t[i] = t[j]; t[j] = x }
      return k % 2 ? t[(k + 1) / 2] : (t[k / 2] + t[k / 2 + 1]) / 2
    }
    function figure(s) { return unit == "us" ? sprintf("%.3f us/alloy", s * 1e6 / n) : sprintf("%.1f M/s", c / s / 1e6) }
    { b[NR] = $1; a[NR] = $2; r[NR] = $2 / $1
      if (NR == 1 || $1 < bmin) bmin = $1; if (NR == 1 || $1 > bmax) bmax = $1
      if (NR == 1 || $2 < amin) amin = $2; if (NR == 1 || $2 > amax) amax = $2
      if (NR == 1 || r[NR] < rmin) rmin = r[NR]; if (NR == 1 || r[NR] > rmax) rmax = r[NR] }
    END {
      bm = median(b, NR); am = median(a, NR)
      printf "%-22s %-28s %-28s %.3f (%.3f-%.3f)\n", name,
        sprintf("%s (%s-%s)", figure(bm), figure(unit == "us" ? bmin : bmax), figure(unit == "us" ? bmax : bmin)),
        sprintf("%s (%s-%s)", figure(am), figure(unit == "us" ? amin : amax), figure(unit == "us" ? amax : amin)),
        am / bm, rmin, rmax }'
done
