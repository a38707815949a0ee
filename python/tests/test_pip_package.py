"""The package as pip installs it from a copy of the sources: into a fresh venv that sees the
system's numpy and pandas, with its metadata, and as a wheel that installs into another venv.
Offline: pip may not look for anything on an index."""

from __future__ import annotations

import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

from conftest import SOURCE

# What a clone does not hold: build folders, virtual environments, scratch files.
_NOT_SOURCES = shutil.ignore_patterns(".git", "build", "build-*", "scratch", ".venv", "dist",
                                      "*.egg-info", "__pycache__")
_OFFLINE = {**os.environ, "PIP_NO_INDEX": "1", "PIP_DISABLE_PIP_VERSION_CHECK": "1",
            "PYTHONDONTWRITEBYTECODE": "1"}
_OFFLINE.pop("PYTHONPATH", None)  # the build tree's package must not be the one imported


def _venv(folder: Path) -> Path:
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", folder], check=True)
    return folder / "bin" / "python"


def _run(python: Path, *args: str, cwd: Path) -> str:
    done = subprocess.run([str(python), *args], cwd=cwd, env=_OFFLINE, capture_output=True,
                          text=True)
    assert done.returncode == 0, f"{args}:\n{done.stdout}\n{done.stderr}"
    return done.stdout


@pytest.fixture(scope="module")
def clone(tmp_path_factory: pytest.TempPathFactory) -> Path:
    folder = tmp_path_factory.mktemp("pip") / "hea-params"
    shutil.copytree(SOURCE, folder, ignore=_NOT_SOURCES)
    return folder


def _program_version() -> str:
    program = os.environ.get("HEA_PARAMS_BINARY")
    if not program:
        pytest.skip("HEA_PARAMS_BINARY is not set (CTest sets it)")
    done = subprocess.run([program, "--version"], capture_output=True, text=True, check=True)
    return done.stdout.split()[-1]


_CHECK = ("import importlib.metadata, hea_params; "
          "print(hea_params.__file__); print(hea_params.__version__); "
          "print(importlib.metadata.version('hea_params')); "
          "print(hea_params.evaluate(['AlCoCrFeNi'])['VEC'][0])")


def _check_installed(python: Path, cwd: Path, version: str) -> None:
    where, module_version, metadata_version, vec = _run(python, "-c", _CHECK, cwd=cwd).split()
    assert Path(where).is_relative_to(python.parent.parent), where  # the venv's, not the tree's
    assert module_version == metadata_version == version
    assert float(vec) == pytest.approx(7.2)


def test_pip_install_into_a_venv(clone: Path, tmp_path: Path) -> None:
    version = _program_version()
    python = _venv(tmp_path / ".venv")
    _run(python, "-m", "pip", "install", "--no-build-isolation", ".", cwd=clone)
    _check_installed(python, tmp_path, version)
    shown = _run(python, "-m", "pip", "show", "hea_params", cwd=tmp_path)
    assert f"Version: {version}" in shown and "Requires: numpy, pandas" in shown
    # a Jupyter kernel of the venv, as the documentation installs it (here into a scratch prefix)
    _run(python, "-m", "ipykernel", "install", "--prefix", str(tmp_path / "jupyter"), "--name",
         "hea-params", cwd=tmp_path)
    kernel = json.loads((tmp_path / "jupyter/share/jupyter/kernels/hea-params/kernel.json")
                      .read_text())
    assert kernel["argv"][0] == str(python)


def test_a_wheel_installs_into_another_venv(clone: Path, tmp_path: Path) -> None:
    version = _program_version()
    _run(Path(sys.executable), "-m", "build", "--no-isolation", "--wheel", "--outdir",
         str(tmp_path / "dist"), cwd=clone)
    wheels = list((tmp_path / "dist").glob("hea_params-*.whl"))
    assert [w.name.split("-")[1] for w in wheels] == [version]
    python = _venv(tmp_path / "other")
    _run(python, "-m", "pip", "install", str(wheels[0]), cwd=tmp_path)
    _check_installed(python, tmp_path, version)


@pytest.mark.parametrize("files, running, named", [
    (["_core.cpython-311-x86_64-linux-gnu.so"], (3, 12), ["3.11", "3.12"]),
    (["_core.cpython-311-x86_64-linux-gnu.so"], (3, 11), None),
    (["_core.cpython-39-x86_64-linux-gnu.so", "_core.pyi"], (3, 10), ["3.9", "3.10"]),
    ([], (3, 12), None),  # no compiled part at all: the interpreter's own error stands
], ids=["other", "same", "two-digit", "none"])
def test_a_module_built_for_another_python_names_both_versions(tmp_path, files, running, named):
    from hea_params._loader import mismatch_text
    for name in files:
        (tmp_path / name).write_bytes(b"")
    text = mismatch_text(tmp_path, running)
    if named is None:
        assert text is None
    else:
        assert f"built for Python {named[0]}, but this is Python {named[1]}" in text
