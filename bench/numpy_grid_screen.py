#!/usr/bin/env python3
"""The yardstick of the grid benchmark: the screen a user would write with numpy in an afternoon.

For every set of K of the listed elements, the array of all count vectors of K positive parts
summing to 1/step is broadcast against the set's properties: the seven parameters as arrays,
the condition OMEGA >= 1.1 and DELTA <= 6.6 on the values rounded to six decimals, the passing
compositions counted. Usage:

  numpy_grid_screen.py STEP K ELEMENT...           prints: compositions<TAB>passing
  numpy_grid_screen.py --check HEA STEP K ELEMENT...
      the values of every composition against the program's table of the same grid (HEA is the
      program); prints the largest difference of each column (relative above 1: numpy adds in
      its own order, and an enthalpy near 0 makes a large Omega) and fails beyond 1e-6
"""
import itertools
import math
import pathlib
import subprocess
import sys

import numpy as np

DATA = pathlib.Path(__file__).resolve().parent.parent / "data"
GAS_CONSTANT = 8.3144598


def read_tables():
    elements = {}
    for line in (DATA / "dane_metali.txt").read_text().splitlines():
        words = line.split()
        if len(words) >= 6:
            symbol, z, radius, chi, vec, tm = words[:6]
            elements.setdefault(symbol, (int(z), float(radius), float(chi), float(vec), float(tm)))
    rows = [line.split() for line in (DATA / "enthalpy_table.txt").read_text().splitlines()]
    matrix = np.array([[float(x) for x in row] for row in rows if row])
    return elements, matrix


def count_vectors(steps, k):
    """All vectors of k positive whole numbers summing to steps, one per row (stars and bars)."""
    cuts = np.array(list(itertools.combinations(range(1, steps), k - 1)), dtype=np.int64)
    edges = np.hstack([np.zeros((len(cuts), 1), np.int64), cuts, np.full((len(cuts), 1), steps)])
    return np.diff(edges, axis=1)


def parameters(counts, steps, props, matrix):
    """The seven parameters of every row of counts for one set, as arrays."""
    z = [p[0] for p in props]
    r, chi, vec, tm = (np.array([p[i] for p in props]) for i in (1, 2, 3, 4))
    c = counts / steps
    delta = 100 * np.sqrt((c * (1 - r / r.mean()) ** 2).sum(axis=1))
    delta_chi = np.sqrt((c * (chi - chi.mean()) ** 2).sum(axis=1))
    entropy = -GAS_CONSTANT * (c * np.log(c)).sum(axis=1)
    enthalpy = np.zeros(len(c))
    for i, j in itertools.combinations(range(len(z)), 2):
        enthalpy += c[:, i] * c[:, j] * matrix[z[i], z[j]]
    enthalpy *= 4
    melting = c @ tm
    with np.errstate(divide="ignore", invalid="ignore"):
        omega = melting * entropy / (np.abs(enthalpy) * 1000)
    return [c @ vec, delta, delta_chi, entropy, melting, enthalpy, omega]


def screen(step, k, symbols):
    elements, matrix = read_tables()
    steps = round(1 / step)
    counts = count_vectors(steps, k)
    total = passing = 0
    for chosen in itertools.combinations(symbols, k):
        p = parameters(counts, steps, [elements[s] for s in chosen], matrix)
        passing += int(np.count_nonzero((np.round(p[6], 6) >= 1.1) & (np.round(p[1], 6) <= 6.6)))
        total += len(counts)
    return total, passing


def check(hea, step, k, symbols):
    elements, matrix = read_tables()
    steps = round(1 / step)
    table = subprocess.run([hea, "grid", "--step", str(step), "--pick", str(k), *symbols],
                           check=True, capture_output=True, text=True).stdout.splitlines()
    program = {}
    for line in table[1:]:
        words = line.split("\t")
        program[words[0]] = [float(x) for x in words[1:8]]
    unit = 100 // steps if 100 % steps == 0 else None
    worst = [0.0] * 7
    seen = 0
    counts = count_vectors(steps, k)
    for chosen in itertools.combinations(symbols, k):
        p = parameters(counts, steps, [elements[s] for s in chosen], matrix)
        for row, amounts in enumerate(counts):
            formula = "".join(f"{s}{a * unit}" for s, a in zip(chosen, amounts))
            theirs = program[formula]
            seen += 1
            for col in range(7):
                mine = p[col][row]
                if math.isinf(mine) and mine == theirs[col]:
                    continue
                worst[col] = max(worst[col], abs(mine - theirs[col]) / max(1.0, abs(theirs[col])))
    names = ["VEC", "DELTA", "DELTA_CHI", "S_MIX", "T_M", "H_MIX", "OMEGA"]
    print(f"{seen} compositions of {len(program)} in the table; largest (relative) differences:",
          ", ".join(f"{n} {w:.1e}" for n, w in zip(names, worst)))
    return 0 if seen == len(program) and max(worst) <= 1e-6 else 1


def main(argv):
    if argv and argv[0] == "--check":
        return check(argv[1], float(argv[2]), int(argv[3]), argv[4:])
    total, passing = screen(float(argv[0]), int(argv[1]), argv[2:])
    print(f"{total}\t{passing}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
