#!/usr/bin/env python3
"""Golden outputs: runs the built program on fixed fixtures and compares the sha256 of every
output (stdout, stderr, the results file, the exit status) with tests/golden/expected.txt.

Usage: golden.py PROGRAM [--update]

GOLDEN_LANGUAGE=pl runs it with the Polish catalogue, against expected-pl.txt.

The fixtures are made here, deterministically: generated alloy lists full of faults for the
batch formats, and the interactive run on the example list, on damaged data files and on hostile
lists. Any change of an output byte shows as a changed line; --update rewrites the expected file
(for a change that is meant, and explained in its commit).
"""

import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
LANGUAGE = os.environ.get("GOLDEN_LANGUAGE", "")
EXPECTED = Path(__file__).resolve().parent / (f"expected-{LANGUAGE}.txt" if LANGUAGE else
                                              "expected.txt")

POOL = ["Al", "Co", "Cr", "Cu", "Fe", "Mn", "Ni", "Ti", "V", "Zr", "Nb", "Mo", "Hf", "Ta", "W",
        "Si", "Mg", "Zn", "Li", "Sc", "Np", "Ac", "Xx", "fe", "NI", "B"]
COUNTS = ["", "", "", "0.5", "2", "1.5", "0", "-1", "1e400", "0,5", ".5", "10", "3.25", "1e-3",
          "x", ")2", "1e308"]
WORDS = ["AC", "HOM", "FCC", "BCC", "Ref1", "Smith", "a,b", 'q"t', "\xb1", ""]
FAULT_LINES = [
    "", "   ", "Fe-Ni AC FCC", "2Fe", "(FeNi)2Al", "V.5Ni", "Fe5.Ni", "AlCoCrFeNi_2",
    "FeNiFe HOM FCC R", "CoCrFeNi AC FCC+BCC Smith et al. 2019", "Fe\tNi\tx", "Al0CoCrFeNi",
    "Fe\x00Ni", "\xc5\xbc\xc3\xb3\xc5\x82w", "CoCrFeMnNB", "AlCoCrFeNl", "Fe2e1Ni", "W1", "V",
    "Fe" * 600, "A" * 5000, "1", "Fe1e308Ni", "Fe0Ni0", "Fe-1Ni1",
]


class Lcg:
    """A tiny deterministic generator, the same on every Python."""

    def __init__(self, seed):
        self.state = seed

    def below(self, n):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        return (self.state >> 33) % n


def generated_list(seed, lines):
    rng = Lcg(seed)
    out = []
    for k in range(lines):
        if rng.below(10) == 0:
            out.append(FAULT_LINES[rng.below(len(FAULT_LINES))])
            continue
        parts = [POOL[rng.below(len(POOL))] + COUNTS[rng.below(len(COUNTS))]
                 for _ in range(1 + rng.below(7))]
        words = [WORDS[rng.below(len(WORDS))] for _ in range(rng.below(5))]
        out.append(" ".join(["".join(parts)] + words))
    text = "\n".join(out)
    return (text + ("\n" if seed % 2 else "")).encode("latin-1")


def sha(data):
    return hashlib.sha256(data).hexdigest()[:32]


# The language of the messages: English unless GOLDEN_LANGUAGE names a catalogue (pl).
ENVIRONMENT = {**os.environ, "LC_ALL": "C.UTF-8" if LANGUAGE else "C", "LANGUAGE": LANGUAGE}


def run(program, args, cwd, stdin=b""):
    done = subprocess.run([program] + args, cwd=cwd, input=stdin, capture_output=True,
                          timeout=120, env=ENVIRONMENT)
    return done.returncode, done.stdout, done.stderr


# The batch tables are pinned with the legacy header names (--names legacy), which leave every
# other byte as the default English header does; the English header has tests of its own.
LEGACY_NAMES = ["--names", "legacy"]


