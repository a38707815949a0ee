"""The front page's Python session is what the module prints: each `>>>` example of README.md's
python blocks run as a doctest."""

from __future__ import annotations

import doctest
import re

from conftest import SOURCE


def python_blocks(markdown: str) -> list[str]:
    return re.findall(r"^```python\n(.*?)^```$", markdown, flags=re.MULTILINE | re.DOTALL)


def test_readme_python_session_prints_what_it_shows():
    blocks = [b for b in python_blocks((SOURCE / "README.md").read_text(encoding="utf-8"))
              if b.startswith(">>>")]
    assert blocks, "README.md has no Python session"
    parser, runner = doctest.DocTestParser(), doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    for number, block in enumerate(blocks):
        runner.run(parser.get_doctest(block, {}, f"README.md python block {number + 1}",
                                      "README.md", 0))
    assert runner.summarize(verbose=False).failed == 0
