"""evaluate(): a list of alloy formulas to the program's results table, as a DataFrame."""

from __future__ import annotations

import operator
import warnings
from typing import Any, Hashable, Iterable, Union

import numpy as np
import pandas as pd

from . import _columns, _core, _inputs, _table
from ._errors import DataError, DataWarning, FormulaError, FormulaWarning
from ._reference import PathLike, ReferenceData

# Warnings shown one by one in a call; the rest are counted in one more, so that a table of a
# million bad formulas does not flood a notebook.
NOTE_LIMIT = 20
MAX_JOBS = 4096  # as the program's -j

Formulas = Union[Iterable[str], pd.DataFrame]


def _jobs(jobs: object) -> int:
    if jobs is None:
        return int(_core.default_jobs())
    if isinstance(jobs, bool):
        raise TypeError("jobs must be a whole number of threads, not bool")
    try:
        count = operator.index(jobs)  # type: ignore[arg-type]
    except TypeError:
        raise TypeError(f"jobs must be a whole number of threads, not "
                        f"{type(jobs).__name__}") from None
    if not 1 <= count <= MAX_JOBS:
        raise ValueError(f"jobs must be between 1 and {MAX_JOBS}, not {count}")
    return count


def _reference(data: object, elements: PathLike | None, enthalpy: PathLike | None,
               strict: bool) -> ReferenceData:
    if data is not None:
        if elements is not None or enthalpy is not None:
            raise TypeError("give the tables either as data= or as elements=/enthalpy=, not both")
        if not isinstance(data, ReferenceData):
            raise TypeError(f"data must be a ReferenceData, not {type(data).__name__}")
        ref = data  # its damage was warned about when it was read
    else:
        ref = ReferenceData._read(elements, enthalpy)
        if not strict:
            for issue in ref.issues:
                warnings.warn(issue, DataWarning, stacklevel=3)
    if strict and ref.issues:
        more = f" (and {len(ref.issues) - 1} more)" if len(ref.issues) > 1 else ""
        raise DataError(f"damaged data file (strict=True): {ref.issues[0]}{more}")
    return ref


def _report(result: dict[str, Any]) -> None:
    """The warnings of the rows in row order, then the strict error that ended the run."""
    for row, text in result["notes"]:
        warnings.warn(f"row {row}: {text}", FormulaWarning, stacklevel=3)
    if result["more_notes"]:
        warnings.warn(f"{result['more_notes']} more warnings about the formulas are not shown "
                      f"(only the first {NOTE_LIMIT} are)", FormulaWarning, stacklevel=3)
    if result["stop"] is not None:
        row, text = result["stop"]
        raise FormulaError(f"row {row}: {text}", row=row, formula=result["formulas"][row])


def _word(name: str, value: object, words: tuple[str, ...]) -> str:
    if not isinstance(value, str) or value not in words:
        raise ValueError(f"{name} must be one of {', '.join(map(repr, words))}, not {value!r}")
    return value


