"""The solid-solution windows of the literature: their bounds, and how each map draws them."""

from __future__ import annotations

from dataclasses import dataclass

import numpy as np
from matplotlib.artist import Artist
from matplotlib.axes import Axes
from matplotlib.colors import to_rgba
from matplotlib.patches import Patch, Rectangle


@dataclass(frozen=True)
class Window:
    """Bounds within which the source found solid solutions (None: no bound)."""
    name: str
    source: str
    delta_max: float                  # δ, %
    omega_min: float | None = None    # Ω
    enthalpy: tuple[float, float] | None = None  # ΔH, kJ/mol


#: Ω ≥ 1.1 with δ ≤ 6.6 %: Yang & Zhang, Mater. Chem. Phys. 132 (2012) 233.
YANG_ZHANG_2012 = Window("Yang & Zhang 2012", "Mater. Chem. Phys. 132 (2012) 233",
                         delta_max=6.6, omega_min=1.1)
#: −11.6 ≤ ΔH ≤ 3.2 kJ/mol with δ ≤ 6.6 %: Guo et al., Intermetallics 41 (2013) 96.
GUO_2013 = Window("Guo et al. 2013", "Intermetallics 41 (2013) 96", delta_max=6.6,
                  enthalpy=(-11.6, 3.2))

YANG_ZHANG_COLOUR = "#1f77b4"
GUO_COLOUR = "#d62728"
SHADE = 0.10  # opacity of a window's area; its legend key is darker, to be seen at that size


def meets_yang_zhang(delta: np.ndarray, omega: np.ndarray) -> np.ndarray:
    """Which alloys lie inside the Yang & Zhang window (nan lies outside)."""
    w = YANG_ZHANG_2012
    return (delta <= w.delta_max) & (omega >= w.omega_min)  # type: ignore[operator]


def _area_key(label: str) -> Patch:
    return Patch(facecolor=to_rgba(YANG_ZHANG_COLOUR, 2.5 * SHADE), edgecolor=YANG_ZHANG_COLOUR,
                 lw=0.8, label=label)


def draw_delta_enthalpy_windows(ax: Axes) -> list[Artist]:
    """Guo 2013 is a box on these axes. Yang & Zhang 2012 bounds Ω too, which is no axis here:
    only its δ band is drawn (the caller rings the alloys that meet both bounds). Returns the
    legend keys."""
    yz, guo = YANG_ZHANG_2012, GUO_2013
    ax.axvspan(0, yz.delta_max, facecolor=YANG_ZHANG_COLOUR, alpha=SHADE, lw=0, zorder=0,
               gid="hea-window-yang-zhang-2012")
    low, high = guo.enthalpy  # type: ignore[misc]
    ax.add_patch(Rectangle((0, low), guo.delta_max, high - low, fill=False, lw=1.5, ls="--",
                           edgecolor=GUO_COLOUR, zorder=5, gid="hea-window-guo-2013"))  # over the points
    return [_area_key(f"{yz.name}: δ ≤ {yz.delta_max} %\n(and Ω ≥ {yz.omega_min}, not an axis "
                      f"here)"),
            Patch(fill=False, lw=1.5, ls="--", edgecolor=GUO_COLOUR,
                  label=f"{guo.name}: δ ≤ {guo.delta_max} %,\n"
                        f"{_number(low)} ≤ ΔH ≤ {_number(high)} kJ/mol")]


def draw_omega_delta_windows(ax: Axes) -> list[Artist]:
    """Yang & Zhang 2012 is the corner δ ≤ 6.6 %, Ω ≥ 1.1: its two bounds, named on the lines,
    and the corner shaded (added as an artist, not a patch, so that it does not stretch the
    axes). Returns the legend keys."""
    yz = YANG_ZHANG_2012
    ax.axhline(yz.omega_min, color=YANG_ZHANG_COLOUR, lw=1.2, ls="--", gid="hea-bound-omega")
    ax.axvline(yz.delta_max, color=YANG_ZHANG_COLOUR, lw=1.2, ls="--", gid="hea-bound-delta")
    ax.text(0.01, yz.omega_min, f"Ω = {yz.omega_min}", transform=ax.get_yaxis_transform(),
            ha="left", va="bottom", color=YANG_ZHANG_COLOUR, fontsize="small", clip_on=True)
    ax.text(yz.delta_max, 0.98, f"δ = {yz.delta_max} % ", transform=ax.get_xaxis_transform(),
            ha="right", va="top", rotation=90, color=YANG_ZHANG_COLOUR, fontsize="small",
            clip_on=True)
    corner = Rectangle((0, yz.omega_min), yz.delta_max, 1e300, facecolor=YANG_ZHANG_COLOUR,
                       alpha=SHADE, lw=0, zorder=0, gid="hea-window-yang-zhang-2012",
                       transform=ax.transData)
    ax.add_artist(corner)
    corner.set_clip_path(ax.patch)
    return [_area_key(f"{yz.name}: Ω ≥ {yz.omega_min}, δ ≤ {yz.delta_max} %")]


def _number(value: float) -> str:
    """A bound as printed on a map, with a true minus sign."""
    return f"{value:g}".replace("-", "\u2212")
