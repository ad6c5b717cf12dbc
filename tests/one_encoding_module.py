#!/usr/bin/env python3
"""Bytes are decoded in one place: no Shift-JIS lead-byte test, no iconv call and no UTF-8
decoding stands in src/, bindings/ or web/ outside the encoding module (src/core/encoding.*,
src/core/cp932_*). Tests of the bindings (bindings/*/tests/) build their fixtures byte by byte
and are left out, as tests/ is. Before it looks, the script makes sure that its patterns catch
a walk planted in each way.

Usage: one_encoding_module.py SOURCE_DIR
"""
import os
import re
import subprocess
import sys
import tempfile

FOLDERS = ("src", "bindings", "web")
SUFFIXES = (".cc", ".h", ".cpp", ".hpp", ".js", ".mjs", ".cjs", ".ts", ".py", ".html")
ENCODING_MODULE = re.compile(r"^src/core/(encoding\.(h|cc)|cp932_[^/]*)$")
TESTS = re.compile(r"^bindings/[^/]+/tests/")

PATTERNS = [
    ("a lead-byte test", re.compile(r"(?=.*\b0x81\b)(?=.*\b0x9f\b)", re.I)),
    ("a lead-byte test", re.compile(r"(?=.*\b0xe0\b)(?=.*\b0xfc\b)", re.I)),
    ("a lead-byte test", re.compile(r"\bis_?(lead|trail)(_byte)?\b", re.I)),
    ("UTF-8 decoding", re.compile(r"\b0x(c2|e0|f0|f4)\b", re.I)),
    ("an iconv call", re.compile(r"\biconv(_open|_close|_t)?\b|<iconv\.h>")),
    ("a Shift-JIS decoder",
     re.compile(r"""(TextDecoder|(en|de)code)\(\s*['"](shift[_-]?jis|sjis|cp932|windows-31j)""",
                re.I)),
]


def code_lines(path, text):
    """Each line of the text with its comments left out (strings are kept as they are)."""
    python = path.endswith(".py")
    in_block = False
    for number, line in enumerate(text.splitlines(), 1):
        if python:
            line = re.sub(r"#.*", "", line)
        else:
            kept = ""
            while line:
                if in_block:
                    end = line.find("*/")
                    if end < 0:
                        line = ""
                        break
                    line = line[end + 2:]
                    in_block = False
                    continue
                start = re.search(r"//|/\*", line)
                if not start:
                    kept += line
                    break
                kept += line[:start.start()]
                if start.group() == "//":
                    break
                line = line[start.end():]
                in_block = True
            line = kept
        yield number, line


def findings(root, files):
    found = []
    for name in files:
        with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for number, line in code_lines(name, text):
            for what, pattern in PATTERNS:
                if pattern.search(line):
                    found.append((name, number, what, line.strip()))
                    break
    return found


def files_under(root):
    try:
        listed = subprocess.run(
            ["git", "-C", root, "ls-files", "-co", "--exclude-standard", "--", *FOLDERS],
            check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
        ).stdout.split("\n")
    except (OSError, subprocess.CalledProcessError):  # not a checkout: every file
        listed = [
            os.path.relpath(os.path.join(d, f), root)
            for folder in FOLDERS
            for d, _, names in os.walk(os.path.join(root, folder))
            for f in names
        ]
    return sorted(
        name for name in listed
        if name.endswith(SUFFIXES) and os.path.isfile(os.path.join(root, name))
        and not ENCODING_MODULE.match(name) and not TESTS.match(name)
    )


# Walks planted in a tree of their own, each of which must be found, and lines that must not be.
PLANTED = {
    "src/core/walk.cc": [
        "  if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) i += 2;",
        "  const bool lead = b > 0xe0 && b < 0xfc;",
        "  if (core::is_lead_byte(b)) ++i;",
        "  if (first >= 0xc2 && first <= 0xdf) length = 2;",
        "  const iconv_t cd = iconv_open(\"UTF-8\", \"CP932\");",
        "#include <iconv.h>",
    ],
    "web/walk.js": [
        "const isLead = (b) => b >= 0x81 && b <= 0x9f;",
        "const text = new TextDecoder('shift_jis').decode(bytes);",
    ],
    "bindings/python/walk.py": [
        "text = data.decode('cp932')",
    ],
}
NOT_WALKS = {
    "src/core/clean.cc": [
        "// a byte 0x81 to 0x9F or 0xE0 to 0xFC begins a two-byte character",
        "/* converted through iconv once,",
        "   a lead byte 0xE0 */ int x = 0;",
        "constexpr unsigned kFirstTableLead = 0x81;",
        "if (b < 0x80 || b > 0x9f) out += c;  // C1 controls",
    ],
    "bindings/node/tests/fixture.mjs": [
        "const isLead = (b) => (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc);",
    ],
}


def check_patterns():
    with tempfile.TemporaryDirectory() as root:
        for name, lines in {**PLANTED, **NOT_WALKS}.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                f.write("\n".join(lines) + "\n")
        found = {(name, number) for name, number, _, _ in findings(root, files_under(root))}
    wanted = {(name, n) for name, lines in PLANTED.items() for n in range(1, len(lines) + 1)}
    missed = sorted(wanted - found)
    wrong = sorted(found - wanted)
    for name, number in missed:
        print(f"the patterns miss the planted walk {name}:{number}: {PLANTED[name][number - 1]}")
    for name, number in wrong:
        print(f"the patterns take {name}:{number} for a walk: {NOT_WALKS[name][number - 1]}")
    return not missed and not wrong


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: one_encoding_module.py SOURCE_DIR")
    if not check_patterns():
        return 1
    root = sys.argv[1]
    status = 0
    for name, number, what, line in findings(root, files_under(root)):
        print(f"{name}:{number}: {what} outside the encoding module (src/core/encoding.h): {line}")
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
