"""read_results(): the program's results table, in any of its formats, as evaluate() gives it."""

from __future__ import annotations

import csv
import json
import os
from typing import Any, Callable

import numpy as np
import pandas as pd

from . import _verdicts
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


def _read_tsv(path: PathLike) -> pd.DataFrame:
    # index_col=False reads both layouts: the standard table, and that of wyniki.txt, whose data
    # rows end in a tab (one field more than the header). Words hold no tab and no quoting.
    return pd.read_csv(path, sep="\t", quoting=csv.QUOTE_NONE, index_col=False, dtype=str,
                       keep_default_na=False, encoding="utf-8-sig", encoding_errors="replace")


def _read_csv(path: PathLike) -> pd.DataFrame:
    return pd.read_csv(path, dtype=str, keep_default_na=False, encoding="utf-8-sig",
                       encoding_errors="replace")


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
