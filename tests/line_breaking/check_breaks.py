#!/usr/bin/env python3
"""Checks the breaks that mojak::wrap makes over a text against ICU's strict Japanese line
breaking (ja@lb=strict): at several widths, with and without hanging, the share of breaks that
ICU also allows must be at least 99%, and without hanging no line may be wider than the width.

Usage: check_breaks.py WRAP_LINES TEXT
Exits 77 (skipped) when the icu module (Debian's python3-icu) is missing.
"""
import os
import subprocess
import sys

try:
    import icu
except ImportError:
    # Debian's python3-icu belongs to Debian's interpreter, which may not be the one found first.
    if os.path.exists("/usr/bin/python3") and not os.environ.get("MOJAK_ICU_RETRIED"):
        os.environ["MOJAK_ICU_RETRIED"] = "1"
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    print("the icu module (python3-icu) is not installed")
    sys.exit(77)

WIDTHS = (5, 8, 10, 13, 20, 27, 40)
LEAST_SHARE = 0.99


def columns(text):
    """The width of text in full-width places: a character of one byte in Shift-JIS counts half."""
    halves = sum(1 if " " <= c <= "~" or "\uff61" <= c <= "\uff9f" else 2 for c in text)
    return halves / 2


def icu_breaks(breaker, paragraph):
    """The places (in characters) where ICU allows a line break, the end of the text included."""
    breaker.setText(paragraph)
    # ICU counts UTF-16 units; map them to characters.
    unit_to_char = {}
    units = 0
    for i, c in enumerate(paragraph):
        unit_to_char[units] = i
        units += 2 if ord(c) > 0xFFFF else 1
    unit_to_char[units] = len(paragraph)
    return {unit_to_char[b] for b in breaker}


def main():
    wrap_lines, text_path = sys.argv[1], sys.argv[2]
    with open(text_path, encoding="utf-8") as f:
        paragraphs = f.read().split("\n")
    if paragraphs and paragraphs[-1] == "":
        paragraphs.pop()
    breaker = icu.BreakIterator.createLineInstance(icu.Locale("ja@lb=strict"))
    allowed = [icu_breaks(breaker, p) for p in paragraphs]

    failed = False
    total = agreed = 0
    for hang in (True, False):
        for width in WIDTHS:
            command = [wrap_lines, text_path, str(width)] + ([] if hang else ["--no-hang"])
            out = subprocess.run(command, check=True, capture_output=True).stdout.decode("utf-8")
            wrapped = out.split("\n\n")[:-1]
            if len(wrapped) != len(paragraphs):
                print(f"width {width}: {len(wrapped)} paragraphs back, not {len(paragraphs)}")
                return 1
            for paragraph, lines, ok in zip(paragraphs, (w.split("\n") for w in wrapped), allowed):
                if "".join(lines) != paragraph:
                    print(f"width {width}: the lines do not give back the paragraph: {lines}")
                    return 1
                at = 0
                for line in lines[:-1]:
                    at += len(line)
                    total += 1
                    if at in ok:
                        agreed += 1
                    else:
                        print(f"width {width}{'' if hang else ', no hanging'}: ICU keeps "
                              f"{paragraph[max(0, at - 3):at]}|{paragraph[at:at + 3]} together")
                if not hang:
                    for line in lines:
                        if columns(line) > width:
                            print(f"width {width}, no hanging: a line of {columns(line)}: {line}")
                            failed = True
    share = agreed / total
    print(f"{agreed} of {total} breaks ({100 * share:.2f}%) are breaks that ICU allows")
    if share < LEAST_SHARE:
        print(f"fewer than {100 * LEAST_SHARE:.0f}%")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
