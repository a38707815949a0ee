"""Rows of an evaluation that are not formula texts: compositions ({symbol: amount} mappings,
pymatgen-like objects with get_el_amt_dict(), (symbol, amount) pairs) written as the plain
formulas that read back to the same amounts, and missing values (None, NaN, pd.NA)."""

from __future__ import annotations

import math
import numbers
from collections.abc import Iterable, Mapping
from dataclasses import dataclass
from typing import Any

import numpy as np
import pandas as pd

#: The STATUS of a row whose formula is missing.
MISSING = "missing"


@dataclass
class FormulaRows:
    formulas: list[str]   # one text per row present, in row order
    present: np.ndarray   # the row numbers of those texts in the whole input (int64)
    missing: list[tuple[int, str]]  # row number and what stood there, for each missing row


def is_missing(item: object) -> bool:
    if item is None or item is pd.NA or item is pd.NaT:
        return True
    return isinstance(item, (float, np.floating)) and math.isnan(item)


def _amount_text(row: int, symbol: str, amount: object) -> str:
    """The shortest decimal text that reads back as the same double; never an exponent, which
    the plain syntax has no room for. A negative or non-finite amount is written as it is, and
    the core then says what is wrong with it."""
    kind = type(amount)
    if kind is float:
        text = repr(amount)
        if "e" not in text:
            return text[:-2] if text.endswith(".0") else text
    elif kind is int:
        return str(amount)
    if isinstance(amount, (bool, np.bool_)) or not isinstance(amount, numbers.Real):
        raise TypeError(f"row {row}: the amount of {symbol!r} must be a number, not "
                        f"{type(amount).__name__} ({amount!r})")
    if isinstance(amount, numbers.Integral):
        return str(int(amount))
    text = repr(float(amount))  # the shortest text of the double; positional unless tiny or huge
    if "e" in text:
        return np.format_float_positional(float(amount), unique=True, trim="-")
    return text[:-2] if text.endswith(".0") else text


def _symbol_text(row: int, symbol: object) -> str:
    # pymatgen's Element and Species print as their symbol; anything else must be a str.
    if type(symbol) is str:
        return symbol
    text = getattr(symbol, "symbol", symbol)
    if not isinstance(text, str):
        raise TypeError(f"row {row}: an element symbol must be a str, not "
                        f"{type(symbol).__name__} ({symbol!r})")
    return text


def _pairs(row: int, item: object) -> Iterable[Any]:
    get_el_amt_dict = getattr(item, "get_el_amt_dict", None)
    if callable(get_el_amt_dict):
        return get_el_amt_dict().items()  # type: ignore[no-any-return]
    if isinstance(item, Mapping):
        return item.items()
    if isinstance(item, (list, tuple)):
        return item
    raise TypeError(f"row {row}: a formula must be a str, a mapping {{symbol: amount}}, a "
                    f"composition (get_el_amt_dict()) or (symbol, amount) pairs, not "
                    f"{type(item).__name__} ({str(item)[:40]!r})")


def composition_formula(row: int, item: object) -> str:
    """The plain formula of a composition, in its order: {"Al": 0.5, "Co": 1} is Al0.5Co1."""
    parts = []
    for pair in _pairs(row, item):
        if not isinstance(pair, (list, tuple)) or len(pair) != 2:
            raise TypeError(f"row {row}: a component must be a (symbol, amount) pair, not "
                            f"{pair!r}")
        symbol = _symbol_text(row, pair[0])
        parts.append(symbol + _amount_text(row, symbol, pair[1]))
    return "".join(parts)


def formula_rows(items: list[Any]) -> FormulaRows:
    """The texts of the rows present, and the rows missing."""
    formulas: list[str] = []
    present: list[int] = []
    missing: list[tuple[int, str]] = []
    for row, item in enumerate(items):
        if isinstance(item, str):
            formulas.append(item)
        elif is_missing(item):
            missing.append((row, repr(item)))
            continue
        else:
            formulas.append(composition_formula(row, item))
        present.append(row)
    return FormulaRows(formulas, np.array(present, dtype=np.int64), missing)
