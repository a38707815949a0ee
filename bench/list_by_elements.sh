#!/usr/bin/env bash
# The list path's cost against the number of elements per alloy: batch mode, one thread, on
# generated lists of 2 to 10 components, side by side with a second build of the program (an
# earlier commit) run alternately in the same rounds.
#
# Usage: bench/list_by_elements.sh [N] [build-dir] [baseline-build-dir]
#   N alloys per list (default 1000000); each figure is the best of BENCH_REPEAT rounds (default
#   3), the worst beside it. Rows must be the same bytes in both builds (the header may differ).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
N=${1:-1000000}
BUILD=$(realpath -m "${2:-$ROOT/build}")
BASE=${3:+$(realpath -m "$3")}
REPEAT=${BENCH_REPEAT:-3}
DATA=$ROOT/data
RUN=$(mktemp -d)
trap 'rm -rf "$RUN"' EXIT

# seconds BINARY LIST OUT: the elapsed time of one batch run.
seconds() {
  /usr/bin/time -f '%e' -o "$RUN/time.txt" "$1" -e "$DATA/dane_metali.txt" \
    -m "$DATA/enthalpy_table.txt" -j 1 -o "$3" "$2" </dev/null >/dev/null 2>"$RUN/err.txt"
  tail -n 1 "$RUN/time.txt"
}

# stats TIMES...: "best worst" in microseconds per alloy.
stats() {
  printf '%s\n' "$@" | sort -g | awk -v n="$N" 'NR == 1 { b = $1 } { w = $1 }
    END { printf "%.3f %.3f\n", b * 1e6 / n, w * 1e6 / n }'
}

printf '%-10s %-20s %-20s %s\n' "elements" "us/alloy (worst)" "baseline (worst)" "ratio"
for k in 2 3 4 5 6 7 8 9 10; do
  "$BUILD/bench/gen_alloys" -n "$N" -s 42 -k "$k" -o "$RUN/list.txt"
  new=() old=()
  for ((r = 0; r < REPEAT; ++r)); do
    new+=("$(seconds "$BUILD/hea-params" "$RUN/list.txt" "$RUN/new.tsv")")
    [[ -z $BASE ]] || old+=("$(seconds "$BASE/hea-params" "$RUN/list.txt" "$RUN/old.tsv")")
  done
  read -r nb nw < <(stats "${new[@]}")
  if [[ -n $BASE ]]; then
    cmp -s <(tail -n +2 "$RUN/new.tsv") <(tail -n +2 "$RUN/old.tsv") ||
      { echo "rows differ at $k elements" >&2; exit 1; }
    read -r ob ow < <(stats "${old[@]}")
    printf '%-10s %-20s %-20s %.2f\n' "$k" "$nb ($nw)" "$ob ($ow)" \
      "$(awk -v a="$ob" -v b="$nb" 'BEGIN { print a / b }')"
  else
    printf '%-10s %-20s\n' "$k" "$nb ($nw)"
  fi
done
