#!/usr/bin/env python3
"""The batch tables as pandas reads them: the default tsv and csv with a plain read_csv, jsonl
with read_json(lines=True), all giving the same frame; the wyniki layout with index_col=False.

Usage: pandas_test.py PROGRAM (run by Debian's python3, which has pandas)
"""

import io
import math
import os
import subprocess
import sys

import pandas

LIST = (b"AlCoCrFeNi AC BCC Ref1\n"
        b"CoCrFeMnNi HOM FCC\n"  # a missing word
        b"Fe-Ni\n"               # a malformed formula: seven nan
        b"FeMn AC\n"             # no enthalpy: Omega inf
        b"\n")                   # an empty line: a row with no components
COLUMNS = ["FORMULA", "VEC", "DELTA", "DELTA_CHI", "S_MIX", "T_M", "H_MIX", "OMEGA",
           "CONDITION", "STRUCTURE", "SOURCE"]
# the header of the legacy layout, column for column
LEGACY = ["WZOR", "VEC", "DELTA", "CHI", "ENTROPIA", "T_TOPNIENIA", "ENTALPIA", "OMEGA",
          "WARUNKI_PRZETWARZANIA", "STRUKTURA", "ZRODLO"]


def table(program, fmt):
    done = subprocess.run([program, "--format", fmt, "-"], input=LIST, capture_output=True,
                          env={**os.environ, "LC_ALL": "C", "LANGUAGE": ""}, check=True)
    return done.stdout


def frames(program):
    yield "tsv", pandas.read_csv(io.BytesIO(table(program, "tsv")), sep="\t")
    yield "csv", pandas.read_csv(io.BytesIO(table(program, "csv")))
    # pandas parses JSON numbers to the nearest double only when asked
    yield "jsonl", pandas.read_json(io.BytesIO(table(program, "jsonl")), lines=True,
                                    precise_float=True)
    yield "wyniki", pandas.read_csv(io.BytesIO(table(program, "wyniki")), sep="\t",
                                    index_col=False)


def same(a, b):
    if isinstance(a, float) and isinstance(b, float):
        return (math.isnan(a) and math.isnan(b)) or a == b
    return a == b


def check(name, frame, reference):
    header = LEGACY if name == "wyniki" else COLUMNS
    assert list(frame.columns) == header, f"{name}: columns {list(frame.columns)}"
    frame = frame.set_axis(COLUMNS, axis=1)
    assert len(frame) == 5, f"{name}: {len(frame)} rows"
    assert frame["VEC"][0] == 7.2 and frame["SOURCE"][0] == "Ref1", f"{name}: first row shifted"
    assert math.isnan(frame["OMEGA"][2]), f"{name}: malformed formula not nan"
    for column in COLUMNS[1:8]:
        for k in range(5):
            got, want = float(frame[column][k]), float(reference[column][k])
            if name == "jsonl" and math.isinf(want):
                want = math.nan  # jsonl has null for the infinities
            assert same(got, want), f"{name}: {column}[{k}] {got} != {want}"


def main():
    program = sys.argv[1]
    reference = None
    for name, frame in frames(program):
        if reference is None:
            reference = frame
            assert math.isinf(frame["OMEGA"][3]), "tsv: inf not read as infinity"
        check(name, frame, reference)
        print(f"ok - {name}: {len(frame)} rows, {len(frame.columns)} columns")


if __name__ == "__main__":
    main()
