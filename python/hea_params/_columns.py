"""The results columns: the program's column registry, and the choice of columns for a table."""

from __future__ import annotations

from typing import Any, Iterable

from . import _core

#: Every column of the program's results table, in its order: name, whether it holds numbers,
#: slot (a number index, or the name of a text: formula, condition, structure, source), unit,
#: description, source.
REGISTRY: tuple[dict[str, Any], ...] = tuple(_core.column_registry())
_BY_NAME = {column["name"]: column for column in REGISTRY}


def _names(columns: object) -> list[object]:
    if isinstance(columns, (str, bytes)):
        raise TypeError(f"columns must be a list of column names, not one {type(columns).__name__}"
                        f" (write columns=[{columns!r}])")
    try:
        return list(columns)  # type: ignore[call-overload]
    except TypeError:
        raise TypeError(f"columns must be a list of column names, not "
                        f"{type(columns).__name__}") from None


def choose(columns: Iterable[str] | None) -> list[dict[str, Any]]:
    """The registry entries of the columns named, in that order (all of them for None)."""
    if columns is None:
        return list(REGISTRY)
    chosen: list[dict[str, Any]] = []
    for name in _names(columns):
        if not isinstance(name, str):
            raise TypeError(f"a column name must be a str, not {type(name).__name__}")
        if name not in _BY_NAME:
            raise ValueError(f"unknown column {name!r}; the columns are "
                             + ", ".join(c["name"] for c in REGISTRY))
        if any(c["name"] == name for c in chosen):
            raise ValueError(f"column {name!r} is named twice")
        chosen.append(_BY_NAME[name])
    return chosen


def unit(name: str) -> str:
    """The unit of a column as the registry gives it ("" when it has none)."""
    return str(_BY_NAME[name]["unit"])