def evaluate(formulas: Formulas, *, elements: PathLike | None = None,
             enthalpy: PathLike | None = None, data: ReferenceData | None = None,
             columns: Iterable[str] | str | None = None, jobs: int | None = None,
             strict: bool = False, formula: Hashable = "formula", radii: str = "bundled",
             syntax: str = "plain", groups: str = "multiplier",
             basis: str = "mole", temperature: float | str | Hashable = 1000.0) -> pd.DataFrame:
    """The design parameters of each alloy formula: the program's results table as a DataFrame.

    One row per formula, in input order, with the columns of the batch program's table
    (FORMULA, VEC, DELTA, DELTA_CHI, S_MIX, T_M, H_MIX, OMEGA, CONDITION, STRUCTURE, SOURCE)
    and the same values, bit for bit: numbers as float64, with nan and +-inf where the table
    has them; texts as str.

    formulas: an iterable of str (white space around a formula is ignored, as around the first
        word of a list line), a Series (its index is kept) or a DataFrame (its index is kept):
        the column ``formula`` holds the formulas, and the columns CONDITION, STRUCTURE and
        SOURCE (or their legacy names), when present, the list's three descriptive words.
    elements, enthalpy: paths of an element file and a pair enthalpy matrix, as the program's
        -e and -m (the bundled tables when left out); or give ``data``, a ReferenceData.
    columns: the names of the columns wanted, in that order, from the program's registry
        (``hea_params.columns()``; a legacy name stands for its English one, under which the
        column comes back); "all" for every one; default: the eleven of the results
        table. The literature's further columns (DELTA_W, LAMBDA, S_E, the verdicts, ...) are
        computed only when asked for.
    radii: the radius set of every radius-based column: "bundled" (the element table's),
        "guo-liu-2011" or "kittel-cn12", as the program's --radii.
    syntax: "plain" (the program's formulas) or "extended" (brackets and groups, (FeNi)2Al, and
        designations, Ti-6Al-4V), as --formula; with "extended", groups ("multiplier" or
        "total") and basis ("mole" or "wt", weight percent) as --groups and --basis.
    temperature: the temperature of HF_BOUND, K1CR, SS_TROPAREVSKY2015 and SS_SENKOV2016, as the
        program's --temperature: a number of kelvin above 0 for every row (default 1000), "tm"
        for each alloy's melting temperature, or, with a DataFrame, the name of one of its
        columns holding each row's temperature in K (nan there gives nan and n/a).
    jobs: worker threads (default: the program's rule, all cores but one).
    strict: a malformed formula or an unknown element symbol raises FormulaError, and a
        damaged data file DataError, instead of the warning.

    A malformed formula gives seven nan, an unknown symbol takes part with zeros; each gives a
    FormulaWarning with the program's text, after the row's position ("row 3: wzor ...").
    """
    strict_flag, threads = _strict(strict), _jobs(jobs)
    reading = (_word("radii", radii, tuple(_core.radius_sets())),
               _word("syntax", syntax, ("plain", "extended")),
               _word("groups", groups, ("multiplier", "total")),
               _word("basis", basis, ("mole", "wt")))
    if syntax == "plain" and (groups, basis) != ("multiplier", "mole"):
        raise ValueError("groups and basis need syntax='extended'")
    chosen = _columns.choose(columns)
    rows = _inputs.read_input(formulas, formula)
    heat = _temperature(temperature, formulas)
    ref = _reference(data, elements, enthalpy, strict_flag)  # the arguments checked first
    slots = [c["slot"] for c in chosen if c["number"]]
    text_slots = [c["index"] for c in chosen if c["computed"]]
    result = _core.evaluate_formulas(rows.formulas, ref._tables, slots, text_slots, threads,
                                     strict_flag, NOTE_LIMIT, *reading, *heat)
    _report(result)
    texts = {"formula": result["formulas"], **rows.words}
    return _table.frame(chosen, len(rows.formulas), result["numbers"], texts, rows.index,
                        result["texts"])


def _kelvin(value: object) -> float:
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, float, np.number)):
        raise TypeError(f"temperature must be a number of kelvin, 'tm' or a column name, not "
                        f"{type(value).__name__}")
    kelvin = float(value)
    if not (np.isfinite(kelvin) and kelvin > 0):
        raise ValueError(f"temperature must be a number of kelvin above 0, not {value!r}")
    return kelvin


def _temperature(value: object, formulas: object) -> tuple[bool, float, np.ndarray]:
    """(each alloy's T_m, the one temperature, one per row or none) for the core."""
    none = np.empty(0, dtype=np.float64)
    if isinstance(value, str) and value == "tm":
        return True, 1000.0, none
    if isinstance(formulas, pd.DataFrame) and not isinstance(value, (int, float, np.number)):
        if value not in formulas.columns or isinstance(formulas[value], pd.DataFrame):
            raise ValueError(f"temperature {value!r} is neither a number, 'tm' nor one column "
                             f"of the DataFrame")
        column = pd.to_numeric(formulas[value], errors="coerce").to_numpy(dtype=np.float64)
        if np.any(column <= 0) or np.any(np.isinf(column)):
            raise ValueError(f"the temperatures of column {value!r} must be above 0 and finite")
        return False, 1000.0, np.ascontiguousarray(column)
    if isinstance(value, str):
        raise ValueError(f"temperature must be a number of kelvin, 'tm', or a column of a "
                         f"DataFrame of formulas, not {value!r}")
    return False, _kelvin(value), none


def _strict(strict: object) -> bool:
    if not isinstance(strict, (bool, np.bool_)):
        raise TypeError(f"strict must be True or False, not {type(strict).__name__}")
    return bool(strict)
