"""A results table as a DataFrame, built once from whole columns: numbers as the float64 arrays
the C++ core filled, texts as str, the phase verdicts as categories."""

from __future__ import annotations

from typing import Any, Mapping, Sequence

import numpy as np
import pandas as pd

from . import _verdicts


def _texts(slot: str, rows: int, texts: Mapping[str, Any]) -> Any:
    if slot in texts:
        return texts[slot] if rows else np.empty(0, dtype=object)  # str, even of no rows
    if slot in ("condition", "structure", "source"):
        empty = np.empty(rows, dtype=object)  # as a list line without that word
        empty.fill("")
        return empty
    raise NotImplementedError(f"the module has no values for the text column slot {slot!r}")


def _column(c: Mapping[str, Any], rows: int, numbers: Mapping[int, np.ndarray],
            texts: Mapping[str, Any], computed: Mapping[int, Any]) -> Any:
    if c["number"]:
        return numbers[c["slot"]]
    if c["computed"]:
        values = np.array(computed[c["index"]], dtype=object)
        return _verdicts.categorical(c["name"], values) if _verdicts.is_verdict(c) else values
    return _texts(c["slot"], rows, texts)


def frame(chosen: Sequence[Mapping[str, Any]], rows: int, numbers: Mapping[int, np.ndarray],
          texts: Mapping[str, Any], index: pd.Index | None = None,
          computed: Mapping[int, Any] | None = None) -> pd.DataFrame:
    """The table of the chosen registry columns, in their order. computed: the texts a row
    computes (status, composition, verdicts), by slot index."""
    data = {c["name"]: _column(c, rows, numbers, texts, computed or {}) for c in chosen}
    # copy=False: the columns become the table's own blocks, as they are (a million rows of the
    # eleven columns would take about 100 ms to consolidate, as long as computing them).
    return pd.DataFrame(data, index=index if index is not None else pd.RangeIndex(rows),
                        copy=False)
