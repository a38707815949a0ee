"""The δ–ΔH and Ω–δ maps: the alloys of a results table as points coloured by a text column,
over the solid-solution windows; beyond DENSITY_ABOVE points, their density as a raster."""

from __future__ import annotations

import warnings
from typing import Any

import numpy as np
import pandas as pd
from matplotlib.axes import Axes
from matplotlib.lines import Line2D
from matplotlib.ticker import FuncFormatter

from .._columns import unit
from .._errors import caller_stacklevel
from . import _windows

DELTA_W, DELTA, ENTHALPY, OMEGA = "DELTA_W", "DELTA", "H_MIX", "OMEGA"
#: Beyond this many points a map draws their density (a 2-D histogram, rasterised inside a
#: vector file) instead of one marker each: millions of rows draw in seconds into a small file.
DENSITY_ABOVE = 20_000
LABELS_UP_TO = 200  # label= writes at most this many point labels
MAX_GROUPS = 10  # colours in the legend; the smaller groups beyond share "other"
COLOURS = ["#4e79a7", "#f28e2b", "#59a14f", "#e15759", "#76b7b2", "#edc948", "#b07aa1",
           "#ff9da7", "#9c755f", "#bab0ac"]
RING = "0.15"
SYMBOLS = {DELTA_W: "δ", DELTA: "δ", ENTHALPY: "ΔH", OMEGA: "Ω"}
LABELS = {**SYMBOLS, DELTA: "δ (plain mean r̄)"}


class MapWarning(UserWarning):
    """Rows a map leaves out, a table it has no rows of, a column it stands in for another."""


def _warn(text: str) -> None:
    warnings.warn(text, MapWarning, stacklevel=caller_stacklevel())


def _label(column: str) -> str:
    name = LABELS.get(column, column)
    try:
        return f"{name} ({unit(column)})" if unit(column) else name
    except KeyError:  # a column of the user's own
        return name


def _x_column(df: pd.DataFrame, x: str | None) -> str:
    """The δ across: DELTA_W, the fraction-weighted δ of Yang & Zhang and Guo, unless told;
    DELTA, with a warning, for a table without it."""
    if x is not None:
        return x
    if isinstance(df, pd.DataFrame) and DELTA_W not in df.columns and DELTA in df.columns:
        _warn("the table has no DELTA_W (the fraction-weighted δ the windows are defined on): "
              "DELTA, of the plain mean radius, is drawn instead; evaluate(..., columns=[..., "
              "'DELTA_W']) or x='DELTA' to choose")
        return DELTA
    return DELTA_W


def _plottable(df: pd.DataFrame, x: str, y: str, log_y: bool) -> pd.DataFrame:
    """The rows that can be drawn; a warning counts those left out, or says there are none."""
    if not isinstance(df, pd.DataFrame):
        raise TypeError(f"the map needs a DataFrame (as evaluate() gives), not {type(df).__name__}")
    missing = [c for c in (x, y) if c not in df.columns]
    if missing:
        raise ValueError(f"the table has no column {', '.join(missing)} (as evaluate() gives)")
    xs, ys = (pd.to_numeric(df[c], errors="coerce").to_numpy(dtype=float) for c in (x, y))
    keep = np.isfinite(xs) & np.isfinite(ys) & ((ys > 0) if log_y else True)
    if len(df) == 0:
        _warn("the table has no rows: the map has no points")
    elif not keep.all():
        why = "a non-finite or non-positive" if log_y else "a non-finite"
        _warn(f"{int((~keep).sum())} of {len(df)} rows have {why} {SYMBOLS.get(x, x)} or "
              f"{SYMBOLS.get(y, y)} and are left out of the map")
    return df.loc[keep]


def _groups(rows: pd.DataFrame, color_by: str | None) -> list[tuple[str, pd.DataFrame]]:
    """The rows by their color_by text, largest group first; beyond MAX_GROUPS, one "other"."""
    if color_by is None:
        return [("alloys", rows)] if len(rows) else []
    if color_by not in rows.columns:
        raise ValueError(f"the table has no column {color_by!r} to colour by (color_by=None: one "
                         f"colour)")
    keys = rows[color_by].map(lambda v: "(none)" if v is None or v == "" or v != v else str(v))
    order = keys.value_counts(sort=False).sort_index().sort_values(ascending=False, kind="stable")
    named = list(order.index[: MAX_GROUPS if len(order) <= MAX_GROUPS else MAX_GROUPS - 1])
    groups = [(name, rows[keys == name]) for name in named]
    rest = ~keys.isin(named)
    if rest.any():
        groups.append((f"other: {len(order) - len(named)} kinds", rows[rest]))
    return groups


