#!/usr/bin/env python3
"""docs/report.schema.json against the reports of fdpreserve-explain.

Usage: report_schema_test.py FDPRESERVE-EXPLAIN EXAMPLES-DIR ODD-INPUTS-DIR

Every file of EXAMPLES-DIR and ODD-INPUTS-DIR (the saved fuzz inputs) is reported with --json and
with --json --trace, and all of them at once with --json-lines, a missing file and a folder among
them, and against each example as the assignment; every report and record must be what the
schema allows, and so must the forms that those files lack (a scheme over its budget, a repair
not worked out). The schema in turn must refuse what no report holds: a member it does not name,
a word of its own, a form that mixes two. Needs Python's jsonschema module (Debian's
python3-jsonschema); without it the test is skipped (exit status 77), except under CI, where that
is a failure.
"""
import copy
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source folder clean of __pycache__
import report_schema  # noqa: E402  (after the line above on purpose)

EXPLAIN = None
EXAMPLES = None
ODD_INPUTS = None
SCHEMA = None
TIMEOUT = 60

# Problems whose reports hold what no bundled file's does. Seventy names that dependencies hold put
# a scheme past its budget, and a lost dependency with all of them on its left side gets a repair
# that is not worked out either.
WIDE = ",".join("N%d" % i for i in range(70)).encode()
OVER_BUDGET = b"%s\n\n%s->Z\n" % (WIDE, WIDE)
THIRD_NORMAL_FORM = b"City,Street,Zip\n\nCity,Street->Zip\nZip->City\n"
HINTED = b"A,B,C\n\nA->BC\n"
UNCOVERED = b"A,B\nC,D\n\nA->E\n"
FORMS = [
    ("a scheme over its budget, a repair not worked out", OVER_BUDGET,
     lambda report: ("worked_out" in report["schemes"][0]
                     and report["dependencies"][0]["repair_normal_form"] is None)),
    ("a scheme in 3NF, with its violation", THIRD_NORMAL_FORM,
     lambda report: report["schemes"][0]["normal_form"] == "3NF"),
    ("a warning with a hint", HINTED, lambda report: "hint" in report["diagnostics"][0]),
    ("a lossy join, a name that no scheme holds", UNCOVERED,
     lambda report: report["lossless"]["uncovered"] == ["E"]),
]


def explain(*arguments, stdin=None):
    return subprocess.run([EXPLAIN, *arguments], input=stdin, capture_output=True,
                          timeout=TIMEOUT)


def every_file():
    return sorted(EXAMPLES.iterdir()) + sorted(ODD_INPUTS.iterdir())


def report_of(problem, *options):
    run = explain("--json", *options, "-", stdin=problem)
    if run.returncode not in (0, 1):
        raise AssertionError(f"status {run.returncode}: {run.stderr!r}")
    return json.loads(run.stdout)


class EveryReport(unittest.TestCase):
    def test_every_file_reported_with_and_without_the_passes(self):
        files = every_file()
        self.assertGreater(len(files), 30)
        for path in files:
            for options in ([], ["--trace"]):
                with self.subTest(path=path.name, options=options):
                    run = explain("--json", *options, str(path))
                    self.assertIn(run.returncode, (0, 1), run.stderr)
                    self.assertIsNone(SCHEMA.report_fault(json.loads(run.stdout)))

    def test_the_forms_that_the_bundled_files_lack(self):
        for label, problem, holds_the_form in FORMS:
            for options in ([], ["--trace"]):
                with self.subTest(label, options=options):
                    report = report_of(problem, *options)
                    self.assertTrue(holds_the_form(report), report)
                    self.assertIsNone(SCHEMA.report_fault(report))

    def test_every_record_of_json_lines(self):
        with tempfile.TemporaryDirectory() as folder:
            troubles = [str(pathlib.Path(folder) / "missing.txt"), folder]
            given = [str(path) for path in every_file()] + troubles
            run = explain("--json-lines", "--trace", *given)
        self.assertEqual(run.returncode, 2, run.stderr)
        lines = run.stdout.split(b"\n")
        self.assertEqual(lines.pop(), b"")
        self.assertEqual(len(lines), len(given))
        kinds = set()
        for path, line in zip(given, lines):
            with self.subTest(path=path):
                record = json.loads(line)
                self.assertIsNone(SCHEMA.record_fault(record))
                if "error" in record:
                    kinds.add(record["error"]["kind"])
                    # A record is one form or the other, never a report.
                    self.assertIsNotNone(SCHEMA.report_fault(record))
        self.assertEqual(kinds, {"cannot-open", "cannot-read"})

    def test_every_file_against_each_example(self):
        # Each example is the assignment once, so every file meets one that is its own problem
        # and others that are not.
        files = every_file()
        answers = set()
        for assignment in sorted(EXAMPLES.glob("*.txt")):
            run = explain("--json-lines", "--against", str(assignment),
                          *(str(path) for path in files))
            self.assertIn(run.returncode, (0, 1), run.stderr)
            for path, line in zip(files, run.stdout.split(b"\n")):
                with self.subTest(assignment=assignment.name, path=path.name):
                    record = json.loads(line)
                    self.assertIsNone(SCHEMA.record_fault(record))
                    self.assertEqual(list(record)[-1], "against")
                    answers.add(record["against"]["same"])
        self.assertEqual(answers, {True, False})


