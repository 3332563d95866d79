#!/usr/bin/env python3
"""Runs fdpreserve and fdpreserve-explain on the bundled examples, and on the examples, reports
and shell sessions that the documentation shows.

    check_examples.py examples BINARY EXAMPLES_DIR
        Every EXAMPLES_DIR/NAME.txt is run through BINARY; the result file must equal
        EXAMPLES_DIR/NAME.expected byte for byte, the exit status must be 0 and the console empty.
        A .txt without its .expected (or the other way round) is a failure too.

    check_examples.py docs BINARY EXAMPLES_DIR DOC...
        Every fenced block of a DOC that directly follows a line naming `examples/FILE` must show
        that file exactly (a file without a final line end is shown with one). Every row of a table
        headed "| Case | Problem file | Result file |" is run through BINARY and its result file
        compared with the row's. In those rows ⏎ is a line end, ␍ a carriage return, ␣ a space,
        and "(no bytes)" an empty file. Every DOC must show an example file, and one of them
        must hold that table. Package file names in a DOC must carry BINARY's version.

    check_examples.py explain BINARY EXAMPLES_DIR DOC...
        Every fenced block of a DOC that directly follows a line naming the command
        `fdpreserve-explain examples/FILE` (or with --json or --trace before the path) must be
        what BINARY prints for EXAMPLES_DIR/FILE, with an exit status of 0 or 1 and nothing on
        standard error; a JSON report must also be what docs/report.schema.json allows (checked
        with Python's jsonschema module, and left out without it, but not under CI). Every DOC
        must show a report, and the DOCs together both a text and a JSON report.

    check_examples.py sessions FDPRESERVE FDPRESERVE_EXPLAIN EXAMPLES_DIR DOC...
        Every shell session of a DOC is run and must print what it shows: in Markdown a fenced
        block opened with ```console, in a manual page (a DOC ending in .1) an .EX block whose
        first line is a command. A line starting with "$ " is a command, which runs on over the
        lines after it that start with "> " (in a manual page, to the line that closes its
        \\fB); every other line is what the commands print, standard error included. The
        sessions of one DOC run in order, with both programs on the PATH, in one fresh folder
        that holds a copy of EXAMPLES_DIR as examples/ (for Markdown, as from the repository's
        root) or of its files (for a manual page). Every DOC must hold a session.

    check_examples.py man BINARY MANPAGE
        The manual page's title line names the version that BINARY --version prints, and groff,
        when it is installed, formats the page without a warning (groff -ww).

In a block that shows a report or a session, a line of "..." alone stands for lines left out:
the lines around it must appear in that order, those before the first "..." at the start and
those after the last one at the end. Each failure names its document and line, or its example or
row; the exit status is 1 when anything failed.
"""

import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source folder clean of __pycache__
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "cli"))
import report_schema  # noqa: E402  (after the lines above on purpose)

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


def fenced_blocks(lines: list[str]) -> tuple[list[tuple[int, str, str, bytes]], int | None]:
    """(number of the opening line, the line before it, the opening line, the block's bytes) of
    every closed fenced block, each line of the block followed by a line end; and the number of
    the opening line of a block that is never closed, if there is one (nothing after it is
    read)."""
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
        blocks.append((start, before, lines[start], block))
        number = end + 1
    return blocks, None


ELISION = b"..."


def shown_output_differs(shown: bytes, actual: bytes) -> str | None:
    """Why `actual` is not what the block `shown` shows (None when it is): byte for byte, or,
    when the block leaves lines out with "...", those around each "..." in order."""
    shown_lines = shown.split(b"\n")[:-1]
    if ELISION not in shown_lines:
        return None if shown == actual else describe_difference(shown, actual)
    if not actual.endswith(b"\n"):
        return f"the output does not end with a line end: {actual[-60:]!r}"
    actual_lines = actual.split(b"\n")[:-1]
    pieces = [[]]
    for line in shown_lines:
        if line == ELISION:
            pieces.append([])
        else:
            pieces[-1].append(line)
    first, last = pieces[0], pieces[-1]
    if actual_lines[:len(first)] != first:
        return f"the output does not begin with the block's first lines {first!r}"
    if last and (len(actual_lines) - len(first) < len(last) or actual_lines[-len(last):] != last):
        return f"the output does not end with the block's last lines {last!r}"
    at = len(first)
    stop = len(actual_lines) - len(last)
    for piece in pieces[1:-1]:
        found = next((i for i in range(at, stop - len(piece) + 1)
                      if actual_lines[i:i + len(piece)] == piece), None)
        if found is None:
            return f"the lines {piece!r} are not in the output, in the block's order"
        at = found + len(piece)
    return None