def _marker_area(rows: int) -> float:
    """Markers shrink beyond a few hundred alloys, so that a dense cloud keeps its shape."""
    return max(4.0, 28.0 * min(1.0, (400 / max(rows, 1)) ** 0.5))


def _scatter(ax: Axes, rows: pd.DataFrame, x: str, y: str, color_by: str | None,
             style: dict[str, Any]) -> list[Any]:
    """One collection per group, its gid "hea-points-K", so that a file's markers can be told
    apart from anything else drawn; style: the caller's scatter keywords, over the map's."""
    handles = []
    area = _marker_area(len(rows))
    for k, (name, group) in enumerate(_groups(rows, color_by)):
        look = dict(s=area, color=COLOURS[k % len(COLOURS)], edgecolors="white",
                    linewidths=0.4 if area > 10 else 0, zorder=3)
        handles.append(ax.scatter(group[x].to_numpy(dtype=float), group[y].to_numpy(dtype=float),
                                  **{**look, **style}, gid=f"hea-points-{k}",
                                  label=f"{name} ({len(group)})"))
    return handles


def _density(ax: Axes, rows: pd.DataFrame, x: str, y: str, log_y: bool,
             style: dict[str, Any]) -> list[Any]:
    """The points as a 2-D histogram of their count, rasterised (an image inside an SVG or a
    PDF), its colour bar the count per cell; gid "hea-density"."""
    xs, ys = rows[x].to_numpy(dtype=float), rows[y].to_numpy(dtype=float)
    look = dict(gridsize=160, bins="log", mincnt=1, cmap="viridis", linewidths=0, zorder=3,
                yscale="log" if log_y else "linear")
    cells = ax.hexbin(xs, ys, **{**look, **style})
    cells.set_rasterized(True)
    cells.set_gid("hea-density")
    ax.figure.colorbar(cells, ax=ax, label="alloys per cell", pad=0.01)
    return [Line2D([], [], ls="", marker="h", markersize=9, color="#3b528b",
                   label=f"density of {len(rows)} alloys")]


def _points(ax: Axes, rows: pd.DataFrame, x: str, y: str, color_by: str | None, log_y: bool,
            label: str | None, style: dict[str, Any]) -> list[Any]:
    if len(rows) > DENSITY_ABOVE:
        return _density(ax, rows, x, y, log_y, style)
    handles = _scatter(ax, rows, x, y, color_by, style)
    if label is not None:
        _point_labels(ax, rows, x, y, label)
    return handles


def _point_labels(ax: Axes, rows: pd.DataFrame, x: str, y: str, label: str) -> None:
    if label not in rows.columns:
        raise ValueError(f"the table has no column {label!r} to label the points with")
    if len(rows) > LABELS_UP_TO:
        _warn(f"{len(rows)} points: only the first {LABELS_UP_TO} are labelled")
    for _, row in rows.head(LABELS_UP_TO).iterrows():
        ax.annotate(str(row[label]), (float(row[x]), float(row[y])), xytext=(3, 3),
                    textcoords="offset points", fontsize="x-small", zorder=5,
                    gid="hea-point-label")


def _legends(ax: Axes, points: list[Any], windows: list[Any], title: str | None,
             own_figure: bool) -> None:
    """The groups and the windows in two legends: outside the axes on a figure of the map's
    own; inside them on the caller's Axes, so that a neighbouring panel keeps its room."""
    outside = dict(borderaxespad=0, frameon=False)
    first_place = dict(loc="upper left", bbox_to_anchor=(1.02, 1.0), **outside) \
        if own_figure else dict(loc="upper right", framealpha=0.85)
    second_place = dict(loc="lower left", bbox_to_anchor=(1.02, 0.0), **outside) \
        if own_figure else dict(loc="lower right", framealpha=0.85)
    if points:
        first = ax.legend(handles=points, title=title, fontsize="small", title_fontsize="small",
                          **first_place)
        ax.add_artist(first)
    ax.legend(handles=windows, fontsize="small", title="solid-solution windows",
              title_fontsize="small", **second_place)


def _axes(ax: Axes | None) -> tuple[Axes, bool]:
    """The Axes to draw on, and whether its figure is the map's own."""
    if ax is not None:
        if not isinstance(ax, Axes):
            raise TypeError(f"ax must be a matplotlib Axes, not {type(ax).__name__}")
        return ax, False
    import matplotlib.pyplot as plt  # only here: a caller with its own Axes needs no pyplot
    return plt.figure(figsize=(9, 5.5), layout="constrained").add_subplot(), True


