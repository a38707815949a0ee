#!/usr/bin/env python3
"""The manual page hea-params(1), made from what the built program says about itself.

Usage: tools/make_manpage.py PROGRAM OUTPUT

The options, the grid subcommand and the examples come from `--help` and `grid --help`, the
columns from `--list-columns`, the version from `--version`; only the sections no command
prints (files, exit status, environment) are written here. Run at build time (CMake), so the
page always describes the program it is installed with.
"""

import csv
import io
import os
import re
import subprocess
import sys
from pathlib import Path

OPTION_SECTIONS = {"Positionals", "Options", "Subcommands", "Grid"}
DESCRIPTION_COLUMN = 28  # where CLI11 starts an option's description; two spaces before it

FILES = """.TP
.I dane_metali.txt
the element table (symbol, atomic number, radius, electronegativity, VEC, melting temperature)
.TP
.I enthalpy_table.txt
the pair enthalpy matrix, 91 \\(mu 91 numbers in kJ/mol
.TP
.I lista_do_przeliczenia.txt
the alloy list: formula, processing condition, structure, source reference
.TP
.I wyniki.txt
the results of the interactive run, replaced only when complete
.PP
The interactive run reads the three files of the working folder; batch mode and
.B grid
use the tables compiled into the program unless
.B \\-e
or
.B \\-m
name others."""

EXIT_STATUS = """.TP
.B 0
done (warnings do not change it)
.TP
.B 1
a file could not be opened, read or written, or the machine failed the run; no partial results
.TP
.B 2
wrong use of the options, or a
.B \\-\\-strict
error"""

ENVIRONMENT = """.TP
.BR LANGUAGE ", " LC_ALL ", " LC_MESSAGES ", " LANG
warnings, errors and the help follow the locale: English by default, Polish under a Polish
locale. The interactive run's transcript and
.I wyniki.txt
are the same in every locale."""


def run(program, *args):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "LANG"))}
    env["LC_ALL"] = "C.UTF-8"
    return subprocess.run([program, *args], env=env, capture_output=True, text=True,
                          encoding="utf-8", check=True, timeout=60).stdout


