#!/usr/bin/env python3
"""The library's public headers as a Markdown table: each header of include/hea/ (and of its
subfolders) with the first paragraph of the comment it opens with, which says what it is for.

Usage: tools/public_headers.py   (docs/library.md holds its output as a generated block)
"""

import sys
from pathlib import Path

INCLUDE = Path(__file__).resolve().parent.parent / "include"


def opening_comment(header):
    lines = []
    for line in header.read_text(encoding="utf-8").split("\n"):
        if not line.startswith("//") or not line[2:].strip():
            break  # the end of the comment, or of its first paragraph
        lines.append(line[2:].strip())
    return " ".join(lines).replace("|", "\\|")


def main():
    print("| header | what it is for |")
    print("|---|---|")
    for header in sorted((INCLUDE / "hea").rglob("*.h")):
        name = header.relative_to(INCLUDE).as_posix()
        print(f"| `{name}` | {opening_comment(header) or '(no opening comment)'} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
