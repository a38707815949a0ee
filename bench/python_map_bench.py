#!/usr/bin/python3
"""The maps at the size of a grid, side by side in one run: seconds and file size of the δ–ΔH
and Ω–δ maps of about 3.3 million grid rows (a density raster) against the same maps of
hea_params.plot.DENSITY_ABOVE rows of them (one marker a point), in SVG and PNG.

Usage: /usr/bin/python3 bench/python_map_bench.py [build-dir]

The rows are two grids of hea_params.grid (six elements at 2 %, 1,906,884 and 1,408,924
compositions). Each map is drawn BENCH_REPEAT times (default 3), the kinds alternating; each
row gives the fastest, median and slowest time and the file's size. Exit status 1 when a map of
the whole table takes more than 30 s (median) or its SVG more than 5 MB.
"""

from __future__ import annotations

import os
import statistics
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def draw(plot, kind, frame, path: Path) -> float:  # type: ignore[no-untyped-def]
    from matplotlib.figure import Figure
    start = time.perf_counter()
    figure = Figure(figsize=(9, 5.5), layout="constrained")
    getattr(plot, kind)(frame, color_by=None, ax=figure.add_subplot(), own_figure=True)
    figure.savefig(path, dpi=150)
    return time.perf_counter() - start


def main() -> int:
    build = Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build").resolve()
    sys.path.insert(0, str(build / "python"))
    import matplotlib
    matplotlib.use("Agg")
    import warnings

    import pandas as pd

    import hea_params
    from hea_params import plot
    warnings.simplefilter("ignore", plot.MapWarning)
    repeat = int(os.environ.get("BENCH_REPEAT", "3"))
    columns = ["DELTA_W", "H_MIX", "OMEGA"]
    start = time.perf_counter()
    whole = pd.concat([
        hea_params.grid(["Al", "Co", "Cr", "Fe", "Ni", "Ti"], step="0.02", columns=columns),
        hea_params.grid(["Al=0-0.3", "Co", "Cr", "Fe", "Ni", "Ti=0-0.2"], step="0.02",
                        columns=columns)], ignore_index=True)
    print(f"{len(whole)} rows from two grids in {time.perf_counter() - start:.2f} s; "
          f"nproc {os.cpu_count()}, {repeat} rounds")
    frames = {"whole": whole, "sample": whole.iloc[:: len(whole) // plot.DENSITY_ABOVE + 1]}
    times: dict[tuple[str, str, str], list[float]] = {}
    sizes: dict[tuple[str, str, str], int] = {}
    with tempfile.TemporaryDirectory() as scratch:
        for _ in range(repeat):
            for kind in ("delta_enthalpy_map", "omega_delta_map"):
                for extension in ("svg", "png"):
                    for name, frame in frames.items():
                        key = (kind, extension, name)
                        path = Path(scratch) / f"map.{extension}"
                        times.setdefault(key, []).append(draw(plot, kind, frame, path))
                        sizes[key] = path.stat().st_size
    print(f"{'map':<20} {'file':>4} {'rows':>9} {'best s':>8} {'median':>8} {'worst':>8}"
          f" {'size KB':>8}")
    failed = False
    for (kind, extension, name), values in times.items():
        median = statistics.median(values)
        rows = len(frames[name])
        print(f"{kind:<20} {extension:>4} {rows:>9} {min(values):8.2f} {median:8.2f}"
              f" {max(values):8.2f} {sizes[(kind, extension, name)] >> 10:>8}")
        if name == "whole":
            failed |= median > 30 or (extension == "svg" and sizes[(kind, extension, name)] > 5e6)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
