#!/usr/bin/env python3
"""PrairieLearn's external grader: grades the student's decomposition.txt in /grade/student
against the assignment in /grade/tests and writes /grade/results/results.json.

Put this file, fdgrade.py and assignment.txt in the question's tests folder, and run it as the
question's entrypoint in an image with fdpreserve-explain. GRADE_ROOT moves the root for a test."""

import json
import os
import pathlib
import sys

ROOT = pathlib.Path(os.environ.get("GRADE_ROOT", "/grade"))
sys.path.insert(0, str(ROOT / "tests"))
import fdgrade  # noqa: E402


def main():
    tests = fdgrade.grade(str(ROOT / "student" / "decomposition.txt"),
                          str(ROOT / "tests" / "assignment.txt"),
                          os.environ.get("NORMAL_FORM", "BCNF"))
    points = sum(1 for test in tests if test.passed)
    results = {
        "gradable": not (len(tests) == 1 and not tests[0].passed
                         and tests[0].name == "the submission can be read"),
        "score": points / len(tests),
        "message": "%d of %d properties hold" % (points, len(tests)),
        "tests": [{"name": test.name, "points": 1 if test.passed else 0, "max_points": 1,
                   "output": test.output} for test in tests],
    }
    (ROOT / "results").mkdir(parents=True, exist_ok=True)
    (ROOT / "results" / "results.json").write_text(json.dumps(results))


if __name__ == "__main__":
    main()