def change(document, path, value=None, remove=False):
    """A copy of `document` with the member at `path` (keys and indexes) set to `value`, or
    removed."""
    changed = copy.deepcopy(document)
    parent = changed
    for part in path[:-1]:
        parent = parent[part]
    if remove:
        del parent[path[-1]]
    else:
        parent[path[-1]] = value
    return changed


class WhatTheSchemaRefuses(unittest.TestCase):
    """A schema that allowed any of these would let a report drift from docs/explain.md unseen."""

    @classmethod
    def setUpClass(cls):
        cls.lost = report_of((EXAMPLES / "city-street-zip.txt").read_bytes())
        cls.lossy = report_of((EXAMPLES / "ab-cd.txt").read_bytes())
        cls.third = report_of(THIRD_NORMAL_FORM)
        cls.wide = report_of(OVER_BUDGET)
        cls.traced = report_of((EXAMPLES / "abc-split-on-a.txt").read_bytes(), "--trace")
        cls.hinted = report_of(HINTED)
        assignment = str(EXAMPLES / "abc-split-on-a.txt")
        cls.same = report_of((EXAMPLES / "abc-split-on-b.txt").read_bytes(), "--against",
                             assignment)
        cls.differs = report_of(b"A,B\nA,C\n\nA->B\nC->B\n", "--against", assignment)

    def test_the_reports_changed_here_are_allowed_as_they_stand(self):
        for report in (self.lost, self.lossy, self.third, self.wide, self.traced, self.hinted,
                       self.same, self.differs):
            self.assertIsNone(SCHEMA.report_fault(report))

    def test_a_report_changed_in_one_place(self):
        lost, lossy, third, wide = self.lost, self.lossy, self.third, self.wide
        traced, hinted = self.traced, self.hinted
        same, differs = self.same, self.differs
        unimplied = differs["against"]["not_implied_by_assignment"][0]
        bcnf_rule = lost["schemes"][1]["projection"][0]
        cases = [
            ("a member the report does not have", change(lost, ["verdicts"], [])),
            ("no format_version", change(lost, ["format_version"], remove=True)),
            ("another format_version", change(lost, ["format_version"], 1)),
            ("no diagnostics", change(lost, ["diagnostics"], remove=True)),
            ("a verdict word of its own", change(lost, ["verdict"], "lost")),
            ("a file that is not a string", change(lost, ["file"], 1)),
            ("a scheme member of its own", change(lost, ["schemes", 0, "size"], 2)),
            ("a scheme line from 0", change(lost, ["schemes", 0, "line"], 0)),
            ("a normal form of its own", change(lost, ["schemes", 0, "normal_form"], "2NF")),
            ("a scheme in BCNF with a violation",
             change(lost, ["schemes", 1, "violation"], bcnf_rule)),
            ("a scheme in 3NF without its violation",
             change(third, ["schemes", 0, "violation"], remove=True)),
            ("a scheme over its budget with keys", change(wide, ["schemes", 0, "keys"], [["N0"]])),
            ("a scheme worked out that says it was not",
             change(lost, ["schemes", 0, "worked_out"], False)),
            ("a name twice in a set", change(lost, ["schemes", 0, "names"], ["Zip", "Zip"])),
            ("a projected dependency with two names on the right",
             change(lost, ["schemes", 1, "projection", 0, "rhs"], ["City", "Zip"])),
            ("an empty key", change(lost, ["schemes", 1, "keys", 0], [])),
            ("a preserved dependency with a reached set",
             change(lost, ["dependencies", 1, "reached"], ["Zip"])),
            ("a lost dependency without its repair",
             change(lost, ["dependencies", 0, "repair"], remove=True)),
            ("a repair in BCNF with a violation",
             change(lost, ["dependencies", 0, "repair_normal_form"], "BCNF")),
            ("a repair in 3NF without its violation",
             change(lost, ["dependencies", 0, "repair_violation"], remove=True)),
            ("a repair not worked out with a violation",
             change(lost, ["dependencies", 0, "repair_normal_form"], None)),
            ("a step that adds nothing", change(lost, ["dependencies", 1, "steps", 0, "adds"], [])),
            ("a step's scheme before the first",
             change(lost, ["dependencies", 1, "steps", 0, "scheme"], -1)),
            ("the passes without trace_complete",
             change(traced, ["dependencies", 0, "trace_complete"], remove=True)),
            ("a pass 0", change(traced, ["dependencies", 0, "trace", 0, "pass"], 0)),
            ("a lossless join with a tableau", change(lost, ["lossless", "tableau"], [])),
            ("a lossless join without its row", change(lost, ["lossless", "row"], remove=True)),
            ("a lossy join with steps", change(lossy, ["lossless", "steps"], [])),
            ("three rows in a chase step",
             change(lost, ["lossless", "steps", 0, "rows"], [0, 1, 1])),
            ("a tableau symbol 0, which is a",
             change(lossy, ["lossless", "tableau", 0, "shared"], {"C": 0})),
            ("a two-scheme word of its own",
             change(lossy, ["lossless", "two_schemes", "determines"], "both")),
            ("a diagnostic kind of its own", change(hinted, ["diagnostics", 0, "kind"], "typo")),
            ("an empty hint", change(hinted, ["diagnostics", 0, "hint"], "")),
            ("a diagnostic without its message",
             change(hinted, ["diagnostics", 0, "message"], remove=True)),
            ("an against member of its own", change(same, ["against", "verdict"], "same")),
            ("against without its assignment",
             change(same, ["against", "assignment"], remove=True)),
            ("the same with a name missing", change(same, ["against", "missing_names"], ["D"])),
            ("the same with a dependency not implied",
             change(same, ["against", "not_implied_by_submission"], [unimplied])),
            ("a difference with nothing to show",
             change(change(differs, ["against", "not_implied_by_assignment"], []),
                    ["against", "not_implied_by_submission"], [])),
            ("a dependency not implied without its line",
             change(differs, ["against", "not_implied_by_assignment", 0, "line"], remove=True)),
            ("a dependency not implied with an empty side",
             change(differs, ["against", "not_implied_by_assignment", 0, "rhs"], [])),
        ]
        for label, report in cases:
            with self.subTest(label):
                self.assertIsNotNone(SCHEMA.report_fault(report))
                self.assertIsNotNone(SCHEMA.record_fault(report))

    def test_a_record_of_json_lines_changed_in_one_place(self):
        error = {"file": "missing.txt",
                 "error": {"kind": "cannot-open", "message": "cannot open problem file"}}
        self.assertIsNone(SCHEMA.record_fault(error))
        self.assertIsNone(SCHEMA.record_fault({"file": "a.txt", **self.lost}))
        cases = [
            ("an error kind of its own", change(error, ["error", "kind"], "cannot-parse")),
            ("an error without its message", change(error, ["error", "message"], remove=True)),
            ("an error without its file", change(error, ["file"], remove=True)),
            ("an error with a report's verdict", change(error, ["verdict"], "preserved")),
            ("an error member of its own", change(error, ["error", "errno"], 2)),
            ("a report with an error", {"file": "a.txt", **self.lost, "error": error["error"]}),
        ]
        for label, record in cases:
            with self.subTest(label):
                self.assertIsNotNone(SCHEMA.record_fault(record))

    def test_every_object_of_the_schema_names_all_its_members(self):
        # An object schema without "additionalProperties": false would let a member that the
        # schema does not name through; the tableau's "shared", whose members are names, is the
        # one object that gives its members a schema instead.
        def walk(node, where):
            if isinstance(node, list):
                for index, item in enumerate(node):
                    yield from walk(item, f"{where}/{index}")
            elif isinstance(node, dict):
                if node.get("type") == "object":
                    yield where, node
                for key, value in node.items():
                    yield from walk(value, f"{where}/{key}")

        schema = json.loads(report_schema.SCHEMA_PATH.read_text(encoding="utf-8"))
        objects = list(walk(schema, "#"))
        self.assertGreater(len(objects), 10)
        for where, node in objects:
            with self.subTest(where):
                if "properties" in node:
                    self.assertIs(node.get("additionalProperties"), False)
                else:
                    self.assertTrue(where.endswith("/properties/shared"), where)
                    self.assertEqual(node["additionalProperties"]["type"], "integer")


def main():
    global EXPLAIN, EXAMPLES, ODD_INPUTS, SCHEMA
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    EXPLAIN = sys.argv[1]
    EXAMPLES, ODD_INPUTS = pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    del sys.argv[1:4]
    SCHEMA = report_schema.load("report_schema_test.py", skip_missing=True)
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
