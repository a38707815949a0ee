#!/usr/bin/python3
"""The Python module against the batch program on the same generated list: alloys per second of
hea_params.evaluate() on a Python list of formulas, and of hea-params on the list file, side by
side, on all threads and on one.

Usage: /usr/bin/python3 bench/python_bench.py [N] [build-dir]   (N default 1000000)

The list comes from gen_alloys (five-component alloys, seed 42). Runs alternate between the two,
BENCH_REPEAT times (default 5), so that the load of a shared machine falls on both alike; each
row gives the fastest, median and slowest run. The module's time starts with the formulas in a
Python list and ends with the DataFrame; the program's includes its start, reading the list and
writing the table (to a file, and to /dev/null). Exit status 1 when the module runs at less than
half the program's rate.
"""

from __future__ import annotations

import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def timed(run) -> float:  # type: ignore[no-untyped-def]
    start = time.perf_counter()
    run()
    return time.perf_counter() - start


def program_run(program: Path, list_path: Path, output: str, jobs: int):  # type: ignore
    command = [str(program), "-j", str(jobs), "-o", output, str(list_path)]
    return lambda: subprocess.run(command, check=True, stderr=subprocess.DEVNULL)


def module_run(formulas: list[str], jobs: int):  # type: ignore[no-untyped-def]
    import hea_params
    return lambda: hea_params.evaluate(formulas, jobs=jobs)


def row(name: str, jobs: int, times: list[float], n: int) -> float:
    best = min(times)
    print(f"{name:<28} {jobs:>7} {best:9.3f} {statistics.median(times):9.3f} {max(times):9.3f}"
          f" {n / best / 1e6:10.2f}")
    return n / best


def main() -> int:
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
    build = Path(sys.argv[2] if len(sys.argv) > 2 else ROOT / "build").resolve()
    sys.path.insert(0, str(build / "python"))
    import hea_params
    repeat = int(os.environ.get("BENCH_REPEAT", "5"))
    jobs = int(hea_params._core.default_jobs())
    with tempfile.TemporaryDirectory() as scratch:
        list_path = Path(scratch) / "list.txt"
        subprocess.run([build / "bench" / "gen_alloys", "-n", str(n), "-k", "5", "-s", "42",
                        "-o", list_path], check=True)
        formulas = [line.split(None, 1)[0] for line in list_path.read_text().splitlines()]
        runs = {
            ("hea-params -o file", jobs): program_run(build / "hea-params", list_path,
                                                      str(Path(scratch) / "out.tsv"), jobs),
            ("hea-params -o /dev/null", jobs): program_run(build / "hea-params", list_path,
                                                           os.devnull, jobs),
            ("hea_params.evaluate(list)", jobs): module_run(formulas, jobs),
            ("hea-params -o /dev/null", 1): program_run(build / "hea-params", list_path,
                                                        os.devnull, 1),
            ("hea_params.evaluate(list)", 1): module_run(formulas, 1),
        }
        times: dict[tuple[str, int], list[float]] = {key: [] for key in runs}
        for _ in range(repeat):
            for key, run in runs.items():
                times[key].append(timed(run))
    return report(n, jobs, repeat, times)


def report(n: int, jobs: int, repeat: int, times: dict[tuple[str, int], list[float]]) -> int:
    print(f"{n} five-component alloys, {repeat} runs each, nproc {os.cpu_count()}")
    print(f"{'run':<28} {'threads':>7} {'best s':>9} {'median s':>9} {'worst s':>9}"
          f" {'M alloys/s':>10}")
    rates = {key: row(*key, values, n) for key, values in times.items()}
    failed = False
    for threads in (jobs, 1):
        ratio = rates[("hea_params.evaluate(list)", threads)] / rates[("hea-params -o /dev/null",
                                                                       threads)]
        verdict = "ok" if ratio >= 0.5 else "BELOW HALF"
        failed |= threads == jobs and ratio < 0.5
        print(f"module / program (-o /dev/null), {threads} threads: {ratio:.2f} ({verdict})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
