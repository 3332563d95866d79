#!/usr/bin/env python3
"""The grading recipes of docs/grading/ run on a sample class, as each platform would run them:
each writes its platform's results format, and grades every submission by its properties.

Usage: grading_recipes_test.py FDPRESERVE_EXPLAIN GRADING_FOLDER"""

import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

EXPLAIN = pathlib.Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else None
RECIPES = pathlib.Path(sys.argv[2]).resolve() if len(sys.argv) > 2 else None

ASSIGNMENT = "A,B,C,D\n\nA->B\nB->C\n"
PROPERTIES = ["states the assignment's relation and dependencies", "preserves every dependency",
              "has a lossless join", "every scheme is in BCNF", "no warnings"]
# Each submission and which of the properties hold, in the order above.
CLASS = [
    ("a right answer", "A,B\nB,C\nA,D\n\nA->B\nB->C\n", [1, 1, 1, 1, 1]),
    ("another right answer, written its own way", "B,C\nA,D\nB,A\n\nB->C\nA->B\nA->C\n",
     [1, 1, 1, 1, 1]),
    ("a lossy join that loses B->C", "A,B\nC,D\n\nA->B\nB->C\n", [1, 0, 0, 1, 1]),
    ("a scheme not in BCNF", "A,B,C\nA,D\n\nA->B\nB->C\n", [1, 1, 1, 0, 1]),
    ("dependencies of its own", "A,B\nB,C\nA,D\n\nA->B\nB->C\nC->A\n", [0, 1, 1, 1, 1]),
    # The comment is read as a scheme: a name the assignment lacks, and a column no other row
    # holds, so the join is lossy.
    ("a comment line", "# exercise 3\nA,B\nB,C\nA,D\n\nA->B\nB->C\n", [0, 1, 0, 1, 0]),
]


def run(args, env=None):
    return subprocess.run(args, capture_output=True, timeout=300,
                          env=dict(os.environ, FDPRESERVE_EXPLAIN=str(EXPLAIN), **(env or {})))


class Recipes(unittest.TestCase):
    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp())

    def tearDown(self):
        shutil.rmtree(self.dir)

    def platform(self, label, course, student, text):
        """A platform's folder for one submission: the recipe's module and the assignment in
        `course`, the student's file (unless `text` is None) in `student`."""
        root = self.dir / label.replace(" ", "-")
        (root / course).mkdir(parents=True)
        (root / student).mkdir()
        shutil.copy(RECIPES / "fdgrade.py", root / course)
        (root / course / "assignment.txt").write_text(ASSIGNMENT)
        if text is not None:
            (root / student / "decomposition.txt").write_text(text)
        return root

    def test_gradescope_results(self):
        for label, text, expected in CLASS + [("no file handed in", None, None)]:
            with self.subTest(label):
                root = self.platform(label, "source", "submission", text)
                result = run([sys.executable, RECIPES / "gradescope_run_autograder"],
                             {"AUTOGRADER_ROOT": str(root)})
                self.assertEqual(result.returncode, 0, result.stderr)
                results = json.loads((root / "results" / "results.json").read_text())
                self.assertEqual(set(results), {"score", "tests"})
                for test in results["tests"]:
                    self.assertEqual(set(test), {"name", "score", "max_score", "output"})
                    self.assertIsInstance(test["output"], str)
                    self.assertIn(test["score"], (0, test["max_score"]))
                self.assertEqual(results["score"], sum(t["score"] for t in results["tests"]))
                got = [(t["name"], t["score"] == t["max_score"]) for t in results["tests"]]
                self.check(label, got, expected)

    def test_prairielearn_results(self):
        for label, text, expected in CLASS + [("no file handed in", None, None)]:
            with self.subTest(label):
                root = self.platform(label, "tests", "student", text)
                result = run([sys.executable, RECIPES / "prairielearn_grade.py"],
                             {"GRADE_ROOT": str(root)})
                self.assertEqual(result.returncode, 0, result.stderr)
                results = json.loads((root / "results" / "results.json").read_text())
                self.assertEqual(set(results), {"gradable", "score", "message", "tests"})
                self.assertTrue(0 <= results["score"] <= 1)
                self.assertEqual(results["gradable"], text is not None)
                for test in results["tests"]:
                    self.assertEqual(set(test), {"name", "points", "max_points", "output"})
                got = [(t["name"], t["points"] == t["max_points"]) for t in results["tests"]]
                self.check(label, got, expected)
                if expected is not None:
                    self.assertAlmostEqual(results["score"], sum(expected) / len(expected))

    def test_coderunner_combinator_grader(self):
        template = (RECIPES / "coderunner_template.py").read_text()
        shutil.copy(RECIPES / "fdgrade.py", self.dir)
        for label, text, expected in CLASS:
            with self.subTest(label):
                # CodeRunner's Twig fills the template, escaping each text for a Python string.
                program = (template.replace("{{ STUDENT_ANSWER | e('py') }}", py_escaped(text))
                           .replace("{{ QUESTION.parameters.assignment | e('py') }}",
                                    py_escaped(ASSIGNMENT))
                           .replace("{{ QUESTION.parameters.normal_form | e('py') }}", "BCNF"))
                (self.dir / "prog.py").write_text(program)
                result = subprocess.run([sys.executable, "prog.py"], cwd=self.dir,
                                        capture_output=True, timeout=300,
                                        env=dict(os.environ, FDPRESERVE_EXPLAIN=str(EXPLAIN)))
                self.assertEqual(result.returncode, 0, result.stderr)
                grader = json.loads(result.stdout)
                self.assertEqual(set(grader), {"fraction", "testresults"})
                header, *rows = grader["testresults"]
                self.assertEqual(header[0], "iscorrect")
                self.assertAlmostEqual(grader["fraction"], sum(expected) / len(expected))
                self.check(label, [(row[1], row[0]) for row in rows], expected)

    def check(self, label, got, expected):
        """`got`: (property, passed) pairs; `expected`: the class row's, or None for no file."""
        if expected is None:
            self.assertEqual(got, [("the submission can be read", False)], label)
            return
        self.assertEqual([name for name, _ in got], PROPERTIES, label)
        self.assertEqual([int(passed) for _, passed in got], expected, label)


def py_escaped(text):
    return (text.replace("\\", "\\\\").replace('"', '\\"').replace("'", "\\'")
            .replace("\n", "\\n"))


if __name__ == "__main__":
    if EXPLAIN is None or RECIPES is None:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    unittest.main(argv=sys.argv[:1], verbosity=2)
