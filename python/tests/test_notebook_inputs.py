"""What a notebook hands the module: compositions instead of formulas, missing values, its own
frame to be extended, one alloy at a time; and what it takes back: categories, citations, a
featurizer in matminer's manner."""

from __future__ import annotations

import math
import sys
import warnings

import numpy as np
import pandas as pd
import pytest

import hea_params
from hea_params._verdicts import CLASSES

NUMBERS = ["VEC", "DELTA", "DELTA_CHI", "S_MIX", "T_M", "H_MIX", "OMEGA"]


class Composition:
    """pymatgen's Composition as far as the module may rely on it: get_el_amt_dict(), and a
    mapping of elements (objects with a symbol) to amounts."""

    class Element:
        def __init__(self, symbol: str) -> None:
            self.symbol = symbol

    def __init__(self, amounts: dict[str, float]) -> None:
        self.amounts = amounts

    def get_el_amt_dict(self) -> dict[str, float]:
        return dict(self.amounts)


def bits(frame: pd.DataFrame) -> list[list[int]]:
    return frame[NUMBERS].to_numpy().view(np.int64).tolist()


@pytest.mark.parametrize("alloy", [
    {"Al": 0.5, "Co": 1, "Cr": 1.0, "Cu": 1, "Fe": 1, "Ni": 1},
    Composition({"Al": 0.5, "Co": 1.0, "Cr": 1.0, "Cu": 1.0, "Fe": 1.0, "Ni": 1.0}),
    [("Al", 0.5), ("Co", 1), ("Cr", 1), ("Cu", 1), ("Fe", 1), ("Ni", np.int64(1))],
    ((Composition.Element("Al"), np.float64(0.5)), ("Co", 1), ("Cr", 1), ("Cu", 1), ("Fe", 1),
     ("Ni", 1)),
], ids=["dict", "composition", "pairs", "elements"])
def test_a_composition_gives_the_bits_of_its_formula(alloy):
    assert bits(hea_params.evaluate([alloy])) == bits(hea_params.evaluate(["Al0.5CoCrCuFeNi"]))


@pytest.mark.parametrize("amount, text", [
    (1 / 3, "0.3333333333333333"),  # the shortest text that reads back to the same double
    (1e-7, "0.0000001"),            # never an exponent, which a plain formula cannot hold
    (2.5e20, "250000000000000000000"),
    (np.float32(0.1), "0.10000000149011612"),
])
def test_amounts_are_written_to_read_back_exactly(amount, text):
    df = hea_params.evaluate([{"Fe": amount, "Ni": 1}], columns=["FORMULA", "VEC"])
    assert df["FORMULA"][0] == f"Fe{text}Ni1"
    assert df["VEC"][0] == hea_params.evaluate([f"Fe{text}Ni1"], columns=["VEC"])["VEC"][0]


def test_a_negative_amount_gets_the_programs_warning():
    with pytest.warns(hea_params.FormulaWarning, match="row 0: formula 'Fe-1Ni1'"):
        df = hea_params.evaluate([{"Fe": -1, "Ni": 1}], columns=["VEC", "STATUS"])
    assert math.isnan(df["VEC"][0]) and df["STATUS"][0] != "ok"


@pytest.mark.parametrize("missing", [None, float("nan"), np.nan, pd.NA, pd.NaT],
                         ids=["None", "nan", "np.nan", "pd.NA", "pd.NaT"])
def test_a_missing_row_is_nan_with_a_finding(missing):
    formulas = ["AlCoCrFeNi", missing, {"Co": 1, "Ni": 1}]
    with pytest.warns(hea_params.FormulaWarning, match=r"row 1: no formula") as caught:
        df = hea_params.evaluate(formulas, columns="all")
    assert len(caught) == 1 and caught[0].filename == __file__  # the warning names this line
    assert df["STATUS"].tolist() == ["ok", "missing", "ok"]
    assert df["FORMULA"].tolist() == ["AlCoCrFeNi", "", "Co1Ni1"]
    numbers = [c["name"] for c in hea_params.columns() if c["name"] in df and
               df[c["name"]].dtype == np.float64]
    assert df.loc[1, numbers].isna().all()
    assert df.loc[[0, 2], "VEC"].round(6).tolist() == [7.2, 9.5]
    assert (df.loc[1, list(CLASSES)] == "n/a").all()


def test_a_series_with_missing_values_keeps_its_index_and_per_row_temperatures():
    frame = pd.DataFrame({"formula": pd.array(["NbMoTaW", None, "HfNbTaTiZr"], dtype="string"),
                          "T": [1200.0, 900.0, 1500.0]}, index=["a", "b", "c"])
    with pytest.warns(hea_params.FormulaWarning):
        df = hea_params.evaluate(frame, columns=["K1CR"], temperature="T")
    alone = hea_params.evaluate(frame.loc[["a", "c"]], columns=["K1CR"], temperature="T")
    assert list(df.index) == ["a", "b", "c"] and math.isnan(df["K1CR"]["b"])
    assert df["K1CR"][["a", "c"]].tolist() == alone["K1CR"].tolist()


def test_under_strict_a_missing_row_is_an_error_unless_an_earlier_row_stopped():
    with pytest.raises(hea_params.FormulaError, match="row 1: no formula") as error:
        hea_params.evaluate(["Fe", None, "XxFe"], strict=True)
    assert error.value.row == 1
    with pytest.raises(hea_params.FormulaError, match="row 0: formula 'XxFe'"):
        hea_params.evaluate(["XxFe", None], strict=True)


