"""The formulas of an evaluation: any iterable of str, a Series, or a DataFrame with a formula
column and, when present, the list's three descriptive words."""

from __future__ import annotations

from collections.abc import Mapping
from dataclasses import dataclass, field
from typing import Any, Hashable

import numpy as np
import pandas as pd

from ._columns import REGISTRY

# The descriptive words of a list line, by text slot, under their results column names (English
# first, then legacy).
_WORD_COLUMNS = {c["slot"]: (c["name"], c["legacy_name"]) for c in REGISTRY
                 if not c["number"] and c["slot"] in ("condition", "structure", "source")}


@dataclass
class FormulaInput:
    formulas: list[Any]            # the core holds on to its strs: the list may change later
    index: pd.Index | None = None  # the rows' labels when the input had them
    words: dict[str, Any] = field(default_factory=dict)  # text slot -> one str per row


def _word_texts(column: pd.Series) -> np.ndarray:
    """A descriptive column as str: an empty cell as "" (a missing word of a list line), any
    other value as its str."""
    values = column.to_numpy(dtype=object, copy=True)
    values[pd.isna(values)] = ""
    if pd.api.types.infer_dtype(values, skipna=False) != "string":
        values = np.array([v if isinstance(v, str) else str(v) for v in values], dtype=object)
    return values


def _from_frame(frame: pd.DataFrame, formula: Hashable) -> FormulaInput:
    if formula not in frame.columns:
        shown = ", ".join(repr(c) for c in list(frame.columns)[:20])
        raise ValueError(f"the DataFrame has no formula column {formula!r} (its columns: {shown});"
                         f" name it with formula=")
    column = frame[formula]
    if isinstance(column, pd.DataFrame):
        raise ValueError(f"the DataFrame has more than one column named {formula!r}")
    words = {}
    for slot, names in _WORD_COLUMNS.items():
        name = next((n for n in names if n in frame.columns), None)
        if name is not None and isinstance(frame[name], pd.Series):
            words[slot] = _word_texts(frame[name])
    return FormulaInput(column.tolist(), frame.index, words)


def read_input(formulas: object, formula: Hashable) -> FormulaInput:
    """The rows of the formulas argument of evaluate."""
    if isinstance(formulas, pd.DataFrame):
        return _from_frame(formulas, formula)
    if isinstance(formulas, (str, bytes, Mapping)) or hasattr(formulas, "get_el_amt_dict"):
        raise TypeError(f"formulas must be an iterable of formulas, not one {type(formulas).__name__}"
                        f" (write [{formulas!r}])")
    if isinstance(formulas, pd.Series):
        return FormulaInput(formulas.tolist(), formulas.index)
    if type(formulas) is list:
        return FormulaInput(formulas)  # no copy: a million formulas take 10 ms to copy
    try:
        return FormulaInput(list(formulas))  # type: ignore[call-overload]
    except TypeError:
        raise TypeError(f"formulas must be an iterable of str or a DataFrame, not "
                        f"{type(formulas).__name__}") from None
