"""Builds the wheel of the Python module mojak: CMake builds the compiled module and the
dictionaries, which go into the package beside the Python files with the word list. All of it is
built in pip-build/, never in the build/ of a CMake build made by hand."""

import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = Path(__file__).resolve().parent
# What setuptools builds, the CMake build among it, lies here: apart from the build/ of a CMake
# build made by hand in the source, which pip install . must neither use nor leave things in.
BUILD = SOURCE / "pip-build"
# data/avoid.words, which the build copies beside the dictionaries.
WORD_LIST = "avoid.words"


def version():
    # The version is the project's, as CMake reads it.
    text = (SOURCE / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(mojak VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    """Builds the module with CMake, for the interpreter that runs the build."""

    def build_extension(self, ext):
        build = Path(self.build_temp).resolve() / "cmake"
        subprocess.check_call(
            [
                "cmake",
                "-S",
                str(SOURCE),
                "-B",
                str(build),
                "-DCMAKE_BUILD_TYPE=Release",
                "-DMOJAK_BUILD_PYTHON=ON",
                "-DMOJAK_BUILD_TESTS=OFF",
                "-DMOJAK_BUILD_BENCHMARKS=OFF",
                "-DMOJAK_INSTALL=OFF",
                "-DPython3_EXECUTABLE=" + sys.executable,
            ]
        )
        # CMAKE_BUILD_PARALLEL_LEVEL in the environment sets how many jobs run.
        subprocess.check_call(["cmake", "--build", str(build)])

        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        built = build / "bindings" / "python" / "mojak" / target.name
        shutil.copyfile(built, target)
        # The library looks for the installed dictionaries in the folder "dictionaries" beside
        # the module, and for the word list that check() reads beside them: every dictionary
        # built from data/ goes there, and the list as the build copies it.
        dictionaries = target.parent / "dictionaries"
        dictionaries.mkdir(exist_ok=True)
        names = [source.stem + ".mj1" for source in sorted((SOURCE / "data").glob("*.txt"))]
        for name in names + [WORD_LIST]:
            shutil.copyfile(build / name, dictionaries / name)


# egg_info writes only into a folder that exists.
BUILD.mkdir(exist_ok=True)
setup(
    version=version(),
    packages=["mojak"],
    package_dir={"mojak": "bindings/python/mojak"},
    package_data={"mojak": ["__init__.pyi", "py.typed"]},
    ext_modules=[Extension("mojak._mojak", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    zip_safe=False,
    options={"build": {"build_base": str(BUILD)}, "egg_info": {"egg_base": str(BUILD)}},
)
