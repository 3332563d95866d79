#!/usr/bin/env python3
"""Writes the tables of code points that take other than one column on a terminal, from Unicode's data.

    generate_display_width_table.py [--unicode-dir DIR] [--check]

displayWidth() (src/util/display_width.cpp) counts a code point as one column, but:

    0 columns  a nonspacing or enclosing mark (Mn, Me), which draws on the character before it
    2 columns  a wide or fullwidth character (East_Asian_Width W or F), such as a CJK ideograph,
               kana, Hangul syllables, fullwidth forms and most emoji, unless it is such a mark

Both tables go to src/util/display_width_table.h as sorted ranges. The code points that the data
file leaves out default to N, but for the unassigned ones of the blocks that its header says
default to W (the CJK ideographs, planes 2 and 3): those are wide too, so that a name that uses one
from a later Unicode version still lines up.

DIR (default /usr/share/unicode, where Debian's package unicode-data puts them) must hold
EastAsianWidth.txt and UnicodeData.txt of one Unicode version. The header is committed, so that a
build needs neither the data nor this script. With --check nothing is written: the status is 1
when the committed header differs from what the data gives, and 77 when the data files are
missing (the test that runs it is then skipped).
"""

import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CPP_TABLE = ROOT / "src/util/display_width_table.h"
MARKS = {"Mn", "Me"}
WIDE = {"W", "F"}
SKIPPED = 77


def version_of(path: pathlib.Path) -> str:
    """The Unicode version in the first line of a data file: # NAME-15.0.0.txt."""
    match = re.match(r"# \w+-(\d+\.\d+\.\d+)\.txt", path.read_text(encoding="utf-8").split("\n")[0])
    if not match:
        sys.exit(f"{path}: no version in its first line")
    return match.group(1)


def code_range(field: str):
    first, _, last = field.strip().partition("..")
    return int(first, 16), int(last or first, 16)


def wide_code_points(path: pathlib.Path):
    """W and F code points of lines `3400..4DBF;W # comment`, and the unassigned ones of the
    blocks that default to W: the header names them as `U+3400..U+4DBF` (older files) or with
    `# @missing: 3400..4DBF; W` lines (newer ones)."""
    wide = set()
    header = True
    defaults = []
    for line in path.read_text(encoding="utf-8").split("\n"):
        missing = re.match(r"#\s*@missing:\s*([0-9A-F.]+)\s*;\s*(\w+)", line)
        if missing and missing.group(2) in WIDE:
            defaults.append(code_range(missing.group(1)))
        if line.startswith("#"):
            if header:
                defaults += [(int(first, 16), int(last, 16)) for first, last in
                             re.findall(r"U\+([0-9A-F]+)\.\.U\+([0-9A-F]+)", line)]
            continue
        header = header and not line.strip()
        fields = [field.strip() for field in line.split("#")[0].split(";")]
        if len(fields) == 2 and fields[1] in WIDE:
            first, last = code_range(fields[0])
            wide.update(range(first, last + 1))
    if not defaults:
        sys.exit(f"{path}: no blocks that default to W")
    for first, last in defaults:
        wide.update(range(first, last + 1))
    return wide


def mark_code_points(path: pathlib.Path):
    """The code points of MARKS in UnicodeData.txt, each of which stands on a line of its own."""
    marks = set()
    for line in path.read_text(encoding="utf-8").split("\n"):
        fields = line.split(";")
        if len(fields) > 2 and fields[2] in MARKS:
            marks.add(int(fields[0], 16))
    return marks


def merged(code_points):
    """Sorted code points as the fewest ranges [first, last]."""
    ranges = []
    for code in sorted(code_points):
        if ranges and ranges[-1][1] + 1 == code:
            ranges[-1][1] = code
        else:
            ranges.append([code, code])
    return ranges


def rows(ranges) -> str:
    """Four ranges a line, so that the table stays short; clang-format is told to leave them."""
    cells = [f"{{0x{first:04x}, 0x{last:04x}}}," for first, last in ranges]
    return "".join("    " + " ".join(cells[i:i + 4]) + "\n" for i in range(0, len(cells), 4))


def cpp_table(version: str, marks, wide) -> str:
    return f"""\
// The code points that displayWidth() counts as other than one column, as sorted ranges. Generated
// by tools/generate_display_width_table.py from the Unicode Character Database {version}: the
// nonspacing and enclosing marks (Mn, Me) take none, the wide and fullwidth characters that are
// no such mark (East_Asian_Width W or F, with the unassigned code points of the blocks that
// default to W) two.
// Do not edit; run the script instead.
#pragma once

#include "util/invisible_code_points.h"

namespace fdpreserve {{

inline constexpr char kDisplayWidthUnicodeVersion[] = "{version}";

// clang-format off
inline constexpr CodePointRange kZeroWidthCodePointTable[] = {{
{rows(marks)}}};

inline constexpr CodePointRange kWideCodePointTable[] = {{
{rows(wide)}}};
// clang-format on

}}  // namespace fdpreserve
"""


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--unicode-dir", default="/usr/share/unicode", type=pathlib.Path)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    widths = args.unicode_dir / "EastAsianWidth.txt"
    unicode_data = args.unicode_dir / "UnicodeData.txt"
    missing = [path for path in (widths, unicode_data) if not path.is_file()]
    if missing:
        print(f"no Unicode data: {', '.join(map(str, missing))} missing (Debian: unicode-data)")
        sys.exit(SKIPPED if args.check else 1)
    version = version_of(widths)

    marks = mark_code_points(unicode_data)
    # A wide mark, such as the combining kana voiced sound mark, still draws on the character
    # before it.
    wide = wide_code_points(widths) - marks
    text = cpp_table(version, merged(marks), merged(wide))
    stale = not CPP_TABLE.is_file() or CPP_TABLE.read_text(encoding="utf-8") != text
    if args.check:
        if stale:
            print(f"{CPP_TABLE.relative_to(ROOT)} is not what {sys.argv[0]} writes from Unicode "
                  f"{version}")
        sys.exit(1 if stale else 0)
    if stale:
        CPP_TABLE.write_text(text, encoding="utf-8")
    print(f"{len(merged(marks))} ranges of marks, {len(merged(wide))} ranges of wide code points, "
          f"Unicode {version}")


if __name__ == "__main__":
    main()
