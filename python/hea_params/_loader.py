"""The compiled part _core, loaded first: a module built for another Python gives an ImportError
that names both versions, not the confusing error of a half-imported package."""

from __future__ import annotations

import re
import sys
from pathlib import Path
from types import ModuleType


def _built_for(folder: Path) -> list[str]:
    """The Python versions of the compiled modules in the package ("3.11"), from their names
    (_core.cpython-311-x86_64-linux-gnu.so)."""
    versions = []
    for path in sorted(folder.glob("_core.*")):
        match = re.match(r"_core\.cpython-(\d)(\d+)", path.name)
        if match:
            versions.append(f"{match.group(1)}.{match.group(2)}")
    return versions


def mismatch_text(folder: Path, running: tuple[int, int]) -> str | None:
    """Why the compiled part cannot load in this interpreter, when its version is the reason."""
    built = _built_for(folder)
    here = f"{running[0]}.{running[1]}"
    if not built or here in built:
        return None
    return (f"hea_params was built for Python {' and '.join(built)}, but this is Python {here} "
            f"({sys.executable}): install it again with this interpreter "
            f"({Path(sys.executable).name} -m pip install --no-build-isolation .), or run it "
            f"with Python {built[0]}")


def load_core() -> ModuleType:
    try:
        from . import _core
    except ImportError as error:
        text = mismatch_text(Path(__file__).parent, sys.version_info[:2])
        if text is None:
            raise
        raise ImportError(text, name="hea_params._core") from error
    return _core
