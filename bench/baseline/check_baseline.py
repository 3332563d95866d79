#!/usr/bin/env python3
"""Checks fdpreserve-baseline against hand-worked result files.

    check_baseline.py PATH_OF_FDPRESERVE_BASELINE

The baseline is the oracle that the whole-process comparison holds fdpreserve's result files
against, so its own reading, echo and verdict are pinned here case by case. Each case names the
fault it would catch. Exit status 0 when every case passes, 1 otherwise.
"""

import os
import subprocess
import sys
import tempfile

MISSING = None  # the problem file does not exist

# (label: the fault it would catch, problem file bytes, expected result file bytes)
CASES = [
    (
        "the usual form: transcript, empty line for the failed read, verdict without line end",
        b"A,B\nB,C\n\nA->B\nB->C\n",
        b"A,B\nB,C\n\nA->B\nB->C\n\n\nfuggosegorzo",
    ),
    (
        "last line without line end: the failed read must echo the cut right side",
        b"A,B\nB,C\n\nA->B\nB->C",
        b"A,B\nB,C\n\nA->B\nB->C\nC\n\nfuggosegorzo",
    ),
    (
        "CR before LF must belong to the line end, not to the line",
        b"A,B\r\nB,C\r\n\r\nA->B\r\nB->C\r\n",
        b"A,B\nB,C\n\nA->B\nB->C\n\n\nfuggosegorzo",
    ),
    ("empty problem file: two failed reads", b"", b"\n\n\nfuggosegorzo"),
    ("missing problem file reads as an empty one", MISSING, b"\n\n\nfuggosegorzo"),
    (
        "no empty line, last line not ended: the ended reader must fail on the next attempt",
        b"A,B\nA->B",
        b"A,B\nA->B\nA->B\nA->B\n\nfuggosegorzo",
    ),
    (
        "an empty line ends the dependency block: B->C must never be read",
        b"A,B\n\nA->B\n\nB->C\n",
        b"A,B\n\nA->B\n\n\nfuggosegorzo",
    ),
    (
        "schemes only, last line ended: the dependency block is one empty read",
        b"A,B\n",
        b"A,B\n\n\n\nfuggosegorzo",
    ),
    (
        "walk must report the first unpreserved dependency (worked example 2)",
        b"A,C\nB,C\n\nA->B\nB->C\n",
        b"A,C\nB,C\n\nA->B\nB->C\n\n\nnem fugosegorzo",
    ),
    (
        "a name found in no scheme cannot be reached",
        b"A,B\n\nA->C\n",
        b"A,B\n\nA->C\n\n\nnem fugosegorzo",
    ),
    (
        "passes must repeat until nothing is added (worked example 1, three passes for C->A)",
        b"A,B\nB,C\n\nA->B\nB->C\nC->A\n",
        b"A,B\nB,C\n\nA->B\nB->C\nC->A\n\n\nfuggosegorzo",
    ),
    (
        "no scheme: only a right side inside the left side is preserved",
        b"\nA,B->A\n",
        b"\nA,B->A\n\n\nfuggosegorzo",
    ),
    (
        "cut at the first arrow, never in a scheme line: A -> the one name B->C, in scheme A,B->C",
        b"A,B->C\n\nA->B->C\n",
        b"A,B->C\n\nA->B->C\n\n\nfuggosegorzo",
    ),
    (
        "blanks are name bytes: 'A ' and ' B' must match the scheme written with blanks",
        b"A , B\n\nA -> B\n",
        b"A , B\n\nA -> B\n\n\nfuggosegorzo",
    ),
    (
        "a lone CR stays in its name, so A->B\\r is not preserved by the scheme A,B",
        b"A,B\r\n\nA->B\r\r\n",
        b"A,B\n\nA->B\r\n\n\nnem fugosegorzo",
    ),
    (
        "a CR at the end of the file, with no LF after it, stays in the line",
        b"A,B\n\nA->B\r",
        b"A,B\n\nA->B\r\nB\r\n\nnem fugosegorzo",
    ),
    (
        "a line without arrow: whole line left, line less its first byte right (BB -> B)",
        b"BB,B\n\nBB\n",
        b"BB,B\n\nBB\n\n\nfuggosegorzo",
    ),
    (
        "empty sides parse to the empty name, which the scheme A, holds",
        b"A,\n\nA->\n",
        b"A,\n\nA->\n\n\nfuggosegorzo",
    ),
]


def run_case(baseline, workdir, problem):
    problem_path = os.path.join(workdir, "problem.txt")
    result_path = os.path.join(workdir, "result.txt")
    if os.path.exists(problem_path):
        os.remove(problem_path)
    if problem is MISSING:
        problem_path = os.path.join(workdir, "no-such-folder", "problem.txt")
    else:
        with open(problem_path, "wb") as f:
            f.write(problem)
    with open(result_path, "wb") as f:
        f.write(b"older and longer content that the run must truncate\n" * 8)
    completed = subprocess.run(
        [baseline, problem_path, result_path, "ignored-extra-argument"],
        capture_output=True,
        stdin=subprocess.DEVNULL,
    )
    with open(result_path, "rb") as f:
        return completed, f.read()


def main():
    if len(sys.argv) != 2:
        print("usage: check_baseline.py PATH_OF_FDPRESERVE_BASELINE", file=sys.stderr)
        return 2
    baseline = sys.argv[1]
    failed = 0
    with tempfile.TemporaryDirectory() as workdir:
        for label, problem, expected in CASES:
            completed, got = run_case(baseline, workdir, problem)
            problems = []
            if got != expected:
                problems.append("result %r, expected %r" % (got, expected))
            if completed.returncode != 0:
                problems.append("exit status %d" % completed.returncode)
            if completed.stdout or completed.stderr:
                problems.append("console output %r" % (completed.stdout + completed.stderr))
            if problems:
                failed += 1
                print("FAIL %s: %s" % (label, "; ".join(problems)))
            else:
                print("ok   %s" % label)
    print("%d of %d cases failed" % (failed, len(CASES)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
