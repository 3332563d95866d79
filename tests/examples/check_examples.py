#!/usr/bin/env python3
"""Runs fdpreserve and fdpreserve-explain on the bundled examples and on the examples that the
README shows.

    check_examples.py examples BINARY EXAMPLES_DIR
        Every EXAMPLES_DIR/NAME.txt is run through BINARY; the result file must equal
        EXAMPLES_DIR/NAME.expected byte for byte, the exit status must be 0 and the console empty.
        A .txt without its .expected (or the other way round) is a failure too.

    check_examples.py readme BINARY README EXAMPLES_DIR
        Every fenced block of README that directly follows a line naming `examples/FILE` must show
        that file exactly (a file without a final line end is shown with one). Every row of a table
        headed "| Case | Problem file | Result file |" is run through BINARY and its result file
        compared with the row's. In those rows ⏎ is a line end, ␍ a carriage return, ␣ a space,
        and "(no bytes)" an empty file.

    check_examples.py man BINARY MANPAGE
        The manual page's title line names the version that BINARY --version prints, and groff,
        when it is installed, formats the page without a warning (groff -ww).

    check_examples.py explain BINARY README EXAMPLES_DIR
        Every fenced block of README that directly follows a line naming the command
        `fdpreserve-explain examples/FILE` (or `fdpreserve-explain --json examples/FILE`) must be
        exactly what BINARY prints for EXAMPLES_DIR/FILE, with an exit status of 0 or 1 and
        nothing on standard error. The README must show both reports.

The README's package file names must carry that version too. Each failure names its example or
row; the exit status is 1 when anything failed.
"""

import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

VERDICT_WORDS = ("fuggosegorzo", "nem fugosegorzo")
TABLE_HEADER = ["Case", "Problem file", "Result file"]


def describe_difference(expected: bytes, actual: bytes) -> str:
    at = next((i for i, (a, b) in enumerate(zip(expected, actual)) if a != b),
              min(len(expected), len(actual)))
    return (f"first difference at byte {at}\n"
            f"    expected: {expected!r}\n"
            f"    actual:   {actual!r}")


def run_tool(binary: str, problem: bytes, workdir: pathlib.Path, label: str) -> tuple[bytes, list]:
    """Runs the tool on `problem` in a fresh folder; returns the result bytes and the faults."""
    folder = workdir / re.sub(r"[^A-Za-z0-9_.-]", "_", label)
    folder.mkdir()
    problem_path = folder / "problem.txt"
    result_path = folder / "result.txt"
    problem_path.write_bytes(problem)
    run = subprocess.run([binary, str(problem_path), str(result_path)], capture_output=True)
    faults = []
    if run.returncode != 0:
        faults.append(f"exit status {run.returncode}, expected 0")
    if run.stdout or run.stderr:
        faults.append(f"printed {run.stdout!r} / {run.stderr!r}; a successful run prints nothing")
    if not result_path.exists():
        faults.append("no result file was written")
        return b"", faults
    return result_path.read_bytes(), faults


def check_examples(binary: str, examples: pathlib.Path) -> list[str]:
    failures = []
    problems = sorted(examples.glob("*.txt"))
    expectations = sorted(examples.glob("*.expected"))
    if not problems:
        return [f"no examples found in {examples}"]
    for orphan in sorted({p.stem for p in expectations} - {p.stem for p in problems}):
        failures.append(f"{orphan}: {orphan}.expected has no {orphan}.txt")
    with tempfile.TemporaryDirectory() as scratch:
        for problem in problems:
            expected_path = problem.with_suffix(".expected")
            if not expected_path.exists():
                failures.append(f"{problem.stem}: {expected_path.name} is missing")
                continue
            expected = expected_path.read_bytes()
            if not expected.endswith(tuple(w.encode() for w in VERDICT_WORDS)):
                failures.append(f"{problem.stem}: {expected_path.name} does not end in a verdict "
                                "word (a line end after the word is not part of the format)")
            actual, faults = run_tool(binary, problem.read_bytes(), pathlib.Path(scratch),
                                      problem.stem)
            failures += [f"{problem.stem}: {fault}" for fault in faults]
            if actual != expected:
                failures.append(f"{problem.stem}: result differs from {expected_path.name}, "
                                + describe_difference(expected, actual))
            else:
                print(f"ok   {problem.stem}")
    return failures


def decode_cell(cell: str) -> bytes | None:
    """The bytes that a table cell stands for, or None when the cell is not in the notation."""
    if cell == "(no bytes)":
        return b""
    match = re.fullmatch(r"`([^`]+)`", cell)
    if match is None:
        return None
    text = match.group(1).replace("⏎", "\n").replace("␍", "\r").replace("␣", " ")
    return text.encode()


def table_cells(line: str) -> list[str]:
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def tool_version(binary: str) -> str:
    run = subprocess.run([binary, "--version"], capture_output=True, check=True)
    return run.stdout.decode().split()[-1]


def check_man_page(binary: str, man_page: pathlib.Path) -> list[str]:
    failures = []
    version = tool_version(binary)
    title = next((line for line in man_page.read_text(encoding="utf-8").split("\n")
                  if line.startswith(".TH ")), "")
    if f'"fdpreserve {version}"' not in title:
        failures.append(f"{man_page.name}: title line {title!r} does not name fdpreserve {version}")
    else:
        print(f"ok   {man_page.name} names fdpreserve {version}")
    if shutil.which("groff") is None:
        print(f"skip {man_page.name} through groff: groff is not installed")
        return failures
    # groff exits with 0 after a warning; the warnings are what its standard error holds.
    run = subprocess.run(["groff", "-ww", "-man", "-Tutf8", str(man_page)], capture_output=True)
    if run.returncode != 0 or run.stderr:
        failures.append(f"{man_page.name}: groff -ww says {run.stderr.decode(errors='replace')!r} "
                        f"(exit status {run.returncode})")
    else:
        print(f"ok   {man_page.name} formats without a warning")
    return failures


