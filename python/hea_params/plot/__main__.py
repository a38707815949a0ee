"""python3 -m hea_params.plot: a map of a results table of the program, written to a file.

    python3 -m hea_params.plot results.tsv -o map.svg [--kind delta-enthalpy|omega-delta]

Reads tsv (either layout), csv or jsonl, by extension or content; writes SVG, PNG or PDF by the
output's extension, through a temporary file beside it that takes the output's name only when
complete: a failed or cut write leaves an earlier map whole, and an output that is the table is
refused. Exit status 0 done, 1 a file could not be read or written, 2 wrong use.
"""

from __future__ import annotations

import argparse
import os
import stat
import sys
import tempfile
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


def _occupy_closed_standard_descriptors() -> None:
    """A closed standard descriptor taken by /dev/null, opened the other way round, so that no
    file opened later lands on it (a map written to where standard error was)."""
    for fd, mode in ((0, os.O_WRONLY), (1, os.O_RDONLY), (2, os.O_RDONLY)):
        try:
            os.fstat(fd)
        except OSError:
            null = os.open(os.devnull, mode)
            if null != fd:
                os.dup2(null, fd)
                os.close(null)


def _same_file(a: str, b: str) -> bool:
    try:
        return os.path.samefile(a, b)
    except OSError:
        return False


def _new_file_mode(target: str) -> int:
    """The mode the map gets: the replaced file's, or what a plain create gives."""
    try:
        return stat.S_IMODE(os.stat(target).st_mode)
    except OSError:
        umask = os.umask(0)
        os.umask(umask)
        return 0o666 & ~umask


def _save(figure, output: str) -> None:  # type: ignore[no-untyped-def]
    """Writes the figure to a temporary file beside the output (the end of its links), renamed
    onto it only once complete."""
    target = os.path.realpath(output)
    folder, name = os.path.split(target)
    extension = os.path.splitext(name)[1]
    handle, temporary = tempfile.mkstemp(prefix=f".{name}.", suffix=extension, dir=folder)
    try:
        with os.fdopen(handle, "wb") as file:
            figure.savefig(file, format=extension[1:].lower(), dpi=150)
        os.chmod(temporary, _new_file_mode(target))
        os.replace(temporary, target)
    except BaseException:
        os.unlink(temporary)
        raise


def _draw(frame, options: argparse.Namespace) -> None:  # type: ignore[no-untyped-def]
    from matplotlib.figure import Figure  # no pyplot: no window, whatever the backend

    from ._maps import delta_enthalpy_map, omega_delta_map
    draw = delta_enthalpy_map if options.kind == KINDS[0] else omega_delta_map
    figure = Figure(figsize=(9, 5.5), layout="constrained")
    draw(frame, color_by=options.color_by, ax=figure.add_subplot(), x=options.x,
         label=options.label, own_figure=True)
    # Text as text in an SVG: a reader can select and search the labels and the legend.
    with matplotlib.rc_context({"svg.fonttype": "none"}):
        _save(figure, options.output)


def main(argv: Sequence[str] | None = None) -> int:
    """Runs the command; returns its exit status."""
    _occupy_closed_standard_descriptors()
    options = _arguments(argv)
    if _same_file(options.table, options.output):
        print(f"hea_params.plot: {options.output}: is the table itself; the map would replace it",
              file=sys.stderr)
        return 1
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
