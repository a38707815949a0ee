"""read_results(): the program's results table, in any of its formats, as evaluate() gives it."""

from __future__ import annotations

import csv
import json
import os
from pathlib import Path
from typing import Any, Callable

import numpy as np
import pandas as pd

from . import _columns, _verdicts
from ._columns import DEFAULT, LEGACY_TO_ENGLISH, REGISTRY
from ._reference import PathLike

_BY_EXTENSION = {".tsv": "tsv", ".txt": None, ".csv": "csv", ".jsonl": "jsonl",
                 ".ndjson": "jsonl", ".json": "jsonl"}
FORMATS = ("tsv", "wyniki", "csv", "jsonl")


def _sniffed(path: PathLike) -> str:
    """The format of a file by its first line: a JSON object, tab-separated or comma-separated."""
    with open(path, "rb") as file:
        first = file.readline(1 << 16).removeprefix(b"\xef\xbb\xbf")
    if first.lstrip().startswith(b"{"):
        return "jsonl"
    return "tsv" if b"\t" in first or b"," not in first else "csv"


def _format_of(path: PathLike, format: str | None) -> str:
    if format is not None:
        if format not in FORMATS:
            raise ValueError(f"unknown format {format!r}; the formats are {', '.join(FORMATS)}")
        return "tsv" if format == "wyniki" else format
    extension = os.path.splitext(os.fspath(path))[1].lower()
    return _BY_EXTENSION.get(extension) or _sniffed(path)


# pandas' own number parser rounds correctly while a number's digits fit the 53 bits of a
# double (the digits, then one division by a power of ten): for six decimals, below 2^53 / 10^6.
# Numbers beyond that are read again from their text by Python's float(), which always does.
_EXACT_BELOW = 2.0**53 / 1e6


def _header(path: PathLike, separator: str) -> list[str]:
    with open(path, encoding="utf-8-sig", errors="replace") as file:
        line = file.readline().rstrip("\r\n")
    return [name.strip('"') for name in line.split(separator)]


def _read_typed(path: PathLike, separator: str, **layout: Any) -> pd.DataFrame:
    """The table with its number columns parsed by pandas straight to float64 (nan, inf and
    -0.000000 as the text has them), the rest as str; all of it as str when the header names a
    column twice or a number field does not parse, and _typed converts."""
    names = _header(path, separator)
    numbers = [n for n in names if (c := _columns.find(n)) is not None and c["number"]]
    common = dict(sep=separator, keep_default_na=False, encoding="utf-8-sig",
                  encoding_errors="replace", **layout)
    if len(set(names)) == len(names):
        try:
            frame = pd.read_csv(path, dtype={n: np.float64 if n in numbers else str for n in names},
                                na_values={n: ["nan"] for n in numbers}, **common)
        except ValueError:
            pass
        else:
            return _read_large_again(path, frame, names, numbers, common)
    return pd.read_csv(path, dtype=str, **common)


def _tsv_fields(path: PathLike, rows: np.ndarray, column: int, total: int) -> list[str] | None:
    """The texts of one field of some data rows of a tab-separated table, found by counting
    line ends a block at a time; None when the lines are not one a row (blank lines, which
    pandas skips)."""
    data = Path(path).read_bytes()
    block = 1 << 20
    ends = np.cumsum([data.count(b"\n", at, at + block) for at in range(0, len(data), block)])
    if len(ends) == 0 or ends[-1] - (1 if data.endswith(b"\n") else 0) != total:
        return None
    texts = []
    for row in rows:  # data row r is line r + 1, after the header
        first = int(np.searchsorted(ends, row + 1))  # the block of the line end before it
        start = first * block
        for _ in range(row + 1 - (int(ends[first - 1]) if first else 0)):
            start = data.index(b"\n", start) + 1
        end = data.find(b"\n", start)
        line = data[start:end if end >= 0 else len(data)]
        texts.append(line.rstrip(b"\r").split(b"\t")[column].decode("ascii"))
    return texts