def _ring_yang_zhang(ax: Axes, rows: pd.DataFrame, x: str, y: str) -> list[Any]:
    """Rings round the alloys inside the whole Yang & Zhang window (when Ω is in the table),
    thinner and smaller as the points are; a density map counts them in its legend alone."""
    if OMEGA not in rows.columns:
        return []
    inside = _windows.meets_yang_zhang(rows[x].to_numpy(dtype=float),
                                       rows[OMEGA].to_numpy(dtype=float))
    text = f"inside {_windows.YANG_ZHANG_2012.name}\n(both bounds; {int(inside.sum())} alloys)"
    if len(rows) > DENSITY_ABOVE:
        return [Line2D([], [], ls="", label=text)]
    area = _marker_area(len(rows))
    ax.scatter(rows[x].to_numpy(dtype=float)[inside], rows[y].to_numpy(dtype=float)[inside],
               s=3.2 * area, facecolors="none", edgecolors=RING,
               linewidths=0.9 * min(1.0, area / 28.0) ** 0.5, zorder=4,
               gid="hea-yang-zhang-met")
    return [Line2D([], [], ls="", marker="o", markersize=9, markerfacecolor="none",
                   markeredgecolor=RING, markeredgewidth=0.9, label=f"ringed: {text}")]


def delta_enthalpy_map(df: pd.DataFrame, color_by: str | None = "STRUCTURE",
                       ax: Axes | None = None, *, x: str | None = None,
                       label: str | None = None, own_figure: bool | None = None,
                       **scatter: Any) -> Axes:
    """The δ–ΔH map: atomic size mismatch δ (%) across, mixing enthalpy ΔH (kJ/mol) up.

    x: the δ column, DELTA_W (the fraction-weighted δ the windows are defined on) by default;
    a table without it draws DELTA, with a MapWarning. Points are coloured by the text column
    ``color_by`` (None: one colour), labelled by column ``label`` (the first 200), styled by
    the scatter keywords given (s=, marker=, alpha=, ...). Beyond DENSITY_ABOVE points the map
    draws their density instead (rasterised, so an SVG stays small). Drawn behind them: the
    window of Guo et al. 2013 (−11.6 ≤ ΔH ≤ 3.2 kJ/mol, δ ≤ 6.6 %) and the δ ≤ 6.6 % band of
    Yang & Zhang 2012, whose other bound, Ω ≥ 1.1, is no axis here: the alloys that meet both
    are ringed. Rows with a non-finite δ or ΔH are left out, with a MapWarning that counts
    them. Draws on ``ax`` when given (the legends inside it), else on a new figure; returns
    the Axes.
    """
    ax, own = _axes(ax)
    x = _x_column(df, x)
    rows = _plottable(df, x, ENTHALPY, log_y=False)
    windows = _windows.draw_delta_enthalpy_windows(ax)
    points = _points(ax, rows, x, ENTHALPY, color_by, False, label, scatter)
    rings = _ring_yang_zhang(ax, rows, x, ENTHALPY)
    ax.axhline(0, color="0.6", lw=0.6, zorder=1)
    ax.set(xlabel=_label(x), ylabel=_label(ENTHALPY), title=f"δ–ΔH map, {len(rows)} alloys")
    ax.set_xlim(left=0)
    _legends(ax, points, windows + rings, color_by, own if own_figure is None else own_figure)
    return ax


def omega_delta_map(df: pd.DataFrame, color_by: str | None = "STRUCTURE",
                    ax: Axes | None = None, *, x: str | None = None,
                    label: str | None = None, own_figure: bool | None = None,
                    **scatter: Any) -> Axes:
    """The Ω–δ map: δ (%) across, Ω up on a log axis, with the bounds Ω = 1.1 and δ = 6.6 %
    of Yang & Zhang 2012 and their solid-solution corner shaded.

    x, color_by, label, the scatter keywords and the density beyond DENSITY_ABOVE points as in
    delta_enthalpy_map. Rows with a non-finite δ or Ω (Ω is inf when ΔH = 0), or Ω ≤ 0, are
    left out, with a MapWarning that counts them. Draws on ``ax`` when given, else on a new
    figure; returns the Axes.
    """
    ax, own = _axes(ax)
    x = _x_column(df, x)
    rows = _plottable(df, x, OMEGA, log_y=True)
    ax.set_yscale("log")
    windows = _windows.draw_omega_delta_windows(ax)
    points = _points(ax, rows, x, OMEGA, color_by, True, label, scatter)
    ax.set(xlabel=_label(x), ylabel=_label(OMEGA), title=f"Ω–δ map, {len(rows)} alloys")
    ax.set_xlim(0, max(ax.get_xlim()[1], 1.1 * _windows.YANG_ZHANG_2012.delta_max))
    ax.yaxis.set_major_formatter(FuncFormatter(lambda value, _: f"{value:g}"))
    if not len(rows):
        ax.set_ylim(0.1, 100)  # an empty log axis would span no decade
    _legends(ax, points, windows, color_by, own if own_figure is None else own_figure)
    return ax
