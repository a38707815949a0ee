#!/usr/bin/env python3
"""The documentation's generated blocks: what a command of the repository prints, kept verbatim.

Usage: tools/doc_blocks.py --program PATH [--update] FILE...

A block opens with a marker that names its command and closes with the end marker:

    <!-- generated from `hea-params grid --help` by tools/doc_blocks.py -->
    ```text
    ...what the command prints...
    ```
    <!-- end of generated text -->

`as markdown` after the command puts the output in as it is, without the text fence (for a
command that prints a Markdown table); `as a session` shows the command, after `$ `, above
its output; `as cpp` fences it as C++ (`cat` of an example). The command is a shell command
line run in the repository's root folder, with the folder of the program given with --program
first on PATH (so that hea-params is that program) and under the C.UTF-8 locale (so that the
texts are the program's English ones).

Without --update, exit status 1 and a diff when a block differs from what its command prints
now (a test runs it so); with --update the files are rewritten (through a temporary file).
"""

import argparse
import difflib
import os
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OPEN = re.compile(r"^<!-- generated from `(?P<command>[^`]+)`"
                  r"(?: as (?P<kind>markdown|a session|cpp))? by tools/doc_blocks\.py -->$")
CLOSE = "<!-- end of generated text -->"


def output_of(command, program):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "LANG"))}
    env["LC_ALL"] = "C.UTF-8"
    env["PATH"] = os.path.dirname(program) + os.pathsep + env.get("PATH", "")
    run = subprocess.run(["sh", "-c", command], cwd=ROOT, env=env, capture_output=True,
                         text=True, encoding="utf-8", timeout=120, check=False)
    if run.returncode != 0:
        sys.exit(f"doc_blocks.py: `{command}` failed (exit status {run.returncode}):\n{run.stderr}")
    return run.stdout.rstrip("\n").split("\n")


def block(command, kind, program):
    body = output_of(command, program)
    if kind == "markdown":
        return body
    fence = "```cpp" if kind == "cpp" else "```text"
    return [fence] + (["$ " + command] if kind == "a session" else []) + body + ["```"]


def regenerated(lines, program, name):
    """The file's lines with every block's body made again from its command."""
    out = []
    index = 0
    while index < len(lines):
        line = lines[index]
        out.append(line)
        index += 1
        marker = OPEN.match(line)
        if not marker:
            continue
        try:
            end = lines.index(CLOSE, index)
        except ValueError:
            sys.exit(f"doc_blocks.py: {name}:{index}: a generated block without '{CLOSE}'")
        out += block(marker["command"], marker["kind"], program)
        out.append(CLOSE)
        index = end + 1
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True, help="the built hea-params")
    parser.add_argument("--update", action="store_true", help="rewrite the files")
    parser.add_argument("files", nargs="+", type=Path)
    args = parser.parse_args()
    program = str(Path(args.program).resolve())
    stale = 0
    for path in args.files:
        lines = path.read_text(encoding="utf-8").split("\n")
        fresh = regenerated(lines, program, path)
        if fresh == lines:
            continue
        if args.update:
            temporary = path.with_name(path.name + ".tmp")
            temporary.write_text("\n".join(fresh), encoding="utf-8")
            temporary.replace(path)
            print(f"doc_blocks.py: {path} updated")
            continue
        stale += 1
        sys.stdout.writelines(difflib.unified_diff(
            [line + "\n" for line in lines], [line + "\n" for line in fresh],
            str(path), f"{path} as its commands print it now"))
    if stale:
        print(f"doc_blocks.py: {stale} file(s) differ from what their commands print; "
              "`make docs` writes them again")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