def check_explain_reports(binary: str, examples: pathlib.Path, docs: list[pathlib.Path]) -> list[str]:
    failures = []
    shown = set()
    schema = report_schema.load("check_examples.py explain", skip_missing=False)
    for doc in docs:
        reports = 0
        for start, before, _, block in fenced_blocks(doc.read_text(encoding="utf-8").split("\n"))[0]:
            commands = re.findall(r"`fdpreserve-explain( --json| --trace)? examples/([^`/ ]+)`",
                                  before)
            if len(commands) != 1:
                continue
            option, name = commands[0]
            where = f"{doc.name} line {start + 1} (fdpreserve-explain{option} examples/{name})"
            args = [binary] + ([option.strip()] if option else []) + [str(examples / name)]
            run = subprocess.run(args, capture_output=True, timeout=60)
            if run.returncode not in (0, 1) or run.stderr:
                failures.append(f"{where}: exit status {run.returncode}, printed {run.stderr!r}")
            elif (difference := shown_output_differs(block, run.stdout)) is not None:
                failures.append(f"{where}: block differs from the report, {difference}")
            elif option == " --json" and schema is not None and \
                    (fault := schema.report_fault(json.loads(run.stdout))) is not None:
                failures.append(f"{where}: {fault}")
            else:
                print(f"ok   {where}")
            shown.add("json" if option == " --json" else "text")
            reports += 1
        if reports == 0:
            failures.append(f"{doc.name} shows no report of fdpreserve-explain (a line naming "
                            "`fdpreserve-explain examples/FILE` directly before a fenced block)")
    for report in sorted({"text", "json"} - shown):
        failures.append(f"no document shows a {report} report of fdpreserve-explain")
    return failures


def check_doc(binary: str, doc: pathlib.Path, examples: pathlib.Path, scratch: pathlib.Path,
              version: str) -> tuple[list[str], int]:
    """The failures of one document's example files and odd-input tables, and its table rows."""
    failures = []
    text = doc.read_text(encoding="utf-8")
    lines = text.split("\n")

    for named in re.findall(r"fdpreserve[-_](\d+\.\d+\.\d+)", text):
        if named != version:
            failures.append(f"{doc.name} names package version {named}; the tool is {version}")

    # Fenced blocks that show an example file.
    shown = 0
    blocks, unclosed = fenced_blocks(lines)
    for start, before, _, block in blocks:
        named = re.findall(r"`examples/([^`/]+)`", before)
        if len(named) != 1:
            continue
        where = f"{doc.name} line {start + 1}"
        path = examples / named[0]
        if not path.exists():
            failures.append(f"{where}: shows examples/{named[0]}, which is missing")
            continue
        content = path.read_bytes()
        displayed = content if content.endswith(b"\n") else content + b"\n"
        if block != displayed:
            failures.append(f"{where}: block differs from examples/{named[0]}, "
                            + describe_difference(displayed, block))
        else:
            print(f"ok   {doc.name} shows examples/{named[0]}")
        shown += 1
    if unclosed is not None:
        failures.append(f"{doc.name} line {unclosed + 1}: a fenced block is never closed")
    if shown == 0:
        failures.append(f"{doc.name} shows no example file (a line naming `examples/FILE` "
                        "directly before a fenced block)")

    # Tables of odd input, each row run through the tool.
    rows = 0
    number = 0
    while number < len(lines):
        if not (lines[number].startswith("|") and table_cells(lines[number]) == TABLE_HEADER):
            number += 1
            continue
        number += 2  # the header and its separator row
        while number < len(lines) and lines[number].startswith("|"):
            cells = table_cells(lines[number])
            where = f"{doc.name} line {number + 1}"
            problem = decode_cell(cells[1]) if len(cells) == 3 else None
            expected = decode_cell(cells[2]) if len(cells) == 3 else None
            if problem is None or expected is None:
                failures.append(f"{where}: row is not `problem` | `result` in the notation")
            else:
                label = f"{where} ({cells[0]})"
                actual, faults = run_tool(binary, problem, scratch, f"{doc.stem}-row{number + 1}")
                failures += [f"{label}: {fault}" for fault in faults]
                if actual != expected:
                    failures.append(f"{label}: " + describe_difference(expected, actual))
                else:
                    print(f"ok   {label}")
            rows += 1
            number += 1
    return failures, rows


def check_docs(binary: str, examples: pathlib.Path, docs: list[pathlib.Path]) -> list[str]:
    failures = []
    version = tool_version(binary)
    rows = 0
    with tempfile.TemporaryDirectory() as scratch:
        for doc in docs:
            doc_failures, doc_rows = check_doc(binary, doc, examples, pathlib.Path(scratch),
                                               version)
            failures += doc_failures
            rows += doc_rows
    if rows == 0:
        failures.append("no document has a table headed | Case | Problem file | Result file |")
    return failures


# The escapes that the manual pages use inside .EX blocks, as the text they stand for.
ROFF_ESCAPES = {r"\-": "-", r"\e": "\\", r"\&": "", r"\(aq": "'", r"\(dq": '"', r"\fB": "",
                r"\fP": "", r"\fR": "", r"\fI": ""}


def roff_text(line: str) -> str | None:
    """A line of an .EX block as it reads, or None when it holds an escape not known here."""
    out = []
    at = 0
    while at < len(line):
        if line[at] != "\\":
            out.append(line[at])
            at += 1
            continue
        escape = next((e for e in ROFF_ESCAPES if line.startswith(e, at)), None)
        if escape is None:
            return None
        out.append(ROFF_ESCAPES[escape])
        at += len(escape)
    return "".join(out)


