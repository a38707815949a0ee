"""Maps of the alloys of a results table: δ–ΔH and Ω–δ, with the solid-solution windows of
Yang & Zhang 2012 and Guo et al. 2013 (matplotlib).

    >>> ax = hea_params.plot.delta_enthalpy_map(df)
    >>> ax.figure.savefig("map.svg")

As a command: ``python3 -m hea_params.plot results.tsv -o map.svg [--kind omega-delta]``.
"""

from ._maps import DENSITY_ABOVE, MapWarning, delta_enthalpy_map, omega_delta_map
from ._windows import GUO_2013, YANG_ZHANG_2012, Window

__all__ = ["DENSITY_ABOVE", "GUO_2013", "MapWarning", "YANG_ZHANG_2012", "Window",
           "delta_enthalpy_map", "omega_delta_map"]