def fenced_blocks(lines: list[str]) -> tuple[list[tuple[int, str, bytes]], int | None]:
    """(number of the opening line, the line before it, the block's bytes) of every closed fenced
    block, each line of the block followed by a line end; and the number of the opening line of a
    block that is never closed, if there is one (nothing after it is read)."""
    blocks = []
    number = 0
    while number < len(lines):
        if not lines[number].startswith("```"):
            number += 1
            continue
        start = number
        end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("```")), None)
        if end is None:
            return blocks, start
        before = lines[start - 1] if start > 0 else ""
        block = "".join(line + "\n" for line in lines[start + 1:end]).encode()
        blocks.append((start, before, block))
        number = end + 1
    return blocks, None


def check_explain_reports(binary: str, readme: pathlib.Path, examples: pathlib.Path) -> list[str]:
    failures = []
    shown = set()
    lines = readme.read_text(encoding="utf-8").split("\n")
    for start, before, block in fenced_blocks(lines)[0]:
        commands = re.findall(r"`fdpreserve-explain( --json| --trace)? examples/([^`/ ]+)`", before)
        if len(commands) != 1:
            continue
        option, name = commands[0]
        where = f"README line {start + 1} (fdpreserve-explain{option} examples/{name})"
        args = [binary] + ([option.strip()] if option else []) + [str(examples / name)]
        run = subprocess.run(args, capture_output=True, timeout=60)
        if run.returncode not in (0, 1) or run.stderr:
            failures.append(f"{where}: exit status {run.returncode}, printed {run.stderr!r}")
        elif run.stdout != block:
            failures.append(f"{where}: block differs from the report, "
                            + describe_difference(run.stdout, block))
        else:
            print(f"ok   {where}")
        shown.add("json" if option == " --json" else "text")
    for report in sorted({"text", "json"} - shown):
        failures.append(f"the README shows no {report} report of fdpreserve-explain (a line naming "
                        "`fdpreserve-explain examples/FILE` directly before a fenced block)")
    return failures


def check_readme(binary: str, readme: pathlib.Path, examples: pathlib.Path) -> list[str]:
    failures = []
    text = readme.read_text(encoding="utf-8")
    lines = text.split("\n")

    version = tool_version(binary)
    for named in re.findall(r"fdpreserve[-_](\d+\.\d+\.\d+)", text):
        if named != version:
            failures.append(f"README names package version {named}; the tool is {version}")

    # Fenced blocks that show an example file.
    shown = 0
    blocks, unclosed = fenced_blocks(lines)
    for start, before, block in blocks:
        named = re.findall(r"`examples/([^`/]+)`", before)
        if len(named) != 1:
            continue
        path = examples / named[0]
        if not path.exists():
            failures.append(f"README line {start + 1}: shows examples/{named[0]}, which is missing")
            continue
        content = path.read_bytes()
        displayed = content if content.endswith(b"\n") else content + b"\n"
        if block != displayed:
            failures.append(f"README line {start + 1}: block differs from examples/{named[0]}, "
                            + describe_difference(displayed, block))
        else:
            print(f"ok   README shows examples/{named[0]}")
        shown += 1
    if unclosed is not None:
        failures.append(f"README line {unclosed + 1}: a fenced block is never closed")
    if shown == 0:
        failures.append("the README shows no example file (a line naming `examples/FILE` directly "
                        "before a fenced block)")

    # Tables of odd input, each row run through the tool.
    rows = 0
    with tempfile.TemporaryDirectory() as scratch:
        number = 0
        while number < len(lines):
            if not (lines[number].startswith("|") and table_cells(lines[number]) == TABLE_HEADER):
                number += 1
                continue
            number += 2  # the header and its separator row
            while number < len(lines) and lines[number].startswith("|"):
                cells = table_cells(lines[number])
                where = f"README line {number + 1}"
                problem = decode_cell(cells[1]) if len(cells) == 3 else None
                expected = decode_cell(cells[2]) if len(cells) == 3 else None
                if problem is None or expected is None:
                    failures.append(f"{where}: row is not `problem` | `result` in the notation")
                else:
                    label = f"{where} ({cells[0]})"
                    actual, faults = run_tool(binary, problem, pathlib.Path(scratch),
                                              f"row{number + 1}")
                    failures += [f"{label}: {fault}" for fault in faults]
                    if actual != expected:
                        failures.append(f"{label}: " + describe_difference(expected, actual))
                    else:
                        print(f"ok   {label}")
                rows += 1
                number += 1
    if rows == 0:
        failures.append("the README has no table headed | Case | Problem file | Result file |")
    return failures


def main() -> int:
    if len(sys.argv) == 4 and sys.argv[1] == "examples":
        failures = check_examples(sys.argv[2], pathlib.Path(sys.argv[3]))
    elif len(sys.argv) == 5 and sys.argv[1] == "readme":
        failures = check_readme(sys.argv[2], pathlib.Path(sys.argv[3]), pathlib.Path(sys.argv[4]))
    elif len(sys.argv) == 4 and sys.argv[1] == "man":
        failures = check_man_page(sys.argv[2], pathlib.Path(sys.argv[3]))
    elif len(sys.argv) == 5 and sys.argv[1] == "explain":
        failures = check_explain_reports(sys.argv[2], pathlib.Path(sys.argv[3]),
                                         pathlib.Path(sys.argv[4]))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for failure in failures:
        print(f"FAIL {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