def test_verdicts_are_categories_of_their_rules_classes():
    df = hea_params.evaluate(["AlCoCrFeNi", "NbMoTaW", "Fe-Ni"], columns="all")
    for name, classes in CLASSES.items():
        assert df[name].dtype == "category", name
        assert list(df[name].cat.categories) == [*classes, "n/a"], name
    assert df["STATUS"].dtype == object and df["COMPOSITION"].dtype == object


def test_every_verdict_column_has_its_classes():
    verdicts = [c["name"] for c in hea_params._columns.REGISTRY
                if hea_params._verdicts.is_verdict(c)]
    assert sorted(verdicts) == sorted(CLASSES)


def test_a_class_outside_the_table_is_kept_not_lost():
    column = hea_params._verdicts.categorical("SS_YZ2012", np.array(["SS", "new", "n/a"],
                                                                     dtype=object))
    assert list(column) == ["SS", "new", "n/a"]


def test_featurize_appends_to_the_users_frame():
    frame = pd.DataFrame({"alloy": ["AlCoCrFeNi", None, "CoCrFeMnNi"], "y": [1.0, 2.0, 3.0]},
                         index=[7, 7, 3])  # a repeated label too
    with pytest.warns(hea_params.FormulaWarning):
        out = hea_params.featurize(frame, formula="alloy", columns=["VEC", "SS_GUO2013"],
                                   prefix="hea_")
    assert list(out.columns) == ["alloy", "y", "hea_VEC", "hea_SS_GUO2013"]
    assert list(out.index) == [7, 7, 3] and out["y"].tolist() == [1.0, 2.0, 3.0]
    assert out["hea_SS_GUO2013"].dtype == "category"
    assert out["hea_VEC"].round(6).tolist()[::2] == [7.2, 8.0]
    assert list(frame.columns) == ["alloy", "y"]  # the user's frame itself is left as it was


def test_featurize_gives_the_seven_parameters_by_default():
    out = hea_params.featurize(pd.DataFrame({"formula": ["AlCoCrFeNi"]}))
    assert list(out.columns) == ["formula", *NUMBERS]


def test_a_clash_of_names_asks_for_a_prefix():
    frame = pd.DataFrame({"formula": ["Fe"], "VEC": [1.0]})
    with pytest.raises(ValueError, match=r"'VEC'.*prefix="):
        hea_params.featurize(frame)
    assert "hea_VEC" in hea_params.featurize(frame, prefix="hea_").columns


def test_citations_are_bibtex_of_the_columns_papers():
    text = hea_params.citations(["FORMULA", "OMEGA", "SS_YZ2012", "DELTA_W", "T_M"])
    keys = [line.split("{")[1].rstrip(",") for line in text.splitlines()
            if line.startswith("@")]
    assert keys == ["yang2012prediction", "zhang2008rules"]  # each paper once
    assert "doi = {10.1016/j.matchemphys.2011.11.021}" in text
    assert hea_params.citations(["FORMULA", "T_M"]) == ""


def test_every_column_that_names_a_paper_has_its_entry():
    for column in hea_params.columns():
        source = column["source"]
        if any(ch.isdigit() for ch in source) and "data/" not in source:
            assert hea_params._citations.papers_of(source), column["name"]


def test_parameters_of_one_alloy_are_evaluates_values():
    row = hea_params.parameters("AlCoCrFeNi", columns=["FORMULA", *NUMBERS, "SS_YZ2012"])
    table = hea_params.evaluate(["AlCoCrFeNi"], columns=["FORMULA", *NUMBERS, "SS_YZ2012"])
    assert row == {name: table[name][0] for name in table.columns}
    assert hea_params.parameters({"Al": 1, "Ni": 1}, ["VEC"]) == {"VEC": 6.5}
    with pytest.warns(hea_params.FormulaWarning, match="no formula"):
        assert math.isnan(hea_params.parameters(None)["VEC"])
    with pytest.warns(hea_params.FormulaWarning, match="unknown element symbol 'Xx'"):
        hea_params.parameters("XxFe")
    with pytest.raises(hea_params.FormulaError):
        hea_params.parameters("XxFe", strict=True)


def test_the_featurizer_in_matminers_manner():
    featurizer = hea_params.HEAFeaturizer(columns=["VEC", "OMEGA", "SS_YZ2012"])
    assert featurizer.feature_labels() == ["VEC", "OMEGA", "SS_YZ2012"]
    values = featurizer.featurize(Composition({"Al": 1.0, "Co": 1.0, "Cr": 1.0, "Fe": 1.0,
                                               "Ni": 1.0}))
    assert values[0] == hea_params.parameters("AlCoCrFeNi")["VEC"] and values[2] == "SS"
    assert any("yang2012prediction" in entry for entry in featurizer.citations())
    assert featurizer.implementors()
    frame = pd.DataFrame({"composition": ["AlCoCrFeNi", "NbMoTaW"]})
    out = featurizer.featurize_dataframe(frame, "composition")
    assert out.columns.tolist() == ["composition", "VEC", "OMEGA", "SS_YZ2012"]
    assert featurizer.featurize_many(["AlCoCrFeNi"]) == [values]


def test_without_matminer_the_featurizer_is_a_plain_class():
    if "matminer" in sys.modules:
        pytest.skip("matminer is imported here")
    assert hea_params.HEAFeaturizer.__mro__[1:] == (object,)


def test_the_featurizer_warns_at_the_callers_line():
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        hea_params.HEAFeaturizer().featurize("XxFe")
    assert [w.filename for w in caught] == [__file__]
