#!/usr/bin/python3
"""The module's small calls and its table reader, side by side in one run: microseconds per call
of one alloy at a time (parameters() on a formula and on a composition, the featurizer's
featurize(), evaluate() of a one-row list, which builds a DataFrame), and the seconds of
read_results() against pandas.read_csv on the same tsv table.

Usage: /usr/bin/python3 bench/python_calls_bench.py [N] [build-dir]   (N: table rows, 1000000)

Each measurement runs BENCH_REPEAT rounds (default 7), the kinds alternating so that the load
of a shared machine falls on all alike; each row gives the fastest, median and slowest round and
its ratio to the first row of its group. Exit status 1 when parameters() of a formula takes more
than 20 microseconds a call (median), or read_results() is slower than read_csv (median).
"""

from __future__ import annotations

import os
import statistics
import subprocess
import sys
import tempfile
import time
import timeit
from pathlib import Path
from typing import Callable

ROOT = Path(__file__).resolve().parent.parent
CALLS = 20_000  # calls per round of the small calls


def rounds(kinds: dict[str, Callable[[], float]], repeat: int) -> dict[str, list[float]]:
    times: dict[str, list[float]] = {name: [] for name in kinds}
    for _ in range(repeat):
        for name, measure in kinds.items():
            times[name].append(measure())
    return times


def table(title: str, unit: str, times: dict[str, list[float]]) -> dict[str, float]:
    print(f"\n{title}")
    print(f"{'':<40} {'best ' + unit:>12} {'median':>10} {'worst':>10} {'× first':>8}")
    first = statistics.median(next(iter(times.values())))
    medians = {}
    for name, values in times.items():
        medians[name] = statistics.median(values)
        print(f"{name:<40} {min(values):12.2f} {medians[name]:10.2f} {max(values):10.2f}"
              f" {medians[name] / first:8.2f}")
    return medians


def per_call(run: Callable[[], object]) -> Callable[[], float]:
    return lambda: timeit.timeit(run, number=CALLS) / CALLS * 1e6


def small_calls(hea_params, repeat: int) -> dict[str, float]:  # type: ignore[no-untyped-def]
    featurizer = hea_params.HEAFeaturizer()
    composition = {"Al": 0.5, "Co": 1.0, "Cr": 1.0, "Cu": 1.0, "Fe": 1.0, "Ni": 1.0}
    kinds = {
        "parameters('Al0.5CoCrCuFeNi')": per_call(lambda: hea_params.parameters(
            "Al0.5CoCrCuFeNi")),
        "parameters({'Al': 0.5, ...})": per_call(lambda: hea_params.parameters(composition)),
        "HEAFeaturizer().featurize(formula)": per_call(lambda: featurizer.featurize(
            "Al0.5CoCrCuFeNi")),
        "evaluate(['Al0.5CoCrCuFeNi'])": per_call(lambda: hea_params.evaluate(
            ["Al0.5CoCrCuFeNi"], jobs=1)),
    }
    return table(f"one alloy a call ({CALLS} calls a round, {repeat} rounds)", "µs",
                 rounds(kinds, repeat))


def timed(run: Callable[[], object]) -> Callable[[], float]:
    def measure() -> float:
        start = time.perf_counter()
        run()
        return time.perf_counter() - start
    return measure


def reading(hea_params, build: Path, n: int, repeat: int) -> dict[str, float]:  # type: ignore
    import csv

    import pandas as pd
    with tempfile.TemporaryDirectory() as scratch:
        alloys, results = Path(scratch) / "list.txt", Path(scratch) / "results.tsv"
        subprocess.run([build / "bench" / "gen_alloys", "-n", str(n), "-k", "5", "-s", "42",
                        "-o", alloys], check=True)
        subprocess.run([build / "hea-params", "-o", results, alloys], check=True,
                       stderr=subprocess.DEVNULL)
        kinds = {
            "pd.read_csv(sep='\\t')": timed(lambda: pd.read_csv(results, sep="\t")),
            "pd.read_csv(sep='\\t', QUOTE_NONE, no na)": timed(lambda: pd.read_csv(
                results, sep="\t", quoting=csv.QUOTE_NONE, keep_default_na=False)),
            "hea_params.read_results": timed(lambda: hea_params.read_results(results)),
        }
        return table(f"reading a results table of {n} rows, {results.stat().st_size >> 20} MB"
                     f" ({repeat} rounds)", "s", rounds(kinds, repeat))


def main() -> int:
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
    build = Path(sys.argv[2] if len(sys.argv) > 2 else ROOT / "build").resolve()
    sys.path.insert(0, str(build / "python"))
    import hea_params
    repeat = int(os.environ.get("BENCH_REPEAT", "7"))
    print(f"hea_params {hea_params.__version__}, Python {sys.version.split()[0]}, "
          f"nproc {os.cpu_count()}")
    calls = small_calls(hea_params, repeat)
    read = reading(hea_params, build, n, repeat)
    slow_call = calls["parameters('Al0.5CoCrCuFeNi')"] > 20
    slow_read = read["hea_params.read_results"] > read["pd.read_csv(sep='\\t')"]
    print(f"\none formula a call within 20 µs: {'no' if slow_call else 'yes'}; "
          f"read_results within read_csv's time: {'no' if slow_read else 'yes'}")
    return 1 if slow_call or slow_read else 0


if __name__ == "__main__":
    sys.exit(main())
