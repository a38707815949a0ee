"""read_results(): the program's tables in tsv (both layouts), csv and jsonl, as evaluate()
gives them."""

from __future__ import annotations

import subprocess
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

import hea_params
from conftest import EXAMPLE_LIST

# Special values in a list: nan (malformed, a single component's Ω), inf (ΔH = 0), -0 (ΔS of
# one component), a formula that looks like a number, and words with a comma and a quote.
LIST = ("CoCrFeMnNi AC FCC Cantor2004\nFe-Ni AC FCC x\nFeMn AC BCC y\nFe HOM\n"
        "1e5 AC FCC+BCC a,b\nAlCoCrFeNi AC BCC q\"t\n\nNA nan NaN null\n")


def write_table(program: Path, tmp_path: Path, format: str, name: str) -> Path:
    path = tmp_path / name
    (tmp_path / "list.txt").write_text(LIST)
    subprocess.run([program, "--format", format, "-o", path, tmp_path / "list.txt"],
                   check=True, capture_output=True)
    return path


def standard_tsv(wyniki: Path, path: Path) -> Path:
    """The standard layout of the same table: LF, no tab after a row's last field."""
    lines = wyniki.read_bytes().decode().split("\r\n")
    path.write_text("".join(line.removesuffix("\t") + "\n" for line in lines if line))
    return path


@pytest.fixture
def expected() -> pd.DataFrame:
    """The list evaluated by the module, its numbers rounded as the table writes them."""
    lines = [line.split() + [""] * 4 for line in LIST.splitlines()]
    frame = pd.DataFrame([words[:4] for words in lines],
                         columns=["formula", "CONDITION", "STRUCTURE", "SOURCE"])
    with pytest.warns(hea_params.FormulaWarning):
        df = hea_params.evaluate(frame)
    numbers = df.columns[1:8]
    df[numbers] = df[numbers].applymap(lambda v: float("%.6f" % v))
    return df


@pytest.mark.parametrize("format, name", [
    ("tsv", "out.tsv"), ("tsv", "wyniki.txt"), ("csv", "out.csv"), ("csv", "out.dat"),
    ("jsonl", "out.jsonl"), ("jsonl", "out"),
])
def test_each_format_reads_back_as_evaluate_gives_it(program, tmp_path, expected, format, name):
    df = hea_params.read_results(write_table(program, tmp_path, format, name))
    if format == "jsonl":  # null stands for nan and inf alike
        expected = expected.replace([np.inf, -np.inf], np.nan)
    pd.testing.assert_frame_equal(df, expected)
    assert np.signbit(df["S_MIX"][3])  # -0.000000 of one component


def test_the_standard_tsv_layout_reads_as_the_wyniki_layout(program, tmp_path, expected):
    wyniki = write_table(program, tmp_path, "wyniki", "wyniki.txt")
    standard = standard_tsv(wyniki, tmp_path / "standard.tsv")
    assert all(line.count("\t") == 10 for line in standard.read_text().splitlines())
    for name in ("standard.tsv", "wyniki.txt"):
        pd.testing.assert_frame_equal(hea_params.read_results(tmp_path / name), expected)
    pd.testing.assert_frame_equal(hea_params.read_results(standard, format="wyniki"), expected)


def test_a_jsonl_table_of_no_alloys_has_every_column(tmp_path):
    path = tmp_path / "none.jsonl"
    path.write_text("")
    df = hea_params.read_results(path)
    assert len(df) == 0 and list(df.columns) == list(hea_params.evaluate([]).columns)
    assert df["VEC"].dtype == np.float64


def test_the_example_list_reads_back(program, tmp_path):
    out = tmp_path / "wyniki.tsv"
    subprocess.run([program, "-o", out, EXAMPLE_LIST], check=True)
    df = hea_params.read_results(out)
    assert len(df) == 23 and df["STRUCTURE"][0] == "FCC"


@pytest.mark.parametrize("path, format, error", [
    ("results.tsv", "xlsx", ValueError), ("no_such.tsv", None, FileNotFoundError),
    (b"results.tsv", None, TypeError),
])
def test_bad_arguments(path, format, error):
    with pytest.raises(error):
        hea_params.read_results(path, format)


@pytest.mark.parametrize("separator, name", [("\t", "t.tsv"), (",", "t.csv")])
def test_numbers_read_back_to_the_doubles_of_their_text(tmp_path, separator, name):
    """Bit for bit, the large values too, whose digits no longer fit a double's mantissa."""
    texts = ["7.200000", "-0.000000", "inf", "-inf", "nan", "9007199254.740993",
             "123456789012.123456", "100000000000000000000.000000", "0.000001"]
    lines = [separator.join(["FORMULA", "VEC", "ENTALPIA"])]
    lines += [separator.join(["Fe", text, text]) for text in texts]
    path = tmp_path / name
    path.write_text("\n".join(lines) + "\n")
    df = hea_params.read_results(path)
    expected = np.array([float(text) for text in texts])
    for column in ("VEC", "H_MIX"):  # the legacy name read as its English one
        assert df[column].dtype == np.float64
        assert df[column].to_numpy().view(np.int64).tolist() == expected.view(np.int64).tolist()


def test_a_number_column_that_does_not_parse_raises(tmp_path):
    path = tmp_path / "bad.tsv"
    path.write_text("FORMULA\tVEC\nFe\tabc\n")
    with pytest.raises(ValueError):
        hea_params.read_results(path)
