"""Fixtures of the module's tests: the built program and the library's exact-number helper
(paths set by CTest), and lists and data files made for a test."""

from __future__ import annotations

import os
import subprocess
from pathlib import Path

import pytest

SOURCE = Path(os.environ.get("HEA_SOURCE_DIR", Path(__file__).resolve().parents[2]))
EXAMPLE_LIST = SOURCE / "examples" / "lista_do_przeliczenia.txt"
ELEMENT_FILE = SOURCE / "data" / "dane_metali.txt"
ENTHALPY_FILE = SOURCE / "data" / "enthalpy_table.txt"

# Formulas at the edges of the arithmetic and of the rules, each of them one row.
SPECIAL_FORMULAS = [
    "Fe",            # one component: ΔS -0, Ω nan
    "",              # no components
    "FeMn",          # ΔH 0: Ω inf
    "Fe0Ni0",        # counts of 0: fractions 0/0
    "Fe-1Ni1",       # counts summing to 0
    "Fe1e308Ni",     # 'e' is a symbol
    "Fe1e400",       # a count out of range: malformed
    "Fe-Ni",         # a count that is no number: malformed
    "XxFe",          # an unknown symbol, with zeros
    "FeNiFe",        # a repeated symbol
    "HFe",           # H has no radius in the bundled table
    "Al0.5CoCrCuFeNi",
    "Ti2ZrNbHf0.5",
    "Fe" * 1001,     # beyond the component limit: malformed
    "Fe\u00b1Ni",     # a character beyond ASCII
    "Fe\udcb1Ni",     # the byte 0xB1 of a Latin-2 file, read with surrogateescape
    "Ni\udcc5Fe",     # a byte of a cut UTF-8 character
]


def _binary(variable: str) -> Path:
    value = os.environ.get(variable)
    if not value:
        pytest.skip(f"{variable} is not set (CTest sets it)")
    return Path(value)


@pytest.fixture(scope="session")
def program() -> Path:
    return _binary("HEA_PARAMS_BINARY")


@pytest.fixture(scope="session")
def hexfloats() -> Path:
    return _binary("HEA_HEXFLOATS_BINARY")


@pytest.fixture(scope="session")
def generated_list(program: Path, tmp_path_factory: pytest.TempPathFactory) -> Path:
    """20,000 random alloys of 2 to 7 components (gen_alloys): five chunks of rows."""
    generator = program.parent / "bench" / "gen_alloys"
    path = tmp_path_factory.mktemp("lists") / "generated.txt"
    if generator.exists():
        subprocess.run([generator, "-n", "20000", "-s", "7", "-k", "2-7", "-o", path], check=True)
    else:  # bench/ is skipped without Google Benchmark
        metals = ["Al", "Co", "Cr", "Cu", "Fe", "Mn", "Ni", "Ti", "V", "Zr", "Nb", "Mo", "Hf"]
        path.write_text("".join(f"{metals[k % 13]}{k % 7 / 4}{metals[k * 7 % 13]}Ni{k % 5}\n"
                                for k in range(20000)))
    return path


def formulas_of(path: Path) -> list[str]:
    """The first word of each line of a list file."""
    return [(line.split() or [""])[0] for line in path.read_text().splitlines()]


def run_program(program: Path, list_text: str, tmp_path: Path, *options: str) -> tuple[str, str]:
    """The program's tsv table and stderr for a list."""
    list_path = tmp_path / "list.txt"
    list_path.write_bytes(list_text.encode("utf-8", "surrogateescape"))
    out = tmp_path / "out.tsv"
    done = subprocess.run([program, *options, "-o", out, list_path], capture_output=True,
                          check=True)
    return (out.read_bytes().decode("utf-8", "surrogateescape"),
            done.stderr.decode("utf-8", "replace"))


def element_file_with_fe_radius(tmp_path: Path, word: str) -> Path:
    """The bundled element file with the radius of Fe (its 26th record) written as word: a
    different table ("1.40"), or a damaged one ("1,25" reads 1, then the comma stops it)."""
    lines = ELEMENT_FILE.read_text().splitlines()
    fields = lines[25].split()
    fields[2] = word
    lines[25] = " ".join(fields)
    path = tmp_path / "elements.txt"
    path.write_text("\n".join(lines) + "\n")
    return path
