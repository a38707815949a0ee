"""What evaluate() says about doubtful formulas: the program's warning texts as FormulaWarning,
the strict errors, and a long evaluation that Ctrl-C stops."""

from __future__ import annotations

import pickle
import re
import subprocess
import threading
import time
import _thread
import warnings

import numpy as np
import pytest

import hea_params
from conftest import SPECIAL_FORMULAS, run_program


def module_notes(formulas: list[str], **arguments) -> list[tuple[int, str]]:
    """(row, text) of each FormulaWarning, the row 1-based as a list line."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        hea_params.evaluate(formulas, **arguments)
    notes = []
    for warning in caught:
        assert warning.category is hea_params.FormulaWarning
        row, text = re.fullmatch(r"row (\d+): (.*)", str(warning.message), re.S).groups()
        notes.append((int(row) + 1, text))
    return notes


def program_notes(stderr: str) -> list[tuple[int, str]]:
    return [(int(line), text) for line, text in
            re.findall(r"^hea-params: [^:]*list\.txt:(\d+): (.*)$", stderr, re.M)]


def test_the_warnings_are_the_programs_texts_in_the_same_order(program, tmp_path):
    # H has no radius in the bundled table: that note comes once per run, at its first use.
    formulas = SPECIAL_FORMULAS + ["HNi", "FeNiFeNi", "2Fe", "V.5", "AlCoCrFeNi_2", "Xx" * 9]
    _, stderr = run_program(program, "\n".join(formulas) + "\n", tmp_path)
    expected = program_notes(stderr)
    assert len(expected) >= 12
    assert module_notes(formulas) == expected


def test_the_warnings_of_a_formula_are_given_again_in_the_next_call():
    assert len(module_notes(["HFe"])) == len(module_notes(["HFe"])) == 1


def test_a_malformed_formula_is_nan_and_an_unknown_symbol_counts_with_zeros():
    with pytest.warns(hea_params.FormulaWarning):
        df = hea_params.evaluate(["Fe-Ni", "XxFe"])
    assert df.iloc[0, 1:8].isna().all()
    assert df["VEC"][1] == 4.0  # (0 + 8) / 2: Xx takes part with VEC 0
    assert df["DELTA"][1] == 100.0


def test_beyond_twenty_warnings_the_rest_are_counted():
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        df = hea_params.evaluate([f"Fe-Ni{k}" for k in range(30)] + ["Fe"], jobs=4)
    texts = [str(w.message) for w in caught]
    assert len(texts) == 21
    assert texts[19].startswith("row 19: formula 'Fe-Ni19'")
    assert texts[20] == "10 more warnings about the formulas are not shown (only the first 20 are)"
    assert len(df) == 31 and df["VEC"][30] == 8.0


@pytest.mark.parametrize("formulas, row, fault", [
    (["FeNi", "XxFe", "Fe-Ni"], 1, "formula 'XxFe': unknown element symbol 'Xx'"),
    (["FeNi", "FeNiFe", "Fe-Ni"], 1, "formula 'FeNiFe': the symbol 'Fe' occurs more than once"),
    (["AlCoCrFeNi", "CoCrFeMnNi", "Fe-Ni", "XxFe"], 2,
     "formula 'Fe-Ni': the count '-Ni' is not a decimal number"),
    (["Fe"] * 9000 + ["HXx"], 9000, "formula 'HXx': unknown element symbol 'Xx'"),
])
def test_strict_stops_where_the_program_does(program, tmp_path,
                                                                       formulas, row, fault):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        with pytest.raises(hea_params.FormulaError) as raised:
            hea_params.evaluate(formulas, strict=True, jobs=3)
    assert isinstance(raised.value, ValueError)
    assert str(raised.value).startswith(f"row {row}: {fault}")
    assert raised.value.row == row and raised.value.formula == formulas[row]
    again = pickle.loads(pickle.dumps(raised.value))
    assert (str(again), again.row, again.formula) == (str(raised.value), row, formulas[row])
    assert all(int(str(w.message).split()[1].rstrip(":")) < row for w in caught)
    done = subprocess.run([program, "--strict", "-o", tmp_path / "out.tsv", "-"],
                          input="\n".join(formulas) + "\n", capture_output=True, text=True)
    assert done.returncode == 2
    assert f"(standard input):{row + 1}: error (--strict)" in done.stderr


def test_strict_lets_elements_without_data_through():
    with pytest.warns(hea_params.FormulaWarning):
        df = hea_params.evaluate(["HFe"], strict=True)
    assert np.isfinite(df["VEC"]).all()


def test_a_long_evaluation_stops_on_ctrl_c():
    # Without the lock the interpreter cannot run its signal handlers: the evaluation must let
    # them run, and end, long before it would have ended by itself (a KeyboardInterrupt after
    # the whole run would look the same but for the time).
    formulas = ["AlCoCrFeNiTi0.5Mo0.1"] * 2_000_000
    start = time.perf_counter()
    hea_params.evaluate(formulas, jobs=1, columns=["VEC"])
    whole_run = time.perf_counter() - start
    timer = threading.Timer(0.05, _thread.interrupt_main)
    start = time.perf_counter()
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            hea_params.evaluate(formulas, jobs=1, columns=["VEC"])
    finally:
        timer.cancel()
    assert time.perf_counter() - start < whole_run / 2
