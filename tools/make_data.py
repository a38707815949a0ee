#!/usr/bin/env python3
"""Write data/dane_metali.txt and data/enthalpy_table.txt from the reference tables.

Usage: tools/make_data.py [REFERENCE_DIR [OUTPUT_DIR]]

REFERENCE_DIR (default ../shared/data next to the repository) must hold
elements_reference.tsv, pair_enthalpy_reference.tsv and
matminer/magpie_elementdata/MiracleRadius.table. OUTPUT_DIR defaults to data/ in the
repository. See data/README.md for the sources and the rules applied here.
"""

import csv
import re
import sys
from decimal import Decimal
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ELEMENT_COUNT = 93   # records in dane_metali.txt: Z = 1 (H) .. 93 (Np)
MATRIX_SIZE = 91     # enthalpy matrix rows/columns: Z = 0 .. 90

# No CN12 metallic radius; Miracle et al. (2010) assessed radius used instead (pm).
MIRACLE_ELEMENTS = ("H", "B", "C", "N", "Si", "P", "As")
# VEC where the shell-count rule of the reference table leaves it open.
VEC_CHOICE = {**{z: "3" for z in range(58, 72)}, 90: "4", 91: "5", 92: "6", 93: "7"}

PLAIN = re.compile(r"-?[0-9]+(\.[0-9]+)?")


def checked(text):
    """The reference's number text, which must already be a plain decimal number."""
    if not PLAIN.fullmatch(text):
        sys.exit(f"not a plain decimal number: {text!r}")
    return text


def plain(text):
    """Number text without a redundant '.0' (-22.0 -> -22, -7.5 stays) and never '-0'."""
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return checked("0" if text == "-0" else text)


def read_tsv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def miracle_radii(path):
    """Line k of the table is element Z = k, in pm; returns {Z: text in Angstrom}."""
    lines = path.read_text(encoding="ascii").splitlines()
    radii = {}
    for z, word in enumerate(lines, start=1):
        word = word.strip()
        if re.fullmatch(r"[0-9]+(\.[0-9]+)?", word):
            radii[z] = plain(format(Decimal(word) / 100, "f"))
    return radii


def element_records(ref):
    rows = read_tsv(ref / "elements_reference.tsv")[:ELEMENT_COUNT]
    miracle = miracle_radii(ref / "matminer" / "magpie_elementdata" / "MiracleRadius.table")
    records = []
    for z, row in enumerate(rows, start=1):
        if int(row["Z"]) != z:
            sys.exit(f"elements_reference.tsv: row {z} has Z = {row['Z']}")
        symbol = row["symbol"]
        radius = row["radius_A"]
        if symbol in MIRACLE_ELEMENTS:
            if radius != "NA":
                sys.exit(f"{symbol}: unexpected CN12 radius {radius}")
            radius = miracle.get(z, "NA")
        vec = VEC_CHOICE.get(z, row["vec"])
        values = [radius, row["pauling"], vec, row["tm_K"]]
        records.append([symbol, str(z)] + ["0" if v == "NA" else checked(v) for v in values])
    return records


def enthalpy_matrix(ref, z_of):
    matrix = [["0"] * MATRIX_SIZE for _ in range(MATRIX_SIZE)]
    for row in read_tsv(ref / "pair_enthalpy_reference.tsv"):
        a, b, value = z_of[row["A"]], z_of[row["B"]], row["dH_kJ_per_mol"]
        if value == "NA" or a >= MATRIX_SIZE or b >= MATRIX_SIZE:
            continue
        if a == b:
            sys.exit(f"pair of an element with itself: {row}")
        for i, j in ((a, b), (b, a)):
            if matrix[i][j] != "0":
                sys.exit(f"pair given twice: {row}")
            matrix[i][j] = plain(value)
    return matrix


def main(argv):
    ref = Path(argv[1]) if len(argv) > 1 else ROOT.parent / "shared" / "data"
    out = Path(argv[2]) if len(argv) > 2 else ROOT / "data"
    records = element_records(ref)
    z_of = {row["symbol"]: int(row["Z"]) for row in read_tsv(ref / "elements_reference.tsv")}
    matrix = enthalpy_matrix(ref, z_of)

    out.mkdir(parents=True, exist_ok=True)
    with open(out / "dane_metali.txt", "w", encoding="ascii", newline="\n") as f:
        f.writelines(" ".join(r) + "\n" for r in records)
    with open(out / "enthalpy_table.txt", "w", encoding="ascii", newline="\n") as f:
        f.writelines(" ".join(r) + "\n" for r in matrix)

    by_symbol = {r[0]: r for r in records}
    pair = lambda a, b: matrix[z_of[a]][z_of[b]]
    filled = sum(v != "0" for r in matrix for v in r) // 2
    print(f"wrote {out / 'dane_metali.txt'}: {len(records)} records, {records[0][0]}..{records[-1][0]}")
    print(f"wrote {out / 'enthalpy_table.txt'}: {MATRIX_SIZE} x {MATRIX_SIZE}, {filled} non-zero pairs")
    for s in ("Al", "Fe", "Cr", "B", "Ce", "U"):
        print("  {} Z={} r={} X={} VEC={} Tm={}".format(*by_symbol[s]))
    for a, b in (("Al", "Ni"), ("Co", "Cr"), ("Cr", "Mn"), ("Fe", "Ni"), ("H", "P")):
        print(f"  dH {a}-{b} = {pair(a, b)} = {pair(b, a)} kJ/mol")


if __name__ == "__main__":
    main(sys.argv)
