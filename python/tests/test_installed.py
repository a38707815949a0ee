"""The package as `cmake --install` lays it out: importable from <prefix>/lib/python3.X/
site-packages alone, with its compiled part, its stubs and the plot command."""

from __future__ import annotations

import os
import subprocess
import sys
from pathlib import Path

import pytest


def test_the_installed_package_imports_and_draws(tmp_path):
    build, cmake = os.environ.get("HEA_BUILD_DIR"), os.environ.get("HEA_CMAKE")
    if not build or not cmake:
        pytest.skip("HEA_BUILD_DIR and HEA_CMAKE are not set (CTest sets them)")
    prefix = tmp_path / "prefix"
    subprocess.run([cmake, "--install", build, "--prefix", prefix], check=True,
                   capture_output=True)
    site = prefix / "lib" / f"python{sys.version_info.major}.{sys.version_info.minor}" / \
        "site-packages"
    package = site / "hea_params"
    assert (package / "py.typed").exists() and (package / "_core.pyi").exists()
    environment = {**os.environ, "PYTHONPATH": str(site)}
    script = ("import hea_params; print(hea_params.__file__); "
              "hea_params.evaluate(['AlCoCrFeNi']).to_csv('t.csv', index=False)")
    done = subprocess.run([sys.executable, "-c", script], cwd=tmp_path, env=environment,
                          capture_output=True, text=True, check=True)
    assert Path(done.stdout.strip()).parent == package
    subprocess.run([sys.executable, "-m", "hea_params.plot", "t.csv", "-o", "map.png"],
                   cwd=tmp_path, env=environment, check=True)
    assert (tmp_path / "map.png").stat().st_size > 0