def escape(text):
    """Roff text: backslashes and hyphens escaped, no line starting with a control character."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def sections(help_text):
    """The help text as (title, lines) pairs; the text before the first title has title ''."""
    result = [("", [])]
    for line in help_text.rstrip("\n").split("\n"):
        title = re.fullmatch(r"([A-Z][A-Za-z ]{0,30}):", line)
        if title and not line.startswith("Usage:"):
            result.append((title[1], []))
        else:
            result[-1][1].append(line)
    return result


def entries(lines):
    """An option section of CLI11's help as entries: [name, text lines] for an option (its text
    starts two spaces after the name, or on the next lines at DESCRIPTION_COLUMN), [None, lines]
    for the free text at the margin after the options."""
    out = []
    for line in lines:
        if not line.strip():
            out.append([None, []])
        elif not line.startswith(" "):
            if not out or out[-1][0] is not None:
                out.append([None, []])
            out[-1][1].append(line)
        elif line.startswith(" " * DESCRIPTION_COLUMN):
            out[-1][1].append(line.strip())
        else:
            name, _, text = re.sub(r"\s{2,}", "\t", line.strip(), count=1).partition("\t")
            out.append([name, [text] if text else []])
    return [entry for entry in out if entry[0] is not None or entry[1]]


def roff_entries(items):
    """Entries as roff: an option's name in bold, its text lines kept apart (.br), as the help
    breaks them (the list of formats); free text as a paragraph that runs on."""
    out = []
    for name, text in items:
        if name is None:
            out += [".PP", *map(escape, text)]
            continue
        out += [".TP", "\\fB" + escape(name) + "\\fR"]
        for index, line in enumerate(text):
            out += [escape(line)] if index == 0 else [".br", escape(line)]
    return out


def paragraphs(lines):
    out = []
    for line in lines:
        if not line.strip():
            continue
        out += [".PP"] if not out else []
        out.append(escape(line.strip()))
    return out


def examples(lines):
    body = [escape(line.strip()) for line in lines if line.strip()]
    return [".PP", ".nf", ".RS 4", *body, ".RE", ".fi"] if body else []


def help_body(help_text, skip=(), shared=()):
    """DESCRIPTION-level text, option sections and examples of one --help, in its order; the
    options also in shared are named in one line instead of described again."""
    out, example_lines = [], []
    for title, lines in sections(help_text):
        if title in skip:
            continue
        if title in OPTION_SECTIONS:
            items = entries(lines)
            again = [name for name, _ in items if name in shared]
            out.append(f'.SS "{escape(title)}"')
            if again:
                out += [".PP", "As in batch mode: " +
                        ", ".join(f"\\fB{escape(name)}\\fR" for name in again) + "."]
            out += roff_entries([item for item in items if item[0] not in shared])
        elif title == "Examples":
            example_lines += lines
        elif title:
            out += [f'.SS "{escape(title)}"', *paragraphs(lines)]
        else:
            out += paragraphs([l for l in lines if not l.startswith("Usage:")])
    return out, example_lines


def columns(listing):
    """--list-columns, a tab-separated table with a header, read by its column names."""
    out = []
    for row in csv.DictReader(io.StringIO(listing), delimiter="\t", quoting=csv.QUOTE_NONE):
        name, legacy, unit = row["COLUMN"], row.get("LEGACY_NAME", ""), row.get("UNIT", "")
        head = "\\fB" + escape(name) + "\\fR"
        head += f" (in the wyniki layout: {escape(legacy)})" if legacy and legacy != name else ""
        head += f" [{escape(unit)}]" if unit else ""
        out += [".TP", head, escape(row.get("DESCRIPTION", ""))]
        for detail in (row.get("DEFINITION"), row.get("SOURCE")):
            out += [".br", escape(detail)] if detail else []
    return out


def usage_of(help_text):
    return next(l for l in help_text.split("\n") if l.startswith("Usage:"))[len("Usage:"):].strip()


def page(program):
    main_help, grid_help = run(program, "--help"), run(program, "grid", "--help")
    version = run(program, "--version").strip()
    main_body, main_examples = help_body(main_help, skip={"Columns of the results"})
    batch_options = {name for name, _ in entries(dict(sections(main_help)).get("Options", []))}
    grid_body, grid_examples = help_body(grid_help, shared=batch_options)
    name_line = main_help.split("\n")[0].split(": ", 1)[-1].rstrip(",")
    out = ['.\\" -*- coding: UTF-8 -*-',
           '.\\" Made by tools/make_manpage.py from the program\'s --help and --list-columns.',
           f'.TH HEA\\-PARAMS 1 "" "{escape(version)}" "User Commands"',
           ".SH NAME", "hea\\-params \\- " + escape(name_line.split(" (")[0]),
           ".SH SYNOPSIS", ".B hea\\-params", ".br", ".B hea\\-params",
           escape(usage_of(main_help).split(" ", 1)[1]), ".br",
           escape(usage_of(grid_help)),
           ".SH DESCRIPTION", *main_body,
           ".SH GRID", *grid_body,
           ".SH COLUMNS", *columns(run(program, "--list-columns")),
           ".SH EXAMPLES", *examples(main_examples + grid_examples),
           ".SH FILES", FILES, ".SH EXIT STATUS", EXIT_STATUS, ".SH ENVIRONMENT", ENVIRONMENT,
           ".SH SEE ALSO",
           "The reference, with the equations and their sources: the pages of docs/ in the",
           "source tree, installed with README.md in share/doc/hea\\-params."]
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().split("\n\n")[1])
    output = Path(sys.argv[2])
    temporary = output.with_name(output.name + ".tmp")
    temporary.write_text(page(sys.argv[1]), encoding="utf-8")
    temporary.replace(output)


if __name__ == "__main__":
    main()