def markdown_sessions(lines: list[str]) -> list[tuple[int, list[str]]]:
    """(number of the opening line, the lines) of every ```console block."""
    return [(start, block.decode().split("\n")[:-1])
            for start, _, opening, block in fenced_blocks(lines)[0]
            if opening.strip() == "```console"]


def man_sessions(lines: list[str]) -> tuple[list[tuple[int, list[str]]], list[str]]:
    """(number of the .EX line, the lines as they read) of every .EX block whose first line is a
    command, with the commands' lines joined up to the line that closes the command's \\fB; and
    the failures of lines that could not be read."""
    sessions = []
    failures = []
    for number, line in enumerate(lines):
        if line != ".EX" or number + 1 >= len(lines) or not lines[number + 1].startswith("$ \\fB"):
            continue
        end = next((i for i in range(number + 1, len(lines)) if lines[i] == ".EE"), len(lines))
        session = []
        in_command = False
        for at in range(number + 1, end):
            raw = lines[at]
            text = roff_text(raw)
            if text is None:
                failures.append(f"line {at + 1}: an escape that the session check cannot read: {raw!r}")
                break
            if in_command:
                session[-1] += "\n" + text
            else:
                session.append(text)
            in_command = (raw.startswith("$ \\fB") or in_command) and "\\fP" not in raw
        sessions.append((number, session))
    return sessions, failures


def run_session(lines: list[str], folder: pathlib.Path, path: str) -> str | None:
    """Runs the commands of a session in `folder`; why its output is not the shown one, or
    None."""
    script = ["exec 2>&1"]
    shown = []
    in_command = False
    for line in lines:
        if line.startswith("$ "):
            script.append(line[2:])
        elif in_command and line.startswith("> "):
            script[-1] += "\n" + line[2:]
            continue
        else:
            shown.append(line)
        in_command = line.startswith("$ ")
    if len(script) == 1:
        return "the block holds no command (a line starting with \"$ \")"
    environment = dict(os.environ, PATH=path)
    run = subprocess.run(["bash", "-c", "\n".join(script)], cwd=folder, env=environment,
                         stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    return shown_output_differs("".join(line + "\n" for line in shown).encode(), run.stdout)


def check_sessions(fdpreserve: str, explain: str, examples: pathlib.Path,
                   docs: list[pathlib.Path]) -> list[str]:
    failures = []
    for doc in docs:
        lines = doc.read_text(encoding="utf-8").split("\n")
        manual = doc.suffix == ".1"
        if manual:
            sessions, unreadable = man_sessions(lines)
            failures += [f"{doc.name} {failure}" for failure in unreadable]
        else:
            sessions = markdown_sessions(lines)
        if not sessions:
            failures.append(f"{doc.name} holds no shell session")
            continue
        with tempfile.TemporaryDirectory() as scratch:
            folder = pathlib.Path(scratch) / "work"
            shutil.copytree(examples, folder if manual else folder / "examples")
            programs = pathlib.Path(scratch) / "bin"
            programs.mkdir()
            (programs / "fdpreserve").symlink_to(pathlib.Path(fdpreserve).resolve())
            (programs / "fdpreserve-explain").symlink_to(pathlib.Path(explain).resolve())
            # fdpreserve-normalize is built beside fdpreserve-explain.
            normalize = pathlib.Path(explain).resolve().parent / "fdpreserve-normalize"
            if normalize.exists():
                (programs / "fdpreserve-normalize").symlink_to(normalize)
            path = f"{programs}{os.pathsep}{os.environ.get('PATH', os.defpath)}"
            for start, session in sessions:
                where = f"{doc.name} line {start + 1}"
                difference = run_session(session, folder, path)
                if difference is not None:
                    failures.append(f"{where}: the session prints something else, {difference}")
                else:
                    print(f"ok   {where}: session")
    return failures


def main() -> int:
    mode, arguments = (sys.argv[1], sys.argv[2:]) if len(sys.argv) > 1 else ("", [])
    if mode == "examples" and len(arguments) == 2:
        failures = check_examples(arguments[0], pathlib.Path(arguments[1]))
    elif mode == "docs" and len(arguments) >= 3:
        failures = check_docs(arguments[0], pathlib.Path(arguments[1]),
                              [pathlib.Path(doc) for doc in arguments[2:]])
    elif mode == "man" and len(arguments) == 2:
        failures = check_man_page(arguments[0], pathlib.Path(arguments[1]))
    elif mode == "explain" and len(arguments) >= 3:
        failures = check_explain_reports(arguments[0], pathlib.Path(arguments[1]),
                                         [pathlib.Path(doc) for doc in arguments[2:]])
    elif mode == "sessions" and len(arguments) >= 4:
        failures = check_sessions(arguments[0], arguments[1], pathlib.Path(arguments[2]),
                                  [pathlib.Path(doc) for doc in arguments[3:]])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for failure in failures:
        print(f"FAIL {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
