#!/usr/bin/env python3
"""mojak-text's SVG sheets are well-formed XML, hold one group a sheet with one group a line, and
their text, read in the order of the document, is the text that --genko writes for the same
options: each line's texts joined, lines ended by a line feed, sheets parted by a form feed.

Usage: genko_svg.py MOJAK_TEXT DICTIONARY
"""
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"


def run(program, *arguments):
    return subprocess.run([program, *arguments], check=True, capture_output=True).stdout


def text_of(svg):
    root = ET.fromstring(svg)
    sheets = []
    for sheet in root.iter(SVG + "g"):
        if sheet.get("class") != "sheet":
            continue
        lines = []
        for line in sheet.iter(SVG + "g"):
            if line.get("class") == "line":
                lines.append("".join(t.text or "" for t in line.iter(SVG + "text")) + "\n")
        sheets.append("".join(lines))
    return "\f".join(sheets), len(sheets)


def main():
    program, dictionary = sys.argv[1], sys.argv[2]
    failed = 0
    for options in (["--seed", "7", "--sheets", "2"], ["--seed", "11", "-p", "3", "--genko=20x10"],
                    ["--seed", "3", "--lines", "5", "--genko=8x3"]):
        common = ["-i", dictionary, *options]
        svg = run(program, *common, "-f", "svg")
        genko = run(program, *common, "-f", "plain")
        got, sheets = text_of(svg)
        if not genko:
            print(f"{options}: --genko wrote nothing")
            failed = 1
        if got != genko.decode("utf-8"):
            print(f"{options}: the SVG's text differs from --genko's:\n{got!r}\n{genko!r}")
            failed = 1
        expected = genko.count(b"\f") + 1
        if sheets != expected:
            print(f"{options}: {sheets} sheets drawn, --genko has {expected}")
            failed = 1
    return failed


if __name__ == "__main__":
    sys.exit(main())
