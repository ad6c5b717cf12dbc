#!/usr/bin/env python3
"""Writes the core's kanji tables (a C++ source): the school grade of each kanji taught in
grades 1 to 6, from kanjidic's G1..G6 fields, and the 常用漢字, from Unihan's kJoyoKanji.

Usage: kanji-table.py KANJIDIC UNIHAN_OTHER_MAPPINGS(.bz2) OUT.cc
With a data file missing, or "-" for OUT's inputs, it writes tables that say they were not
built, so that the build goes on without them."""
import bz2
import os
import re
import sys


def grades(path):
    """Code point -> grade (1..6), from kanjidic's lines (EUC-JP; the fields read are ASCII)."""
    found = {}
    with open(path, "rb") as f:
        for line in f:
            if line.startswith(b"#"):
                continue
            fields = line.split()
            code = next((x for x in fields if re.fullmatch(rb"U[0-9a-fA-F]{4,6}", x)), None)
            grade = next((x for x in fields if re.fullmatch(rb"G[1-6]", x)), None)
            if code and grade:
                found[int(code[1:], 16)] = int(grade[1:])
    return found


def joyo(path):
    """The 常用漢字: the code points that kJoyoKanji gives a year of the list. Its other lines map
    a form (such as a code page's) to the code point of the list, which is listed itself."""
    opener = bz2.open if path.endswith(".bz2") else open
    listed = set()
    with opener(path, "rt", encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 3 and fields[1] == "kJoyoKanji" and re.fullmatch(r"\d{4}", fields[2]):
                listed.add(int(fields[0][2:], 16))
    return listed


def main():
    kanjidic, unihan, out = sys.argv[1:4]
    built = os.path.isfile(kanjidic) and os.path.isfile(unihan)
    graded = grades(kanjidic) if built else {}
    listed = joyo(unihan) if built else set()
    lines = [
        "// Written by tools/kanji-table.py at build time: do not edit.",
        '#include "core/kanji_table.h"',
        "",
        "namespace mojak::core::kanji {",
        "",
        f"const bool kBuilt = {'true' if built else 'false'};",
        # A table may be empty; a zero that nothing reads keeps each array well formed.
        "const std::uint32_t kGraded[] = {",
    ]
    lines += [f"    0x{c:x} << 3 | {g}," for c, g in sorted(graded.items())] or ["    0,"]
    lines += ["};", f"const std::size_t kGradedCount = {len(graded)};", "const char32_t kJoyo[] = {"]
    lines += [f"    0x{c:x}," for c in sorted(listed)] or ["    0,"]
    lines += ["};", f"const std::size_t kJoyoCount = {len(listed)};", "", "}  // namespace mojak::core::kanji", ""]
    text = "\n".join(lines)
    # Rewritten only when it changes, so that a build with the same data recompiles nothing.
    if not os.path.isfile(out) or open(out, encoding="utf-8").read() != text:
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)


main()
