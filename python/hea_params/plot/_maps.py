"""The δ–ΔH and Ω–δ maps: the alloys of a results table as points coloured by a text column,
over the solid-solution windows."""

from __future__ import annotations

import warnings
from typing import Any

import numpy as np
import pandas as pd
from matplotlib.axes import Axes
from matplotlib.lines import Line2D
from matplotlib.ticker import FuncFormatter

from .._columns import unit
from . import _windows

DELTA, ENTHALPY, OMEGA = "DELTA", "H_MIX", "OMEGA"
MAX_GROUPS = 10  # colours in the legend; the smaller groups beyond share "other"
COLOURS = ["#4e79a7", "#f28e2b", "#59a14f", "#e15759", "#76b7b2", "#edc948", "#b07aa1",
           "#ff9da7", "#9c755f", "#bab0ac"]
RING = "0.15"
LABELS = {DELTA: "δ", ENTHALPY: "ΔH", OMEGA: "Ω"}


def _label(column: str) -> str:
    return f"{LABELS[column]} ({unit(column)})" if unit(column) else LABELS[column]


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
        warnings.warn("the table has no rows: the map has no points", UserWarning, stacklevel=4)
    elif not keep.all():
        why = "a non-finite or non-positive" if log_y else "a non-finite"
        warnings.warn(f"{int((~keep).sum())} of {len(df)} rows have {why} {LABELS[x]} or "
                      f"{LABELS[y]} and are left out of the map", UserWarning, stacklevel=4)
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


def _scatter(ax: Axes, rows: pd.DataFrame, x: str, y: str, color_by: str | None) -> list[Any]:
    """One collection per group, its gid "hea-points-K", so that a file's markers can be told
    apart from anything else drawn."""
    handles = []
    area = _marker_area(len(rows))
    for k, (name, group) in enumerate(_groups(rows, color_by)):
        handles.append(ax.scatter(group[x].to_numpy(dtype=float), group[y].to_numpy(dtype=float),
                                  s=area, color=COLOURS[k % len(COLOURS)], edgecolors="white",
                                  linewidths=0.4 if area > 10 else 0, zorder=3,
                                  gid=f"hea-points-{k}", label=f"{name} ({len(group)})"))
    return handles


def _legends(ax: Axes, points: list[Any], windows: list[Any], title: str | None) -> None:
    """The groups and the windows in two legends outside the axes, clear of the points."""
    if points:
        first = ax.legend(handles=points, title=title, loc="upper left",
                          bbox_to_anchor=(1.02, 1.0), borderaxespad=0, fontsize="small",
                          title_fontsize="small", frameon=False)
        ax.add_artist(first)
    ax.legend(handles=windows, loc="lower left", bbox_to_anchor=(1.02, 0.0), borderaxespad=0,
              fontsize="small", frameon=False, title="solid-solution windows",
              title_fontsize="small")


def _axes(ax: Axes | None) -> Axes:
    if ax is not None:
        if not isinstance(ax, Axes):
            raise TypeError(f"ax must be a matplotlib Axes, not {type(ax).__name__}")
        return ax
    import matplotlib.pyplot as plt  # only here: a caller with its own Axes needs no pyplot
    return plt.figure(figsize=(9, 5.5), layout="constrained").add_subplot()


def _ring_yang_zhang(ax: Axes, rows: pd.DataFrame, x: str, y: str) -> list[Any]:
    """Rings round the alloys inside the whole Yang & Zhang window (when Ω is in the table)."""
    if OMEGA not in rows.columns:
        return []
    inside = _windows.meets_yang_zhang(rows[DELTA].to_numpy(dtype=float),
                                       rows[OMEGA].to_numpy(dtype=float))
    ax.scatter(rows[x].to_numpy(dtype=float)[inside], rows[y].to_numpy(dtype=float)[inside],
               s=3.2 * _marker_area(len(rows)), facecolors="none", edgecolors=RING,
               linewidths=0.9 if len(rows) <= 400 else 0.5, zorder=4,
               gid="hea-yang-zhang-met")
    return [Line2D([], [], ls="", marker="o", markersize=9, markerfacecolor="none",
                   markeredgecolor=RING, markeredgewidth=0.9,
                   label=f"ringed: inside {_windows.YANG_ZHANG_2012.name}\n(both bounds; "
                         f"{int(inside.sum())} alloys)")]


def delta_enthalpy_map(df: pd.DataFrame, color_by: str | None = "STRUCTURE",
                       ax: Axes | None = None) -> Axes:
    """The δ–ΔH map: atomic size mismatch δ (%) across, mixing enthalpy ΔH (kJ/mol) up.

    Points are coloured by the text column ``color_by`` (None: one colour). Drawn behind them:
    the window of Guo et al. 2013 (−11.6 ≤ ΔH ≤ 3.2 kJ/mol, δ ≤ 6.6 %) and the δ ≤ 6.6 % band
    of Yang & Zhang 2012, whose other bound, Ω ≥ 1.1, is no axis here: the alloys that meet
    both are ringed. Rows with a non-finite δ or ΔH are left out, with a warning that counts
    them. Draws on ``ax`` when given, else on a new figure; returns the Axes.
    """
    ax = _axes(ax)
    rows = _plottable(df, DELTA, ENTHALPY, log_y=False)
    windows = _windows.draw_delta_enthalpy_windows(ax)
    points = _scatter(ax, rows, DELTA, ENTHALPY, color_by)
    rings = _ring_yang_zhang(ax, rows, DELTA, ENTHALPY)
    ax.axhline(0, color="0.6", lw=0.6, zorder=1)
    ax.set(xlabel=_label(DELTA), ylabel=_label(ENTHALPY), title=f"δ–ΔH map, {len(rows)} alloys")
    ax.set_xlim(left=0)
    _legends(ax, points, windows + rings, color_by)
    return ax


def omega_delta_map(df: pd.DataFrame, color_by: str | None = "STRUCTURE",
                    ax: Axes | None = None) -> Axes:
    """The Ω–δ map: δ (%) across, Ω up on a log axis, with the bounds Ω = 1.1 and δ = 6.6 %
    of Yang & Zhang 2012 and their solid-solution corner shaded.

    Points are coloured by ``color_by`` (None: one colour). Rows with a non-finite δ or Ω (Ω is
    inf when ΔH = 0), or Ω ≤ 0, are left out, with a warning that counts them. Draws on ``ax``
    when given, else on a new figure; returns the Axes.
    """
    ax = _axes(ax)
    rows = _plottable(df, DELTA, OMEGA, log_y=True)
    ax.set_yscale("log")
    windows = _windows.draw_omega_delta_windows(ax)
    points = _scatter(ax, rows, DELTA, OMEGA, color_by)
    ax.set(xlabel=_label(DELTA), ylabel=_label(OMEGA), title=f"Ω–δ map, {len(rows)} alloys")
    ax.set_xlim(0, max(ax.get_xlim()[1], 1.1 * _windows.YANG_ZHANG_2012.delta_max))
    ax.yaxis.set_major_formatter(FuncFormatter(lambda value, _: f"{value:g}"))
    if not len(rows):
        ax.set_ylim(0.1, 100)  # an empty log axis would span no decade
    _legends(ax, points, windows, color_by)
    return ax
