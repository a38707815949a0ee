"""python3 -m hea_params.plot: a map of a results table of the program, written to a file.

    python3 -m hea_params.plot results.tsv -o map.svg [--kind delta-enthalpy|omega-delta]

Reads tsv (either layout), csv or jsonl, by extension or content; writes SVG, PNG or PDF by the
output's extension. Exit status 0 done, 1 a file could not be read or written, 2 wrong use.
"""

from __future__ import annotations

import argparse
import os
import sys
import warnings
from typing import Sequence

import matplotlib

from .._results_file import FORMATS, read_results

KINDS = ("delta-enthalpy", "omega-delta")
OUTPUT_TYPES = (".svg", ".png", ".pdf")


def _arguments(argv: Sequence[str] | None) -> argparse.Namespace:
    parser = argparse.ArgumentParser(
        prog="python3 -m hea_params.plot",
        description="Draws the δ–ΔH or Ω–δ map of a results table of hea-params.")
    parser.add_argument("table", help="results table: tsv (either layout), csv or jsonl")
    parser.add_argument("-o", "--output", required=True, help="map.svg, map.png or map.pdf")
    parser.add_argument("--kind", choices=KINDS, default=KINDS[0], help="which map (default: "
                        "%(default)s)")
    parser.add_argument("--format", choices=FORMATS, help="format of the table (default: by "
                        "extension or content)")
    parser.add_argument("--color-by", default="STRUCTURE", help="text column that colours the "
                        "points (default: %(default)s)")
    parser.add_argument("--x", help="the δ column across (default: DELTA_W, or DELTA for a "
                        "table without it)")
    parser.add_argument("--label", help="text column whose values label the points")
    options = parser.parse_args(argv)
    if os.path.splitext(options.output)[1].lower() not in OUTPUT_TYPES:
        parser.error(f"the output must end in {', '.join(OUTPUT_TYPES)}: {options.output}")
    return options


def _draw(frame, options: argparse.Namespace) -> None:  # type: ignore[no-untyped-def]
    from matplotlib.figure import Figure  # no pyplot: no window, whatever the backend

    from ._maps import delta_enthalpy_map, omega_delta_map
    draw = delta_enthalpy_map if options.kind == KINDS[0] else omega_delta_map
    figure = Figure(figsize=(9, 5.5), layout="constrained")
    draw(frame, color_by=options.color_by, ax=figure.add_subplot(), x=options.x,
         label=options.label, own_figure=True)
    # Text as text in an SVG: a reader can select and search the labels and the legend.
    with matplotlib.rc_context({"svg.fonttype": "none"}):
        figure.savefig(options.output, dpi=150)


def main(argv: Sequence[str] | None = None) -> int:
    """Runs the command; returns its exit status."""
    options = _arguments(argv)
    matplotlib.use("Agg")
    warnings.simplefilter("always")
    warnings.formatwarning = lambda message, *rest: f"hea_params.plot: {message}\n"  # type: ignore
    try:
        frame = read_results(options.table, options.format)
    except (OSError, ValueError, UnicodeError) as error:
        print(f"hea_params.plot: {options.table}: cannot read the table: {error}", file=sys.stderr)
        return 1
    try:
        _draw(frame, options)
    except ValueError as error:
        print(f"hea_params.plot: {options.table}: {error}", file=sys.stderr)
        return 2
    except OSError as error:
        print(f"hea_params.plot: {options.output}: cannot write the map: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
