#!/usr/bin/env python3
"""Every link of the documentation between its own files leads somewhere: the file exists, and
an #anchor names a heading of it (GitHub's rule: lower case, punctuation dropped, spaces to -).

Usage: doc_links.py SOURCE_DIR
"""

import re
import sys
from pathlib import Path

LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")
FENCE = re.compile(r"^```.*?^```", re.MULTILINE | re.DOTALL)


def anchors(markdown):
    headings = re.findall(r"^#+ (.+)$", FENCE.sub("", markdown), flags=re.MULTILINE)
    return {re.sub(r"[^\w\- ]", "", h.strip().lower()).replace(" ", "-") for h in headings}


def broken_links(page):
    text = page.read_text(encoding="utf-8")
    for target in LINK.findall(FENCE.sub("", text)):
        if re.match(r"[a-z]+:", target):
            continue  # a web address
        path, _, anchor = target.partition("#")
        linked = (page.parent / path).resolve() if path else page
        if not linked.exists():
            yield f"{page.name}: {target}: no such file"
        elif anchor and linked.suffix == ".md" and anchor not in anchors(linked.read_text("utf-8")):
            yield f"{page.name}: {target}: no heading '{anchor}' there"


def main():
    root = Path(sys.argv[1])
    pages = [root / "README.md", *sorted((root / "docs").glob("*.md"))]
    broken = [line for page in pages for line in broken_links(page)]
    print("\n".join(broken) or f"the links of {len(pages)} pages lead somewhere")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
