"""hea_params: the empirical design parameters of high-entropy alloys (VEC, δ, Δχ, ΔS, Tm, ΔH,
Omega), computed by the C++ core of the hea-params program, bit for bit as its results table.

    >>> import hea_params
    >>> df = hea_params.evaluate(["AlCoCrFeNi", "CoCrFeMnNi"])
    >>> hea_params.plot.delta_enthalpy_map(df)          # matplotlib, loaded on first use

evaluate() gives a DataFrame; grid() screens every composition of a grid of elements (and
grid_chunks() in pieces, grid_count() counts; hea_params.dask spreads a grid over a dask
cluster); ReferenceData holds other element and enthalpy tables;
read_results() reads the program's tsv, csv or jsonl tables; hea_params.plot draws the
delta-enthalpy and Omega-delta maps (also ``python3 -m hea_params.plot``).
"""

from __future__ import annotations

import importlib
from typing import Any

from ._loader import load_core

__version__: str = load_core().version

from ._columns import columns  # noqa: E402 (after the check of the compiled part)
from ._errors import DataError, DataWarning, FormulaError, FormulaWarning  # noqa: E402
from ._citations import citations  # noqa: E402
from ._evaluate import evaluate  # noqa: E402
from ._featurize import HEAFeaturizer, featurize, parameters  # noqa: E402
from ._grid import GridCount, GridWarning, grid, grid_chunks, grid_count  # noqa: E402
from ._reference import ReferenceData  # noqa: E402
from ._results_file import read_results  # noqa: E402

__all__ = ["DataError", "DataWarning", "FormulaError", "FormulaWarning", "GridCount",
           "GridWarning", "HEAFeaturizer", "ReferenceData", "__version__", "citations", "columns",
           "evaluate", "featurize", "grid", "grid_chunks", "grid_count", "parameters", "plot",
           "read_results"]


def __getattr__(name: str) -> Any:
    # The maps need matplotlib: imported on first use, so that `import hea_params` stays light.
    if name == "plot":
        return importlib.import_module(".plot", __name__)
    if name == "dask":
        return importlib.import_module(".dask", __name__)
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")
