"""The module's numbers against the program's: its table text, digit for digit, and the
library's full doubles, bit for bit."""

from __future__ import annotations

import math
import struct
import subprocess
import threading
from pathlib import Path

import numpy as np
import pytest

import hea_params
from conftest import (EXAMPLE_LIST, ENTHALPY_FILE, SPECIAL_FORMULAS, element_file_with_fe_radius,
                      formulas_of, run_program)

NUMBERS = ["VEC", "DELTA", "DELTA_CHI", "S_MIX", "T_M", "H_MIX", "OMEGA"]


def table_rows(tsv: str) -> list[list[str]]:
    """The data rows of the program's tsv, in either layout (rows ending in a tab or not)."""
    lines = tsv.replace("\r\n", "\n").split("\n")[1:]
    return [line.removesuffix("\t").split("\t") for line in lines if line]


def bits(value: float) -> bytes:
    return struct.pack("<d", value)


def library_numbers(hexfloats: Path, formulas: list[str], *files: Path) -> list[list[float]]:
    """The seven numbers of each formula as the library computes them (%a text, exact)."""
    done = subprocess.run([hexfloats, *files], input="\n".join(formulas) + "\n",
                          capture_output=True, encoding="utf-8", errors="surrogateescape",
                          check=True)
    return [[float.fromhex(word) for word in line.split()] for line in done.stdout.splitlines()]


def assert_same_bits(df, expected: list[list[float]]) -> None:
    got = df[NUMBERS].to_numpy()
    assert got.shape == (len(expected), 7)
    for row, (mine, theirs) in enumerate(zip(got, expected)):
        assert [bits(x) for x in mine] == [bits(x) for x in theirs], (row, df["FORMULA"][row])


@pytest.fixture
def lists(generated_list: Path) -> dict[str, list[str]]:
    return {"example": formulas_of(EXAMPLE_LIST), "special": SPECIAL_FORMULAS,
            "generated": formulas_of(generated_list)}


@pytest.mark.filterwarnings("ignore::hea_params.FormulaWarning")
@pytest.mark.parametrize("name", ["example", "special", "generated"])
def test_the_table_text_of_the_program(program, lists, name, tmp_path):
    # Each number written as the program writes it ("%f": six decimals, nan, inf, -0.000000)
    # must be the program's text, and that text read as a float the module's number rounded.
    formulas = lists[name]
    tsv, _ = run_program(program, "\n".join(formulas) + "\n", tmp_path)
    df = hea_params.evaluate(formulas)
    rows = table_rows(tsv)
    assert len(rows) == len(df)
    for k, (row, numbers) in enumerate(zip(rows, df[NUMBERS].to_numpy())):
        assert df["FORMULA"][k] == row[0]
        assert ["%f" % value for value in numbers] == row[1:8], (k, row[0])
        for value, text in zip(numbers, row[1:8]):
            assert math.isnan(value) or bits(float(text)) == bits(float("%.6f" % value))


@pytest.mark.filterwarnings("ignore::hea_params.FormulaWarning")
@pytest.mark.parametrize("name", ["example", "special", "generated"])
def test_the_full_doubles_of_the_library(hexfloats, lists, name):
    assert_same_bits(hea_params.evaluate(lists[name]), library_numbers(hexfloats, lists[name]))


def test_any_number_of_threads_gives_the_same_bits(lists):
    formulas = lists["generated"] * 3
    first = hea_params.evaluate(formulas, jobs=1)[NUMBERS].to_numpy()
    for jobs in (2, 7, 32):
        again = hea_params.evaluate(formulas, jobs=jobs)[NUMBERS].to_numpy()
        assert again.tobytes() == first.tobytes(), jobs


def test_two_tables_in_one_process_give_independent_results(hexfloats, lists, tmp_path):
    # Fe with another radius changes δ of every alloy holding Fe, and nothing else; both tables
    # are used at once from two threads (the evaluations run without the interpreter lock).
    other_file = element_file_with_fe_radius(tmp_path, "1.40")
    bundled = hea_params.ReferenceData.bundled()
    other = hea_params.ReferenceData.from_files(other_file, ENTHALPY_FILE)
    formulas = lists["generated"]
    results: dict[str, object] = {}

    def run(name: str, ref: hea_params.ReferenceData) -> None:
        results[name] = [hea_params.evaluate(formulas, data=ref, jobs=2) for _ in range(3)]

    threads = [threading.Thread(target=run, args=item)
               for item in (("bundled", bundled), ("other", other))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for df in results["bundled"]:
        assert_same_bits(df, library_numbers(hexfloats, formulas))
    for df in results["other"]:
        assert_same_bits(df, library_numbers(hexfloats, formulas, other_file, ENTHALPY_FILE))
    has_fe = np.array(["Fe" in f for f in formulas])
    changed = results["bundled"][0]["DELTA"].to_numpy() != results["other"][0]["DELTA"].to_numpy()
    assert has_fe.any() and (changed == has_fe).all()