def _read_large_again(path: PathLike, frame: pd.DataFrame, names: list[str],
                      numbers: list[str], common: dict[str, Any]) -> pd.DataFrame:
    for name in numbers:
        values = frame[name].to_numpy()
        large = np.flatnonzero(np.isfinite(values) & (np.abs(values) >= _EXACT_BELOW))
        if not len(large):
            continue
        texts = _tsv_fields(path, large, names.index(name), len(frame)) \
            if common["sep"] == "\t" else None
        if texts is None:
            texts = pd.read_csv(path, usecols=[name], dtype=str, **common)[name].to_numpy()[large]
        values = values.copy()
        values[large] = [float(text) for text in texts]
        frame[name] = values
    return frame


def _read_tsv(path: PathLike) -> pd.DataFrame:
    # index_col=False reads both layouts: the standard table, and that of wyniki.txt, whose data
    # rows end in a tab (one field more than the header). Words hold no tab and no quoting.
    return _read_typed(path, "\t", quoting=csv.QUOTE_NONE, index_col=False)


def _read_csv(path: PathLike) -> pd.DataFrame:
    return _read_typed(path, ",")


def _read_jsonl(path: PathLike) -> pd.DataFrame:
    # The json module, not pandas' reader: its numbers are the correctly rounded doubles of the
    # six-decimal texts. null stands for nan and for the infinities alike.
    with open(path, encoding="utf-8-sig", errors="replace") as file:
        records = [json.loads(line) for line in file if line.strip()]
    return pd.DataFrame.from_records(records) if records else _no_rows()


def _no_rows() -> pd.DataFrame:
    return pd.DataFrame({c["name"]: pd.Series(dtype=object) for c in DEFAULT})


_READERS: dict[str, Callable[[PathLike], pd.DataFrame]] = {
    "tsv": _read_tsv, "csv": _read_csv, "jsonl": _read_jsonl}


def _english(frame: pd.DataFrame) -> pd.DataFrame:
    """A table of the legacy header (wyniki.txt, --names legacy) under the English names."""
    renamed = {old: new for old, new in LEGACY_TO_ENGLISH.items()
               if old in frame.columns and new not in frame.columns}
    return frame.rename(columns=renamed) if renamed else frame


def _typed(frame: pd.DataFrame) -> pd.DataFrame:
    """The registry's number columns as float64 ("nan", "inf", "-0.000000" and null included),
    its text columns as str, the verdicts as categories; other columns as read."""
    frame = _english(frame)
    for column in REGISTRY:
        name = column["name"]
        if name not in frame.columns:
            continue
        values: Any = frame[name]
        if column["number"]:
            if values.dtype != np.float64:
                frame[name] = values.to_numpy(dtype=object).astype(np.float64)
        elif pd.api.types.infer_dtype(values, skipna=False) != "string":
            frame[name] = values.map(lambda v: "" if v is None else str(v)).astype(object)
        if _verdicts.is_verdict(column):
            frame[name] = _verdicts.categorical(name, frame[name].to_numpy(dtype=object))
    return frame


def read_results(path: PathLike, format: str | None = None) -> pd.DataFrame:
    """The program's results table as a DataFrame with evaluate()'s columns and types.

    format: "tsv" (both layouts: the standard table and that of wyniki.txt, whose rows end in a
    tab and CR LF; "wyniki" is the same), "csv" or "jsonl"; by default from the file's
    extension (.tsv, .csv, .jsonl) or, for any other, from its first line. The numbers are the
    six-decimal values of the text; in jsonl an empty value (null) reads as nan. A table with
    the legacy header (wyniki.txt, ``--names legacy``) comes back under the English names.
    """
    if isinstance(path, bytes) or not isinstance(path, (str, os.PathLike)):
        raise TypeError(f"path must be a str or os.PathLike, not {type(path).__name__}")
    reader = _READERS[_format_of(path, format)]
    if os.stat(path).st_size == 0:  # jsonl of no alloys; pandas refuses an empty file
        return _typed(_no_rows())
    return _typed(reader(path))