def batch_cases(program, work):
    for seed in (1, 2):
        (work / f"list{seed}.txt").write_bytes(generated_list(seed, 3000))
    (work / "faults.txt").write_bytes("\n".join(FAULT_LINES).encode("latin-1"))
    for name in ("list1.txt", "list2.txt", "faults.txt"):
        for fmt in ("tsv", "csv", "jsonl", "wyniki"):
            status, out, err = run(program, LEGACY_NAMES + ["-j", "1", "--format", fmt, name],
                                   work)
            yield f"batch {name} {fmt}", status, out, err
    status, out, err = run(program, LEGACY_NAMES + ["-j", "1", "--echo", "faults.txt"], work)
    yield "batch faults.txt echo", status, out, err
    status, out, err = run(program, LEGACY_NAMES + ["-j", "1", "--strict", "faults.txt"], work)
    yield "batch faults.txt strict", status, out, err
    for data_name, el, en in damaged_data(work):
        (work / "el.txt").write_bytes(el)
        (work / "en.txt").write_bytes(en)
        status, out, err = run(program, LEGACY_NAMES + ["-j", "1", "-e", "el.txt", "-m", "en.txt",
                                                        "list1.txt"], work)
        yield f"batch data {data_name}", status, out, err


def damaged_data(folder):
    elements = (ROOT / "data" / "dane_metali.txt").read_bytes()
    enthalpy = (ROOT / "data" / "enthalpy_table.txt").read_bytes()
    cases = {
        "bundled": (elements, enthalpy),
        "comma-radius": (elements.replace(b"1.43 1.61", b"1,43 1.61"), enthalpy),
        "short-elements": (elements[: len(elements) // 2], enthalpy),
        "z-above-90": (elements.replace(b"Fe 26 ", b"Fe 126 "), enthalpy),
        "short-enthalpy": (elements, enthalpy[: len(enthalpy) // 3]),
        "letter-enthalpy": (elements, enthalpy.replace(b"-22", b"x22", 1)),
        "bom": (b"\xef\xbb\xbf" + elements, b"\xef\xbb\xbf" + enthalpy),
    }
    for name, (el, en) in cases.items():
        yield name, el, en


def interactive_cases(program, work):
    lists = {
        "examples": (ROOT / "examples" / "lista_do_przeliczenia.txt").read_bytes(),
        "faults": "\r\n".join(FAULT_LINES).encode("latin-1"),
        "generated": generated_list(3, 500),
        "bom-list": b"\xef\xbb\xbfAlCoCrFeNi AC BCC Ref1\n",
        "empty": b"",
    }
    for data_name, el, en in damaged_data(work):
        for list_name, text in lists.items():
            if data_name != "bundled" and list_name not in ("examples", "faults"):
                continue
            folder = work / f"run-{data_name}-{list_name}"
            folder.mkdir()
            (folder / "dane_metali.txt").write_bytes(el)
            (folder / "enthalpy_table.txt").write_bytes(en)
            (folder / "lista_do_przeliczenia.txt").write_bytes(text)
            status, out, err = run(program, [], folder)
            results = (folder / "wyniki.txt").read_bytes()
            yield f"interactive {data_name} {list_name}", status, out + b"\0" + results, err
    folder = work / "run-no-files"
    folder.mkdir()
    status, out, err = run(program, [], folder)
    yield "interactive no-files", status, out + b"\0" + (folder / "wyniki.txt").read_bytes(), err


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    update = "--update" in sys.argv[2:]
    work = Path(tempfile.mkdtemp(prefix="hea-golden-"))
    try:
        lines = []
        for case in list(batch_cases(program, work)) + list(interactive_cases(program, work)):
            name, status, out, err = case
            lines.append(f"{name}: status {status} out {sha(out)} err {sha(err)}")
    finally:
        shutil.rmtree(work)
    if update:
        EXPECTED.write_text("\n".join(lines) + "\n")
        print(f"wrote {EXPECTED}")
        return 0
    expected = EXPECTED.read_text().splitlines()
    if expected == lines:
        print(f"{len(lines)} golden outputs unchanged")
        return 0
    for line in sorted(set(lines) - set(expected)):
        print("changed:", line)
    for line in sorted(set(expected) - set(lines)):
        print("expected:", line)
    return 1


if __name__ == "__main__":
    sys.exit(main())
