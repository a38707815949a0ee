"""Builds the Python package hea_params for pip and python3 -m build: the compiled part _core by
the project's own CMake build (the same flags as the program), the pure-Python files as they are
in python/hea_params. The metadata is in pyproject.toml; the version is the program's, read from
the project() line of CMakeLists.txt. Nothing is downloaded: cmake, a C++20 compiler, pybind11 and
CLI11 come from Debian (tools/install-deps python)."""

from __future__ import annotations

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def program_version() -> str:
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r"^project\(\s*hea-params\s+VERSION\s+([0-9.]+)", text, re.MULTILINE)
    if match is None:
        raise RuntimeError("CMakeLists.txt: no project(hea-params VERSION ...) line")
    return match.group(1)


def build_jobs() -> str:
    # The machine may be shared: CMake's own variable when set, else at most four compilers.
    return os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(min(4, os.cpu_count() or 1))


class CMakeBuild(build_ext):
    """Configures the project for the interpreter that runs the build and builds the target
    _core, then copies the module where setuptools expects the extension."""

    def build_extension(self, ext: Extension) -> None:
        folder = Path(self.build_temp).resolve() / "cmake"
        configure = ["cmake", "-S", str(ROOT), "-B", str(folder), "-DCMAKE_BUILD_TYPE=Release",
                     f"-DPython3_EXECUTABLE={sys.executable}", "-DBUILD_TESTING=OFF"]
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(folder), "--target", "_core", "-j", build_jobs()],
                       check=True)
        built = sorted((folder / "python" / "hea_params").glob("_core.*.so"))
        if not built:
            raise RuntimeError(f"the CMake build made no _core module in {folder}")
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[-1], target)


setup(
    version=program_version(),
    ext_modules=[Extension("hea_params._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    # setuptools' scratch folder apart from the project's own CMake build folder, build/
    options={"build": {"build_base": os.environ.get("HEA_PIP_BUILD_DIR", "build-pip")}},
)
