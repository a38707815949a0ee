#!/usr/bin/env bash
# The installed library: `cmake --install` into a scratch prefix, then examples/cpp built against
# it with find_package(hea_params CONFIG) and run: a list with the bundled data and a second
# table, and a small grid screened, whose table must be the program's `grid` table byte for byte.
# Usage: installed_library.sh BUILD_DIR SOURCE_DIR CXX_COMPILER
set -euo pipefail
build=$1 source=$2 compiler=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
cmake -S "$source/examples/cpp" -B "$scratch/example" -DCMAKE_PREFIX_PATH="$scratch/prefix" \
  -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
cmake --build "$scratch/example" >/dev/null
# The second table: Fe and Ni only, Fe's radius changed, and a pair enthalpy of -10.
printf 'Fe 26 1.40 1.83 8 1811\nNi 28 1.246 1.91 10 1728\n' >"$scratch/elements.txt"
awk 'BEGIN { for (i = 0; i < 91; ++i) { for (j = 0; j < 91; ++j)
  printf "%s ", ((i == 26 && j == 28) || (i == 28 && j == 26)) ? "-10" : "0"; print "" } }' \
  >"$scratch/enthalpy.txt"
got=$("$scratch/example/two_tables" -e "$scratch/elements.txt" -m "$scratch/enthalpy.txt" FeNi)
expected=$(printf '%s\n' \
  "bundled	FeNi	9.000000	1.228696	0.040000	5.763144	1769.500000	-2.000000	5.098942			" \
  "files	FeNi	9.000000	5.820106	0.040000	5.763144	1769.500000	-10.000000	1.019788			" \
  "1 issue(s) in the files")
if [ "$(printf '%s' "$got" | tr -d '\r')" != "$expected" ]; then
  echo "unexpected output:"; echo "$got"; exit 1
fi
# The grid: the rows that pass, as the program gives them (its table has the same columns).
grid=(Al=0-0.5 Co Cr Fe Ni)
"$scratch/example/small_grid" 0.125 'OMEGA > 2 and DELTA < 5' "${grid[@]}" >"$scratch/grid.tsv" \
  2>"$scratch/grid.err"
"$build/hea-params" grid --step 0.125 --where 'OMEGA > 2 and DELTA < 5' "${grid[@]}" \
  >"$scratch/program.tsv"
if ! cmp -s "$scratch/grid.tsv" "$scratch/program.tsv" || [ "$(wc -l <"$scratch/grid.tsv")" -lt 3 ]; then
  echo "the library's grid differs from the program's:"; diff "$scratch/grid.tsv" "$scratch/program.tsv" | head
  exit 1
fi
echo "examples/cpp built against the installed library: two tables in one process," \
  "and a grid of $(($(wc -l <"$scratch/grid.tsv") - 1)) rows as the program's ($(cat "$scratch/grid.err"))"
