#!/usr/bin/env python3
"""Whole-binary tests of fdpreserve-explain: exit statuses, messages, both reports.

Usage: explain_cli_test.py FDPRESERVE-EXPLAIN FDPRESERVE EXAMPLES-DIR ODD-INPUTS-DIR

The verdict is checked against fdpreserve's result file on every bundled example and on every
odd input (the saved fuzz inputs and the problems of the odd-input table of
docs/problem-file.md). The JSON report is read back with Python's json module; names come back as
bytes through the surrogateescape error handler, as docs/explain.md tells scripts to do. Every
report and JSON Lines record read is held to docs/report.schema.json (with Python's jsonschema
module; without it, that check alone is left out, but not under CI). CI runs
as root, so failures to open or write are shown with cases that fail for root too: a directory, a
missing file, /dev/full, a closed descriptor.
"""
import json
import os
import pathlib
import random
import re
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source folder clean of __pycache__
import address_space  # noqa: E402  (after the line above on purpose)
import report_schema  # noqa: E402

EXPLAIN = None
FDPRESERVE = None
EXAMPLES = None
ODD_INPUTS = None
SCHEMA = None
TIMEOUT = 60
MESSAGE = re.compile(rb"^fdpreserve-explain: [^\n]+\n$")
PRESERVED_WORD = b"fuggosegorzo"
KINDS = {"unknown-name", "shorthand", "blank-around-name", "control-byte", "empty-name",
         "blank-line", "arrow-in-scheme", "no-arrow", "several-arrows", "no-schemes",
         "no-dependencies", "empty-problem", "ignored-lines", "comment-line", "notation",
         "byte-order-mark", "whole-relation", "assignment-mismatch"}
WARNING = re.compile(rb"^(.+):(\d+):(\d+): warning: (.+) \[([a-z-]+)\]$")
# The shorthand of textbooks, which the reading takes at its word.
SHORTHAND = b"ABC\nADE\n\nA->BC\nCD->E\nB->D\nE->A\n"

# The problems of the odd-input table of docs/problem-file.md, and a few more odd texts.
ODD_PROBLEMS = [
    b"A,B\nB,C\n\nA->B\nB->C\n",
    b"A,B\nB,C\n\nA->B\nB->C",
    b"A,B",
    b"A,B\r\nB,C\r\n\r\nA->B\r\nB->C\r\n",
    b"A,B\nB,C\nA->B\n",
    b"A,B\nA->B",
    b"A, B\n\nA->B\n",
    b"A,B\n\nA -> B\n",
    b"A,B\n\na->b\n",
    b"A,B\n\nA->B,\n",
    b",A\n\nA->,\n",
    b"A,B\n\nA->B->C\n",
    b"A,B\n\nAB\n",
    b"A,B\n\nAB",
    b"A,B\n\nA->B\n\nB->C\n",
    b"\nA->B\n",
    b"\nA,B->A\n",
    b"",
    b"A\x00,B\r\n\n\xff->\x00B\r\n\xc3\xa9,\x85->A\x00\n",
]


# The fields of a scheme: worked out, in Boyce-Codd normal form or not, or over its budget.
SCHEME_FIELDS = [
    ["line", "names", "projection", "keys", "normal_form"],
    ["line", "names", "projection", "keys", "normal_form", "violation"],
    ["line", "names", "worked_out"],
]


def run(args, stdin=subprocess.DEVNULL, input=None, cwd=None):
    if input is not None:
        stdin = None
    return subprocess.run(args, stdin=stdin, input=input, capture_output=True, timeout=TIMEOUT,
                          cwd=cwd)


def names_as_bytes(names):
    return [name.encode("utf-8", "surrogateescape") for name in names]


def file_lines(data):
    """The lines of a problem file as the reader cuts them: at each LF, one CR before it dropped."""
    parts = data.split(b"\n")
    lines = [part[:-1] if part.endswith(b"\r") else part for part in parts[:-1]]
    if parts[-1]:
        lines.append(parts[-1])  # a last line without a line end keeps its bytes
    return lines


def read_dependency_line(line):
    """The two sides of a dependency line: cut at the first arrow, or the whole line and the
    line less its first byte when it has none."""
    arrow = line.find(b"->")
    lhs, rhs = (line, line[1:]) if arrow < 0 else (line[:arrow], line[arrow + 2:])
    return sorted(set(lhs.split(b","))), sorted(set(rhs.split(b",")))


def check_diagnostics(test, diagnostics, lines):
    """Each JSON diagnostic has its fields in order, a known kind, and ranges inside their lines
    (or a point just past the last one): its own, and when it has several places, each of them,
    its own first and all in file order."""
    for diagnostic in diagnostics:
        keys = ["kind", "line", "column", "end_column", "message"]
        keys += [key for key in ("hint", "correction", "places") if key in diagnostic]
        test.assertEqual(list(diagnostic), keys)
        test.assertIn(diagnostic["kind"], KINDS)
        test.assertTrue(diagnostic["message"])
        test.assertNotEqual(diagnostic.get("hint"), "")
        own = {key: diagnostic[key] for key in ("line", "column", "end_column", "correction") if key in diagnostic}
        places = diagnostic.get("places", [own])
        test.assertEqual(places[0], own)
        test.assertEqual(places, sorted(places, key=lambda p: (p["line"], p["column"])))
        for place in places:
            line = lines[place["line"] - 1] if place["line"] <= len(lines) else b""
            test.assertLessEqual(place["line"], max(len(lines) + 1, 1), diagnostic)
            test.assertLessEqual(1, place["column"])
            test.assertLessEqual(place["column"], place["end_column"], diagnostic)
            test.assertLessEqual(place["end_column"], len(line) + 1, diagnostic)


def check_warning_blocks(test, text):
    """Warnings as compilers write them: a heading, the line, the carets, maybe a hint."""
    lines = text.split(b"\n")
    test.assertEqual(lines[-1], b"")
    at = 0
    while at < len(lines) - 1:
        test.assertRegex(lines[at], WARNING)
        test.assertRegex(lines[at + 2], rb"^ *\^~*$")
        at += 3
        if lines[at].startswith(b"  hint: "):
            at += 1
        if lines[at].startswith(b"  also at "):
            at += 1


class ExplainTestCase(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory()
        self.dir = pathlib.Path(self._dir.name)

    def tearDown(self):
        self._dir.cleanup()

    def write(self, name, data):
        path = self.dir / name
        path.write_bytes(data)
        return str(path)

    def explain(self, *args, **kwargs):
        return run([EXPLAIN, *args], **kwargs)

    def json_report(self, path):
        result = self.explain("--json", path)
        self.assertIn(result.returncode, (0, 1), result.stderr)
        self.assertEqual(result.stderr, b"")
        return result.returncode, self.parsed_report(result.stdout)

    def parsed_report(self, text):
        """The report that `text` holds, which must be one the schema allows."""
        document = json.loads(text)
        if SCHEMA is not None:
            fault = SCHEMA.report_fault(document)
            if fault is not None:
                self.fail(fault)
        return document

    def parsed_record(self, line):
        """The JSON Lines record that `line` holds, which must be one the schema allows."""
        record = json.loads(line)
        if SCHEMA is not None:
            fault = SCHEMA.record_fault(record)
            if fault is not None:
                self.fail(fault)
        return record

    def fdpreserve_preserves(self, path):
        result_path = self.dir / "result.txt"
        result = run([FDPRESERVE, path, str(result_path)])
        self.assertEqual(result.returncode, 0, result.stderr)
        return result_path.read_bytes().split(b"\n")[-1] == PRESERVED_WORD

    def assert_trouble(self, result, *message_parts):
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertEqual(result.stdout, b"")
        self.assertRegex(result.stderr, MESSAGE)
        for part in message_parts:
            self.assertIn(part, result.stderr)


def every_problem():
    """(label, bytes) of every bundled example and odd input."""
    problems = [(path.name, path.read_bytes()) for path in sorted(EXAMPLES.glob("*.txt"))]
    problems += [("fuzz input " + path.name, path.read_bytes())
                 for path in sorted(ODD_INPUTS.iterdir())]
    problems += [("odd problem %r" % text, text) for text in ODD_PROBLEMS]
    return problems


class VerdictAgreement(ExplainTestCase):
    def test_both_reports_agree_with_fdpreserve_on_every_example_and_odd_input(self):
        problems = every_problem()
        self.assertGreater(len(problems), 30)
        for label, text in problems:
            with self.subTest(label):
                path = self.write("problem.txt", text)
                preserved = self.fdpreserve_preserves(path)
                status = 0 if preserved else 1
                verdict = "preserved" if preserved else "not preserved"

                report = self.explain(path)
                self.assertEqual((report.returncode, report.stderr), (status, b""))
                # The warnings only come before the report that --no-warnings writes alone.
                quiet = self.explain("--no-warnings", path)
                self.assertEqual(quiet.returncode, status)
                self.assertTrue(report.stdout.endswith(quiet.stdout), label)
                check_warning_blocks(self, report.stdout[:len(report.stdout) - len(quiet.stdout)])
                summary = quiet.stdout.split(b"\n")[0]
                self.assertTrue(summary.endswith(b": " + verdict.encode()), summary)

                json_status, document = self.json_report(path)
                self.assertEqual(json_status, status)
                self.assertEqual(document["verdict"], verdict)
                lost = [d for d in document["dependencies"] if not d["preserved"]]
                self.assertEqual(bool(lost), not preserved)
                self.assertIn(b", %d lost: " % len(lost), summary)

    def test_both_verdicts_occur_among_the_examples(self):
        statuses = {self.explain(str(path)).returncode for path in EXAMPLES.glob("*.txt")}
        self.assertEqual(statuses, {0, 1})


class JsonReport(ExplainTestCase):
    def test_fields_in_their_order_and_lines_that_point_at_the_file(self):
        for label, text in every_problem():
            with self.subTest(label):
                _, document = self.json_report(self.write("problem.txt", text))
                self.assertEqual(list(document),
                                 ["format_version", "verdict", "schemes", "dependencies",
                                  "lossless", "diagnostics"])
                self.assertEqual(document["format_version"], 2)
                lines = file_lines(text)
                check_diagnostics(self, document["diagnostics"], lines)
                for index, scheme in enumerate(document["schemes"]):
                    self.assertIn(list(scheme), SCHEME_FIELDS)
                    if "normal_form" in scheme:
                        self.assertEqual("violation" in scheme, scheme["normal_form"] != "BCNF")
                    self.assertEqual(scheme["line"], index + 1)
                    names = names_as_bytes(scheme["names"])
                    self.assertEqual(names, sorted(set(lines[index].split(b","))))
                previous_line = len(document["schemes"]) + 1
                for dependency in document["dependencies"]:
                    self.assertEqual(dependency["line"], previous_line + 1)
                    previous_line = dependency["line"]
                    lhs, rhs = read_dependency_line(lines[dependency["line"] - 1])
                    self.assertEqual(names_as_bytes(dependency["lhs"]), lhs)
                    self.assertEqual(names_as_bytes(dependency["rhs"]), rhs)
                    self.check_explanation(document, dependency)
                self.check_lossless(document)

    def check_lossless(self, document):
        """The lossless field checked as a script would: the steps replayed from the starting
        tableau, or the final tableau checked cell by cell."""
        schemes = [set(names_as_bytes(s["names"])) for s in document["schemes"]]
        dependencies = [(names_as_bytes(d["lhs"]), names_as_bytes(d["rhs"]))
                        for d in document["dependencies"]]
        universe = set().union(*schemes, *(set(l) | set(r) for l, r in dependencies))
        answer = document["lossless"]
        self.assertEqual(names_as_bytes(answer["uncovered"]),
                         sorted(universe - set().union(*schemes)))
        self.check_two_schemes(schemes, dependencies, answer)
        if answer["lossless"]:
            self.assertEqual(list(answer)[:4], ["lossless", "uncovered", "steps", "row"])
            # A cell holds "a" or a (row, name) pair: the symbol row r starts with for that name.
            tableau = [{n: "a" if n in s else (r, n) for n in universe}
                       for r, s in enumerate(schemes)]
            for step in answer["steps"]:
                self.assertEqual(list(step), ["dependency", "rows", "names"])
                first, second = step["rows"]
                lhs, rhs = dependencies[step["dependency"]]
                for name in lhs:
                    self.assertEqual(tableau[first][name], tableau[second][name], step)
                for name in names_as_bytes(step["names"]):
                    self.assertIn(name, rhs)
                    old, new = tableau[first][name], tableau[second][name]
                    self.assertNotEqual(old, new, step)
                    if old == "a":
                        old, new = new, old
                    for row in tableau:
                        if row[name] == old:
                            row[name] = new
            self.assertTrue(all(v == "a" for v in tableau[answer["row"]].values()))
        else:
            self.assertEqual(list(answer)[:3], ["lossless", "uncovered", "tableau"])
            self.assertEqual(len(answer["tableau"]), len(schemes))
            tableau = []
            for index, row in enumerate(answer["tableau"]):
                a = set(names_as_bytes(row["a"]))
                shared = dict(zip(names_as_bytes(list(row["shared"])), row["shared"].values()))
                self.assertLessEqual(schemes[index], a)
                self.assertFalse(a & set(shared))
                tableau.append({n: "a" if n in a else shared.get(n, (index, n))
                                for n in universe})
            if universe:
                self.assertFalse(any(all(v == "a" for v in row.values()) for row in tableau))
            for lhs, rhs in dependencies:
                for first in tableau:
                    for second in tableau:
                        if all(first[n] == second[n] for n in lhs):
                            self.assertTrue(all(first[n] == second[n] for n in rhs))

    def check_two_schemes(self, schemes, dependencies, answer):
        """The textbook's reason is there exactly for two schemes that hold every name, and it
        agrees with the closure of the common names and with the chase's answer."""
        applies = len(schemes) == 2 and not answer["uncovered"]
        self.assertEqual(list(answer)[-1] == "two_schemes", applies)
        if not applies:
            return
        reason = answer["two_schemes"]
        self.assertEqual(list(reason), ["common", "first_rest", "second_rest", "determines"])
        first, second = schemes
        self.assertEqual(names_as_bytes(reason["common"]), sorted(first & second))
        self.assertEqual(names_as_bytes(reason["first_rest"]), sorted(first - second))
        self.assertEqual(names_as_bytes(reason["second_rest"]), sorted(second - first))
        closure = first & second
        grew = True
        while grew:
            grew = False
            for lhs, rhs in dependencies:
                if set(lhs) <= closure and not set(rhs) <= closure:
                    closure |= set(rhs)
                    grew = True
        expected = ("first_rest" if first - second <= closure else
                    "second_rest" if second - first <= closure else "neither")
        self.assertEqual(reason["determines"], expected)
        self.assertEqual(answer["lossless"], expected != "neither")

    def check_explanation(self, document, dependency):
        lhs = set(names_as_bytes(dependency["lhs"]))
        rhs = set(names_as_bytes(dependency["rhs"]))
        sets = [key for key in dependency
                if key not in ("line", "preserved", "repair_normal_form", "repair_violation")]
        for key in sets:
            self.assertIsInstance(dependency[key], list)
        # The steps mean the same on both: each takes what was reached inside a scheme and adds
        # names of that scheme; a lost dependency's steps end at its reached set.
        stepped = set(lhs)
        for step in dependency["steps"]:
            self.assertEqual(list(step), ["scheme", "from", "adds"])
            scheme = set(names_as_bytes(document["schemes"][step["scheme"]]["names"]))
            self.assertEqual(set(names_as_bytes(step["from"])), stepped & scheme)
            adds = set(names_as_bytes(step["adds"]))
            self.assertTrue(adds and adds <= scheme - stepped, step)
            stepped |= adds
        if dependency["preserved"]:
            self.assertEqual(list(dependency), ["line", "lhs", "rhs", "preserved", "steps"])
            self.assertLessEqual(rhs, stepped)
        else:
            fields = ["line", "lhs", "rhs", "preserved", "steps", "reached", "missing", "repair",
                      "repair_normal_form"]
            if dependency["repair_normal_form"] not in ("BCNF", None):
                fields.append("repair_violation")
            self.assertEqual(list(dependency), fields)
            self.assertEqual(stepped, set(names_as_bytes(dependency["reached"])))
            reached = names_as_bytes(dependency["reached"])
            missing = names_as_bytes(dependency["missing"])
            self.assertLessEqual(lhs, set(reached))
            self.assertEqual(missing, sorted(rhs - set(reached)))
            self.assertEqual(names_as_bytes(dependency["repair"]), sorted(lhs | set(missing)))

    def test_odd_names_come_back_as_their_exact_bytes(self):
        names = [b"", b"N\x00UL", b"C\rR", b"\xff", b"\xc3\xa9", b"\xed\xa0\x80", b"\xc2\x85",
                 b"\x85", b'"\\', b"\t\x7f", b"\xf0\x9f\x98\x80", b"\xe2\x82"]
        # The empty name first, and a plain name last, so that no CR ends a line.
        text = b",".join(names) + b",Z\n\n" + b",".join(names) + b"->Q\n"
        status, document = self.json_report(self.write("problem.txt", text))
        self.assertEqual(status, 1)
        self.assertEqual(names_as_bytes(document["schemes"][0]["names"]), sorted(names + [b"Z"]))
        self.assertEqual(names_as_bytes(document["dependencies"][0]["missing"]), [b"Q"])

    def test_random_bytes_come_back_exactly(self):
        generator = random.Random(20261214)
        alphabet = [byte for byte in range(256) if byte not in b",\n"]
        expected = set()
        lines = []
        for _ in range(40):
            line_names = [bytes(generator.choice(alphabet) for _ in range(generator.randint(0, 6)))
                          for _ in range(generator.randint(2, 5))]
            line = b",".join(line_names) + b",x"  # ends in x, never in a CR
            expected |= set(line.split(b","))
            lines.append(line)
        path = self.write("problem.txt", b"\n".join(lines) + b"\n")
        _, document = self.json_report(path)
        found = set()
        for scheme in document["schemes"]:
            found |= set(names_as_bytes(scheme["names"]))
        self.assertEqual(found, expected)

    def test_standard_output_holds_the_document_and_nothing_else(self):
        result = self.explain("--json", str(EXAMPLES / "lots-bcnf.txt"))
        self.assertEqual(result.returncode, 1)
        self.assertTrue(result.stdout.startswith(b"{") and result.stdout.endswith(b"}\n"))
        self.parsed_report(result.stdout)


class TextReport(ExplainTestCase):
    def test_names_are_escaped_so_every_line_stays_one_line(self):
        for label, text in every_problem():
            with self.subTest(label):
                report = self.explain(self.write("problem.txt", text))
                controls = [byte for byte in report.stdout if byte < 0x20 and byte != 0x0a]
                self.assertEqual(controls, [], report.stdout)
                self.assertNotIn(b"\x7f", report.stdout)

    def test_every_counterexample_is_finished_by_a_table_or_a_sentence(self):
        lead_in = b"  every dependency that holds inside the schemes, yet break "
        tables = sentences = 0
        for label, text in every_problem():
            with self.subTest(label):
                path = self.write("problem.txt", text)
                lines = self.explain("--no-warnings", path).stdout.split(b"\n")
                names = int(re.search(rb", (\d+) names?, ", lines[0]).group(1))
                for at in (i for i, line in enumerate(lines) if line.startswith(lead_in)):
                    self.assertTrue(lines[at].endswith(b":"), lines[at])
                    following = lines[at + 1:at + 4]
                    if following[0].startswith(b"    one row is 0 for every name, the other 0 "):
                        self.assertRegex(following[0], rb" and 1 for the \d+ other names?\.$")
                        sentences += 1
                        continue
                    # A header (whose names may hold spaces), a row of a 0 for every name and a
                    # row of 0s and 1s in the same columns.
                    _, first, second = following
                    zeros = [i for i, byte in enumerate(first) if byte != ord(" ")]
                    self.assertEqual(len(zeros), names, following)
                    self.assertEqual(set(first[i] for i in zeros), {ord("0")}, following)
                    self.assertEqual([i for i, byte in enumerate(second) if byte != ord(" ")],
                                     zeros, following)
                    self.assertIn(b"1", second, following)
                    tables += 1
        self.assertGreater(tables, 0)
        self.assertGreater(sentences, 0)

    def test_each_dependency_has_a_block_headed_by_its_line(self):
        report = self.explain(str(EXAMPLES / "abc-split-on-a.txt"))
        self.assertEqual(report.returncode, 1)
        self.assertIn(b"\nline 4: A->B is preserved: the scheme A,B (line 1) holds it\n",
                      report.stdout)
        self.assertIn(b"\nline 5: B->C is lost\n", report.stdout)
        self.assertIn(b"adding the scheme B,C would preserve it", report.stdout)


class Input(ExplainTestCase):
    def test_a_dash_reads_standard_input(self):
        text = (EXAMPLES / "city-street-zip.txt").read_bytes()
        for options in [(), ("--json",)]:
            with self.subTest(options=options):
                from_file = self.explain(*options, str(EXAMPLES / "city-street-zip.txt"))
                from_pipe = self.explain(*options, "-", input=text)
                self.assertEqual(from_pipe.returncode, 1)
                self.assertEqual(from_pipe.stdout, from_file.stdout)

    def test_options_stand_anywhere_and_a_double_dash_ends_them(self):
        self.write("--json", b"A,B\n\nA->B\n")
        cases = [
            ("option after the path", ["problem.txt", "--json"], b"{"),
            ("a file called --json after --", ["--", "--json"], b"1 scheme"),
            ("--json, then a file called --json", ["--json", "--", "--json"], b"{"),
        ]
        self.write("problem.txt", b"A,B\n\nA->B\n")
        for label, args, start in cases:
            with self.subTest(label):
                result = subprocess.run([EXPLAIN, *args], cwd=self.dir, capture_output=True,
                                        stdin=subprocess.DEVNULL, timeout=TIMEOUT)
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                self.assertTrue(result.stdout.startswith(start), result.stdout)


class Information(ExplainTestCase):
    def test_help_and_version(self):
        version = run([FDPRESERVE, "--version"]).stdout.split()[-1]
        cases = [
            (["--help"], b"Usage: fdpreserve-explain [OPTIONS] FILE...\n"),
            (["-h"], b"Usage: fdpreserve-explain [OPTIONS] FILE...\n"),
            (["--json", "--help", "missing.txt"], b"Usage: fdpreserve-explain"),
            (["--version"], b"fdpreserve-explain " + version + b"\n"),
        ]
        for args, start in cases:
            with self.subTest(args=args):
                result = self.explain(*args)
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                self.assertTrue(result.stdout.startswith(start), result.stdout)
        self.assertIn(b"Exit status", self.explain("--help").stdout)


def closure(start, dependencies):
    reached = set(start)
    grew = True
    while grew and reached:
        grew = False
        for lhs, rhs in dependencies:
            if lhs <= reached and not rhs <= reached:
                reached |= rhs
                grew = True
    return reached


class Trace(ExplainTestCase):
    def trace_report(self, path):
        result = self.explain("--json", "--trace", path)
        self.assertIn(result.returncode, (0, 1), result.stderr)
        return self.parsed_report(result.stdout)

    def test_the_passes_replay_by_their_definition_on_every_problem(self):
        for label, text in every_problem():
            with self.subTest(label):
                path = self.write("problem.txt", text)
                document = self.trace_report(path)
                plain = self.json_report(path)[1]
                schemes = [set(names_as_bytes(s["names"])) for s in document["schemes"]]
                dependencies = [(set(names_as_bytes(d["lhs"])), set(names_as_bytes(d["rhs"])))
                                for d in document["dependencies"]]
                for dependency, without in zip(document["dependencies"], plain["dependencies"]):
                    # The passes only add fields at the end.
                    self.assertEqual(list(dependency)[-2:], ["trace", "trace_complete"])
                    self.assertEqual({k: v for k, v in dependency.items()
                                      if k not in ("trace", "trace_complete")}, without)
                    self.check_passes(dependency, schemes, dependencies)

    def check_passes(self, dependency, schemes, dependencies):
        rows = dependency["trace"]
        result = set(names_as_bytes(dependency["lhs"]))
        expected_pass, expected_scheme, added = 1, 0, False
        for row in rows:
            self.assertEqual(list(row), ["pass", "scheme", "shared", "closure", "adds"])
            self.assertEqual((row["pass"], row["scheme"]), (expected_pass, expected_scheme))
            shared = result & schemes[row["scheme"]]
            self.assertEqual(names_as_bytes(row["shared"]), sorted(shared))
            full = closure(shared, dependencies)
            self.assertEqual(names_as_bytes(row["closure"]), sorted(full))
            adds = (full & schemes[row["scheme"]]) - result
            self.assertEqual(names_as_bytes(row["adds"]), sorted(adds))
            result |= adds
            added = added or bool(adds)
            expected_scheme += 1
            if expected_scheme == len(schemes):
                if not added:
                    expected_pass = None  # no row may follow a pass that added nothing
                else:
                    expected_pass, expected_scheme, added = expected_pass + 1, 0, False
        self.assertTrue(dependency["trace_complete"])
        self.assertTrue(expected_pass is None or not schemes, rows[-3:])
        rhs = set(names_as_bytes(dependency["rhs"]))
        self.assertEqual(rhs <= result, dependency["preserved"])

    def test_a_trace_stops_after_a_thousand_rows_and_the_report_goes_on(self):
        # A chain listed last first needs a pass per name: 1,200 schemes times passes.
        count = 1200
        schemes = b"".join(b"A%d,A%d\n" % (i, i + 1) for i in range(count))
        text = schemes + b"\nA%d->A0\nA0->A1\n" % count
        path = self.write("problem.txt", text)
        document = self.trace_report(path)
        first, second = document["dependencies"]
        self.assertEqual((len(first["trace"]), first["trace_complete"]), (1000, False))
        self.assertEqual((len(second["trace"]), second["trace_complete"]), (1000, False))
        report = self.explain("--trace", path)
        self.assertEqual(report.returncode, 1, report.stderr)
        self.assertEqual(report.stdout.count(b"the trace stops after 1000 rows"), 2)
        self.assertIn(b"A0->A1 is preserved", report.stdout)

    def test_the_text_shows_each_pass_and_its_result(self):
        path = str(EXAMPLES / "ring-of-four.txt")
        report = self.explain("--trace", path).stdout.decode()
        last = report[report.index("D->A"):]
        self.assertEqual(
            re.findall(r"result after pass (\d): (\S+)", last),
            [("1", "{C,D}"), ("2", "{B,C,D}"), ("3", "{A,B,C,D}"), ("4", "{A,B,C,D}")])


class Fix(ExplainTestCase):
    def test_fix_writes_what_the_hints_say_and_the_result_reads_clean(self):
        cases = [
            ("a byte-order mark before a comment line", b"\xef\xbb\xbf# ex 3\nA,B\n\nA->B\n",
             b"A,B\n\nA->B\n"),
            ("a relation, a set and a long arrow", b"R(A,B)\n{B,C}\n\nA-->B\nB->C\n",
             b"A,B\nB,C\n\nA->B\nB->C\n"),
            ("shorthand", SHORTHAND, b"A,B,C\nA,D,E\n\nA->B,C\nC,D->E\nB->D\nE->A\n"),
            ("dependencies on one line, each then ended as that line was",
             b"A,B,C\r\n\r\nA->B; B-->C\r\n", b"A,B,C\r\n\r\nA->B\r\nB->C\r\n"),
            ("blanks around a name", b"A, B\n\nA->B\n", b"A,B\n\nA->B\n"),
            ("a name in another case", b"A,B\n\nA->b\n", b"A,B\n\nA->B\n"),
            ("commas that give empty names, one by one", b",A,,B\n\nA->B,\n", b"A,B\n\nA->B\n"),
            ("nothing to correct", b"A,B\nB,C\n\nA->B\n", b"A,B\nB,C\n\nA->B\n"),
        ]
        for label, text, expected in cases:
            with self.subTest(label):
                path = self.write("slip.txt", text)
                result = self.explain("--fix", path)
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                self.assertEqual(result.stdout, expected)
                self.assertEqual(pathlib.Path(path).read_bytes(), text)
                again = self.explain("--strict", "-", input=result.stdout)
                self.assertIn(again.returncode, (0, 1), again.stdout)

    def test_the_json_corrections_are_what_fix_writes(self):
        """The page applies the corrections of the JSON report as quick fixes: put in place round
        after round, as --fix does (each in file order, one that overlaps one before it left for
        the next round), they give --fix's file."""
        def corrected(text):
            for _ in range(10):
                report = json.loads(self.explain("--json", "-", input=text).stdout)
                corrections = sorted(
                    (place["correction"] for diagnostic in report["diagnostics"]
                     for place in diagnostic.get("places", [diagnostic]) if "correction" in place),
                    key=lambda c: (c["begin"], c["end"]))
                if not corrections:
                    return text
                pieces, at = [], 0
                for correction in corrections:
                    if correction["begin"] < at:
                        continue
                    pieces += [text[at:correction["begin"]],
                               correction["text"].encode("utf-8", "surrogateescape")]
                    at = correction["end"]
                text = b"".join(pieces) + text[at:]
            self.fail("the corrections never end")
        texts = [b"\xef\xbb\xbf# ex 3\nA,B\n\nA->B\n", b"R(A,B)\n{B,C}\n\nA-->B\nB->C\n", SHORTHAND,
                 b"A,B,C\r\n\r\nA->B; B-->C\r\n", b"A, B\n\nA->B\n", b"A,B\n\nA->b\n", b",A,,B\n\nA->B,\n",
                 b"R(\xc3\x84,B)\n\n\xc3\x84->B\n", b"A,B\n\nAB\n", b"A, B, C\nA, D, E\n\nA -> B, C\n"]
        for text in texts:
            with self.subTest(text):
                self.assertEqual(corrected(text), self.explain("--fix", "-", input=text).stdout)

    def test_fix_leaves_what_no_hint_corrects(self):
        # A dependency without an arrow has no corrected text: the hint only says how to write one.
        text = b"A,B\n\nAB\n"
        self.assertEqual(self.explain("--fix", self.write("slip.txt", text)).stdout, text)


class Trouble(ExplainTestCase):
    def test_wrong_usage(self):
        cases = [
            ("no problem file", [], b"no problem file named"),
            ("an unknown option", ["--jsn", "a.txt"], b"unknown option '--jsn'"),
            ("a summary in JSON", ["--json", "--summary", "a.txt"],
             b"--json and --summary exclude each other"),
            ("a fix of two files", ["--fix", "a.txt", "b.txt"],
             b"--fix writes one corrected problem file: one FILE, and no --summary or --format"),
            ("a fix in JSON", ["--json", "--fix", "a.txt"],
             b"--fix writes one corrected problem file"),
            ("a summary in JSON Lines", ["--summary", "--json-lines", "a.txt"],
             b"--json-lines and --summary exclude each other"),
            ("a summary in Markdown", ["--format=markdown", "--summary", "a.txt"],
             b"--format and --summary exclude each other"),
            ("a format without its name", ["a.txt", "--format"],
             b"--format needs a format: text, json, markdown or latex"),
            ("an unknown format, case matters", ["--format", "Markdown", "a.txt"],
             b"unknown format 'Markdown': text, json, markdown or latex"),
            ("an empty format", ["--format=", "a.txt"], b"unknown format ''"),
            ("an assignment without its path", ["a.txt", "--against"],
             b"--against needs the assignment's problem file"),
            ("an empty assignment path", ["--against=", "a.txt"],
             b"--against needs the assignment's problem file"),
        ]
        for label, args, part in cases:
            with self.subTest(label):
                result = self.explain(*args)
                self.assert_trouble(result, part, b"usage: fdpreserve-explain [OPTIONS] FILE...")

    def test_every_format_names_its_writer(self):
        problem = self.dir / "p.txt"
        problem.write_bytes(b"A,B\nA,C\n\nA->B\nB->C\n")
        starts = {"text": b"2 schemes, 3 names",
                  "json": b'{\n  "format_version": 2,\n  "verdict"',
                  "markdown": b"# ", "latex": b"\\documentclass{article}\n"}
        for name, start in starts.items():
            for args in (["--format", name], ["--format=" + name]):
                with self.subTest(args=args):
                    result = self.explain(*args, str(problem))
                    self.assertEqual(result.returncode, 1)
                    self.assertTrue(result.stdout.startswith(start), result.stdout[:60])
        self.assertEqual(self.explain("--json", str(problem)).stdout,
                         self.explain("--format", "json", str(problem)).stdout)

    def test_a_problem_file_that_cannot_be_opened_or_read(self):
        (self.dir / "folder").mkdir()
        cases = [
            ("missing", str(self.dir / "missing.txt"),
             b"cannot open problem file '%s': No such file or directory"
             % str(self.dir / "missing.txt").encode()),
            ("a directory", str(self.dir / "folder"), b"cannot read problem file"),
            ("control bytes in the path", "missing\nfile", b"'missing\\x0afile'"),
            ("a backslash and an invisible character in the path", "missing\\x\u034fy",
             b"'missing\\x5cx\\xcd\\x8fy'"),
        ]
        for label, path, part in cases:
            with self.subTest(label):
                for options in [(), ("--json",)]:
                    self.assert_trouble(self.explain(*options, path), part)

    def test_standard_input_that_cannot_be_read(self):
        result = run(["sh", "-c", '"$0" - <&-', EXPLAIN])
        self.assert_trouble(result, b"cannot read standard input")

    def test_standard_output_that_cannot_be_written(self):
        problem = str(EXAMPLES / "lots-bcnf.txt")
        big = self.write("big.txt", b"A,B\n\n" + b"A->B\n" * 20000)
        for label, args in [("text", [problem]), ("JSON", ["--json", problem]),
                            ("a report larger than the buffer", [big]), ("help", ["--help"])]:
            with self.subTest(label + " into /dev/full"):
                with open("/dev/full", "wb") as full:
                    result = subprocess.run([EXPLAIN, *args], stdout=full, stderr=subprocess.PIPE,
                                            stdin=subprocess.DEVNULL, timeout=TIMEOUT)
                self.assertEqual(result.returncode, 2)
                self.assertRegex(result.stderr, MESSAGE)
                self.assertIn(b"cannot write standard output: No space left on device",
                              result.stderr)
            with self.subTest(label + " into a closed standard output"):
                result = run(["sh", "-c", '"$0" "$@" >&-', EXPLAIN, *args])
                self.assertEqual(result.returncode, 2)
                self.assertRegex(result.stderr, MESSAGE)
                self.assertIn(b"cannot write standard output", result.stderr)


class Diagnostics(ExplainTestCase):
    def test_no_bundled_example_gives_a_warning(self):
        for path in sorted(EXAMPLES.glob("*.txt")):
            with self.subTest(path.name):
                result = self.explain("--strict", str(path))
                self.assertIn(result.returncode, (0, 1), result.stdout[:400])
                self.assertNotIn(b": warning: ", result.stdout)
                self.assertEqual(self.json_report(str(path))[1]["diagnostics"], [])

    def test_the_slips_of_a_new_user_each_get_their_warning_and_hint(self):
        cases = [
            # One slip at many places: one warning, its places counted.
            ("shorthand", SHORTHAND,
             b":1:1: warning: 2 scheme names are letters run together, each one name, while the "
             b"dependencies name the letters: \"ABC\", \"ADE\"; so 8 dependency names are in no "
             b"scheme [shorthand]\nABC\n^~~\n"
             b"  hint: names are cut only at commas; write A,B,C, and correct the other lines "
             b"alike\n  also at 2:1, 4:1, 4:4, 5:1, 5:5, 6:1, 6:4, 7:1 and 1 more place\n"),
            ("spaces after commas", b"A, B, C\nA, D, E\n\nA -> B, C\n",
             b":1:3: warning: 7 names begin or end with blanks, which are part of a name: "
             b"\" B\", \" C\", \" D\" and 4 more [blank-around-name]\nA, B, C\n  ^~\n"
             b"  hint: only commas separate names; write A,B,C, and correct the other lines "
             b"alike\n  also at 1:6, 2:3, 2:6, 4:1, 4:5 and 4:8\n"),
            ("the empty line missing", b"A,B\nB,C\nA->B\nB->C\n",
             b":3:2: warning: the scheme line holds \"->\", so it is read as a scheme, not as a "
             b"dependency [arrow-in-scheme]\nA->B\n ^~\n"),
            ("an empty file", b"",
             b":1:1: warning: the file holds no schemes and no dependencies [empty-problem]\n"),
            ("a name in lower case", b"A,B\n\nA->b\n",
             b":3:4: warning: no scheme holds the name \"b\" [unknown-name]\n"
             b"A->b\n   ^\n  hint: did you mean B?\n"),
        ]
        for label, text, warning in cases:
            with self.subTest(label):
                path = self.write("problem.txt", text)
                result = self.explain(path)
                self.assertIn(path.encode() + warning, result.stdout)
                summary = re.search(rb"^\d+ schemes?, .*$", result.stdout, re.M)
                self.assertGreater(summary.start(), result.stdout.index(warning))

    def test_standard_input_is_named_stdin(self):
        result = self.explain("-", input=SHORTHAND)
        self.assertTrue(result.stdout.startswith(b"<stdin>:1:1: warning: "), result.stdout[:80])

    def test_warnings_change_no_status_but_under_strict(self):
        clean_preserved = b"A,B\n\nA->B\n"
        clean_lost = b"A,B\nB,C\n\nA->C\n"
        slip_preserved = b"A,B\n\nA->B,\n"[:-2] + b"\n\n\nB->A\n"  # a line never read
        slip_lost = SHORTHAND
        cases = [
            ("clean, preserved", clean_preserved, [], 0),
            ("clean, preserved, strict", clean_preserved, ["--strict"], 0),
            ("clean, lost, strict", clean_lost, ["--strict"], 1),
            ("slip, preserved", slip_preserved, [], 0),
            ("slip, preserved, strict", slip_preserved, ["--strict"], 3),
            ("slip, lost", slip_lost, [], 1),
            ("slip, lost, strict", slip_lost, ["--strict"], 3),
            ("slip, strict, JSON", slip_lost, ["--strict", "--json"], 3),
            ("slip, strict, warnings left out of the text", slip_lost,
             ["--strict", "--no-warnings"], 3),
        ]
        for label, text, options, status in cases:
            with self.subTest(label):
                result = self.explain(*options, self.write("problem.txt", text))
                self.assertEqual((result.returncode, result.stderr), (status, b""))
                self.assertTrue(result.stdout)

    def test_no_warnings_leaves_them_out_of_the_text_but_not_of_json(self):
        path = self.write("problem.txt", SHORTHAND)
        text = self.explain("--no-warnings", path).stdout
        self.assertTrue(text.startswith(b"2 schemes, 8 names, 4 dependencies, 4 lost: "), text)
        _, document = self.json_report(path)
        [shorthand] = document["diagnostics"]
        self.assertEqual(len(shorthand["places"]), 10)
        both = self.explain("--json", "--no-warnings", path)
        self.assertEqual(self.parsed_report(both.stdout), document)


def relation(report):
    """Every name of a report's problem: its schemes' and its dependencies'."""
    names = set()
    for scheme in report["schemes"]:
        names |= set(names_as_bytes(scheme["names"]))
    for dependency in report["dependencies"]:
        names |= set(names_as_bytes(dependency["lhs"])) | set(names_as_bytes(dependency["rhs"]))
    return names


def not_implied(report, other):
    """(line, lhs, rhs) of each dependency of `report` that `other`'s dependencies do not imply."""
    given = [(set(names_as_bytes(d["lhs"])), set(names_as_bytes(d["rhs"])))
             for d in other["dependencies"]]
    found = []
    for dependency in report["dependencies"]:
        lhs, rhs = names_as_bytes(dependency["lhs"]), names_as_bytes(dependency["rhs"])
        if not set(rhs) <= closure(set(lhs), given):
            found.append((dependency["line"], lhs, rhs))
    return found


class Against(ExplainTestCase):
    ASSIGNMENT = b"A,B,C\n\nA->B\nB->C\n"
    SAME = b"A,B\nA,C\n\nA->B,C\nB->C\n"  # another split, a redundant rhs: lost, but the same
    # C->B for B->C, and a name with a control byte and one in small letters the assignment lacks
    DIFFERS = b"A,B\nB,C,\x01X\n\nA->B\nC->B\nA->c\n"

    def test_the_json_member_agrees_with_the_reports_on_every_problem(self):
        problems = every_problem()
        paths = [self.write("problem%d.txt" % i, text) for i, (_, text) in enumerate(problems)]
        assignments = [str(EXAMPLES / "abc-split-on-a.txt"), str(EXAMPLES / "lots-3nf.txt"),
                       self.write("odd.txt", ODD_PROBLEMS[-1])]
        answers = set()
        for assignment in assignments:
            _, theirs = self.json_report(assignment)
            for option in (["--against", assignment], ["--against=" + assignment]):
                result = self.explain("--json-lines", *option, *paths, assignment)
                self.assertIn(result.returncode, (0, 1), result.stderr)
                records = result.stdout.split(b"\n")
                for (label, _), line in zip(problems + [("itself", b"")], records):
                    with self.subTest(label, assignment=assignment, option=option[0]):
                        record = self.parsed_record(line)
                        self.assertEqual(list(record)[-1], "against")
                        self.check_against(record, theirs, assignment)
                        answers.add(record["against"]["same"])
        self.assertEqual(answers, {True, False})

    def check_against(self, report, theirs, assignment):
        against = report["against"]
        self.assertEqual(list(against), ["assignment", "same", "missing_names", "extra_names",
                                         "not_implied_by_submission", "not_implied_by_assignment"])
        self.assertEqual(against["assignment"], assignment)
        ours = relation(report)
        self.assertEqual(names_as_bytes(against["missing_names"]), sorted(relation(theirs) - ours))
        self.assertEqual(names_as_bytes(against["extra_names"]), sorted(ours - relation(theirs)))
        for field, found in (("not_implied_by_submission", not_implied(theirs, report)),
                             ("not_implied_by_assignment", not_implied(report, theirs))):
            self.assertEqual([(d["line"], names_as_bytes(d["lhs"]), names_as_bytes(d["rhs"]))
                              for d in against[field]], found, field)
        differences = sum(len(against[field]) for field in list(against)[2:])
        self.assertEqual(against["same"], differences == 0)
        mismatches = [d for d in report["diagnostics"] if d["kind"] == "assignment-mismatch"]
        self.assertEqual(len(mismatches), differences)

    def test_a_difference_is_a_warning_that_strict_counts(self):
        assignment = self.write("assignment.txt", self.ASSIGNMENT)
        same, differs = self.write("same.txt", self.SAME), self.write("differs.txt", self.DIFFERS)
        cases = [
            ("the same, lost", same, [], 1),
            ("the same, lost, strict", same, ["--strict"], 1),
            ("different, lost", differs, [], 1),
            ("different, strict", differs, ["--strict"], 3),
            ("different, strict, JSON", differs, ["--strict", "--json"], 3),
            ("different, strict, warnings left out of the text", differs,
             ["--strict", "--no-warnings"], 3),
            ("different, strict, Markdown", differs, ["--strict", "--format", "markdown"], 3),
        ]
        for label, path, options, status in cases:
            with self.subTest(label):
                result = self.explain(*options, "--against", assignment, path)
                self.assertEqual((result.returncode, result.stderr), (status, b""))

    def test_the_text_report_ends_with_the_differences(self):
        assignment = self.write("assignment.txt", self.ASSIGNMENT)
        same, differs = self.write("same.txt", self.SAME), self.write("differs.txt", self.DIFFERS)
        result = self.explain("--against", assignment, same)
        self.assertTrue(result.stdout.endswith(
            b"\n\nagainst %s: the same relation and equivalent dependencies\n"
            % assignment.encode()), result.stdout[-200:])
        result = self.explain("--against", assignment, differs)
        block = ("against {a}: not the assignment's problem\n"
                 "  names extra: {{\\x01X,c}}\n"
                 "  not implied by {f}: B->C (line 4 of {a})\n"
                 "  not implied by {a}: C->B (line 5 of {f})\n"
                 "  not implied by {a}: A->c (line 6 of {f})\n").format(a=assignment, f=differs)
        self.assertTrue(result.stdout.endswith(b"\n\n" + block.encode()), result.stdout[-400:])
        warnings = re.findall(rb"^(.+):(\d+):(\d+): warning: (.+) \[assignment-mismatch\]$",
                              result.stdout, re.M)
        self.assertEqual([(line, column) for _, line, column, _ in warnings],
                         [(b"1", b"1"), (b"2", b"5"), (b"5", b"1"), (b"6", b"1"), (b"6", b"4")])
        self.assertIn(b'the name "\\x01X" is not in the assignment\'s relation', result.stdout)

    def test_summary_says_whether_the_file_is_the_assignments(self):
        assignment = self.write("assignment.txt", self.ASSIGNMENT)
        same, differs = self.write("same.txt", self.SAME), self.write("differs.txt", self.DIFFERS)
        result = self.explain("--summary", "--against", assignment, same, differs)
        self.assertEqual(result.stdout.decode().splitlines(), [
            same + ": not preserved: 1 lost (line 5 B->C), lossless join, same as the assignment",
            differs + ": not preserved: 1 lost (line 6 A->c), lossy join, differs from the "
            "assignment, 7 warnings",
        ])
        quiet = self.explain("--summary", "--no-warnings", "--against", assignment, differs)
        self.assertTrue(quiet.stdout.endswith(b", differs from the assignment\n"), quiet.stdout)

    def test_an_assignment_that_cannot_be_read_is_trouble_and_no_report(self):
        (self.dir / "folder").mkdir()
        problem = self.write("problem.txt", self.SAME)
        missing = str(self.dir / "missing.txt")
        cases = [
            ("missing", missing,
             b"cannot open assignment file '%s': No such file or directory" % missing.encode()),
            ("a directory", str(self.dir / "folder"), b"cannot read assignment file"),
        ]
        for label, path, part in cases:
            for options in [(), ("--json",), ("--json-lines",), ("--summary",),
                            ("--format", "markdown")]:
                with self.subTest(label, options=options):
                    result = self.explain(*options, "--against", path, problem)
                    self.assert_trouble(result, part)


class SeveralFiles(ExplainTestCase):
    def files(self):
        return [
            self.write("preserved.txt", b"A,B\n\nA->B\n"),
            self.write("lost.txt", (EXAMPLES / "abc-split-on-a.txt").read_bytes()),
            self.write("slip.txt", SHORTHAND),
        ]

    def test_text_reports_headed_as_tail_heads_them(self):
        paths = self.files()
        result = self.explain(*paths)
        self.assertEqual((result.returncode, result.stderr), (1, b""))
        expected = b"\n".join(b"==> %s <==\n" % path.encode() + self.explain(path).stdout
                               for path in paths)
        self.assertEqual(result.stdout, expected)

    def test_summary_is_one_line_per_file(self):
        paths = self.files()
        result = self.explain("--summary", *paths)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.decode().splitlines(), [
            paths[0] + ": preserved, lossless join",
            paths[1] + ": not preserved: 1 lost (line 5 B->C), lossless join",
            paths[2] + ": not preserved: 4 lost (line 4 A->BC, line 5 CD->E, line 6 B->D, "
            "line 7 E->A), lossy join, 1 warning",
        ])
        quiet = self.explain("--summary", "--no-warnings", paths[2]).stdout
        self.assertTrue(quiet.endswith(b"line 7 E->A), lossy join\n"), quiet)

    def test_summary_names_split_at_the_first_separator(self):
        cases = [
            ("a colon and a space", "answer: 3.txt", "answer\\x3a 3.txt"),
            ("a colon alone stays", "answer:3.txt", "answer:3.txt"),
            ("a line feed", "answer\n3.txt", "answer\\x0a3.txt"),
            ("a backslash before x3a", "a\\x3a b.txt", "a\\x5cx3a b.txt"),
        ]
        for label, name, shown in cases:
            with self.subTest(label):
                self.write(name, b"A,B\n\nA->B\n")
                line = self.explain("--summary", "--", name, cwd=self.dir).stdout.decode()
                self.assertEqual(line, shown + ": preserved, lossless join\n")
                self.assertEqual(line.split(": ", 1)[0], shown)

    def test_summary_of_the_examples_folder(self):
        paths = sorted(str(path) for path in EXAMPLES.glob("*.txt"))
        result = self.explain("--summary", *paths)
        self.assertEqual((result.returncode, result.stderr), (1, b""))
        lines = result.stdout.decode().splitlines()
        self.assertEqual(len(lines), len(paths))
        for path, line in zip(paths, lines):
            _, document = self.json_report(path)
            lost = ["line %d %s->%s" % (d["line"], ",".join(d["lhs"]), ",".join(d["rhs"]))
                    for d in document["dependencies"] if not d["preserved"]]
            expected = path + (": not preserved: %d lost (%s)" % (len(lost), ", ".join(lost))
                               if lost else ": preserved")
            expected += ", lossless join" if document["lossless"]["lossless"] else ", lossy join"
            self.assertEqual(line, expected)

    def test_json_lines_one_compact_document_per_file(self):
        paths = self.files()
        result = self.explain("--json", *paths, "-", input=b"A,B\n\nA->B\n")
        self.assertEqual(result.returncode, 1)
        lines = result.stdout.split(b"\n")
        self.assertEqual(lines[-1], b"")
        self.assertEqual(len(lines), len(paths) + 2)
        for path, line in zip(paths + ["-"], lines):
            document = self.parsed_record(line)
            self.assertNotRegex(line, rb"[\[{,] {2,}")  # compact: no indentation left
            # The file first, before the version that the report itself opens with.
            self.assertEqual(list(document)[:2], ["file", "format_version"])
            self.assertEqual(document.pop("file"), "<stdin>" if path == "-" else path)
            alone = self.explain("--json", path, input=b"A,B\n\nA->B\n")
            self.assertEqual(document, self.parsed_report(alone.stdout))

    def test_json_lines_a_record_for_every_file_given_even_one(self):
        paths = self.files()
        missing = str(self.dir / "missing.txt")
        directory = str(self.dir)
        given = [paths[0], missing, paths[1], directory, "-", paths[2]]
        result = self.explain("--json-lines", *given, input=b"A,B\n\nA->B\n")
        self.assertEqual(result.returncode, 2)
        lines = result.stdout.split(b"\n")
        self.assertEqual(lines.pop(), b"")
        self.assertEqual(len(lines), len(given))
        errors = {missing: ("cannot-open", b"cannot open problem file '%s': "),
                  directory: ("cannot-read", b"cannot read problem file '%s': ")}
        for path, line in zip(given, lines):
            record = self.parsed_record(line)
            self.assertEqual(list(record)[0], "file")
            self.assertEqual(record.pop("file"), "<stdin>" if path == "-" else path)
            if path in errors:
                kind, start = errors[path]
                self.assertEqual(record, {"error": record["error"]})
                self.assertEqual(record["error"]["kind"], kind)
                message = record["error"]["message"].encode()
                self.assertTrue(message.startswith(start % path.encode()), message)
                # The reason is also said on standard error, as for any other format.
                self.assertIn(b"fdpreserve-explain: " + message + b"\n", result.stderr)
            else:
                alone = self.explain("--json", path, input=b"A,B\n\nA->B\n")
                self.assertEqual(record, self.parsed_report(alone.stdout))
        one = self.explain("--json-lines", paths[0])
        self.assertEqual(one.stdout.count(b"\n"), 1)
        self.assertEqual(self.parsed_record(one.stdout)["file"], paths[0])

    def test_a_file_that_cannot_be_read_and_the_others_still_reported(self):
        paths = self.files()
        missing = str(self.dir / "missing.txt")
        result = self.explain("--summary", paths[0], missing, paths[1])
        self.assertEqual(result.returncode, 2)
        self.assertRegex(result.stderr, MESSAGE)
        self.assertIn(b"cannot open problem file '%s'" % missing.encode(), result.stderr)
        self.assertEqual(len(result.stdout.splitlines()), 2)

    def test_the_status_is_the_worst_over_the_files(self):
        preserved, lost, slip = self.files()
        missing = str(self.dir / "missing.txt")
        cases = [
            ([preserved, preserved], [], 0),
            ([preserved, lost], [], 1),
            ([lost, slip, preserved], ["--strict"], 3),
            ([slip, missing, lost], ["--strict"], 2),
        ]
        for paths, options, status in cases:
            with self.subTest(paths=paths, options=options):
                result = self.explain(*options, "--summary", *paths)
                self.assertEqual(result.returncode, status)


def many_dependencies(count):
    """A problem whose explanations count enough work to read the clock: `count` dependencies
    A1,Ai->A(i+1) under one scheme of every name, all preserved."""
    names = ",".join("A%d" % i for i in range(1, count + 2))
    dependencies = "".join("A1,A%d->A%d\n" % (i, i + 1) for i in range(1, count + 1))
    return ("%s\n\n%s" % (names, dependencies)).encode()


def broken_chain(length):
    """A chain of two-name schemes without its middle link: few explanations, but a chase that
    touches every row again and again before it finds the join lossy."""
    schemes = "".join("A%d,A%d\n" % (i, i + 1) for i in range(1, length))
    links = "".join("A%d->A%d\n" % (i, i + 1) for i in range(length - 1, 0, -1)
                    if i != length // 2)
    return ("%s\n%s" % (schemes, links)).encode()


class TimeLimit(ExplainTestCase):
    """A limit of 0 stops exactly the files whose work reaches the first reading of the clock (a
    thousand units, about a millisecond): a large file always, a small one never, so these
    tests are deterministic and time nothing."""

    def batch(self):
        small = self.write("small.txt", b"A,B\nB,C\n\nA->B\nB->C\n")
        lost = self.write("lost.txt", (EXAMPLES / "abc-split-on-a.txt").read_bytes())
        large = self.write("large.txt", many_dependencies(3000))
        return small, large, lost

    def test_a_file_past_the_limit_is_unfinished_and_the_others_reported_in_full(self):
        small, large, lost = self.batch()
        message = (b"fdpreserve-explain: problem file '%s' unfinished: time limit of 0 s reached "
                   b"while explaining the dependencies\n" % large.encode())
        cases = [("text", []), ("summary", ["--summary"]), ("json lines", ["--json-lines"]),
                 ("markdown", ["--format=markdown"])]
        for label, options in cases:
            with self.subTest(label):
                limited = self.explain(*options, "--time-limit", "0", small, large, lost)
                unlimited = self.explain(*options, small, lost)
                self.assertEqual(limited.returncode, 2)
                self.assertEqual(limited.stderr, message)
                if label == "summary":
                    lines = limited.stdout.split(b"\n")
                    self.assertEqual(lines.pop(1), b"%s: unfinished: time limit of 0 s reached "
                                     b"while explaining the dependencies" % large.encode())
                    self.assertEqual(b"\n".join(lines), unlimited.stdout)
                elif label == "json lines":
                    lines = limited.stdout.split(b"\n")
                    record = self.parsed_record(lines.pop(1))
                    self.assertEqual(record, {
                        "file": large,
                        "error": {"kind": "time-limit", "message": message[20:-1].decode()},
                        "done": {"warnings": 0}})
                    self.assertEqual(b"\n".join(lines), unlimited.stdout)
                else:
                    self.assertEqual(limited.stdout, unlimited.stdout)

    def test_a_file_stopped_in_the_chase_says_its_verdict(self):
        path = self.write("broken.txt", broken_chain(300))
        result = self.explain("--json-lines", "--time-limit=0", path)
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"while deciding the lossless join\n", result.stderr)
        record = self.parsed_record(result.stdout)
        self.assertEqual(record["done"], {"warnings": 0, "verdict": "preserved", "lost": 0})
        summary = self.explain("--summary", "--time-limit", "0", path)
        self.assertEqual(summary.stdout, b"%s: unfinished: time limit of 0 s reached while "
                         b"deciding the lossless join; preserved\n" % path.encode())

    def test_the_comparison_with_an_assignment_counts_against_the_limit(self):
        large = self.write("large.txt", many_dependencies(3000))
        result = self.explain("--against", large, "--time-limit", "0", large)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr, b"fdpreserve-explain: problem file '%s' unfinished: time "
                         b"limit of 0 s reached while comparing with the assignment\n"
                         % large.encode())

    def test_a_limit_not_reached_changes_nothing(self):
        small, large, lost = self.batch()
        for options in ([], ["--summary"], ["--json-lines"], ["--format=latex"]):
            with self.subTest(options=options):
                limited = self.explain(*options, "--time-limit", "600.5", small, large, lost)
                unlimited = self.explain(*options, small, large, lost)
                self.assertEqual(limited.returncode, unlimited.returncode)
                self.assertEqual(limited.stdout, unlimited.stdout)

    def test_a_limit_that_is_not_seconds(self):
        for given in (["--time-limit"], ["--time-limit="], ["--time-limit", "-1"],
                      ["--time-limit", "two"], ["--time-limit", "1e3"],
                      ["--time-limit", ".5"], ["--time-limit", "5."], ["--time-limit", "2s"]):
            with self.subTest(given=given):
                result = self.explain("a.txt", *given)
                self.assert_trouble(result, b"--time-limit needs seconds, such as 2 or 0.5")


class OutOfMemory(ExplainTestCase):
    """Running out of memory is trouble: one line saying what the run was doing, status 2."""

    LIMITS = address_space.LIMITS
    PHASES = [b"reading the problem file", b"explaining", b"writing the report"]

    @classmethod
    def setUpClass(cls):
        cls.start_limit = address_space.smallest_start_limit(cls.run_limited)

    def setUp(self):
        super().setUp()
        if self.start_limit is None:
            self.skipTest("this build does not start under a limit of its address space "
                          "(the sanitizers reserve more than any limit)")

    @staticmethod
    def run_limited(limit, *args):
        return subprocess.run([EXPLAIN, *args], preexec_fn=address_space.limited(limit),
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)

    def message(self, phase):
        return b"fdpreserve-explain: out of memory while " + phase + b"\n"

    def first_run_out_of_memory_while(self, phase, *args):
        """The run under the smallest limit that lets every phase before `phase` through. Runs
        under smaller limits must run out of memory in an earlier phase, and say so."""
        wanted = self.PHASES.index(phase)
        for limit in self.LIMITS:
            if limit < self.start_limit:
                continue
            run = self.run_limited(limit, *args)
            self.assertNotIn(run.returncode, (0, 1),
                             "no limit stopped the run while %s; this problem no longer needs more "
                             "memory for it than for what comes before" % phase.decode())
            self.assertEqual(run.returncode, 2, run.stderr)
            self.assertIn(run.stderr, [self.message(p) for p in self.PHASES[:wanted + 1]])
            if run.stderr == self.message(phase):
                return run
        self.fail("even the largest limit stopped the run before it was %s" % phase.decode())

    def test_out_of_memory_while_reading(self):
        # A line of NUL bytes without end (a hole in a sparse file, which costs no disk): the
        # reader's buffer grows until memory runs out.
        problem = self.write("problem.txt", b"A,B\n")
        os.truncate(problem, 1 << 30)
        for options in [(), ("--json",)]:
            with self.subTest(options=options):
                run = self.run_limited(self.start_limit + (32 << 20), *options, problem)
                self.assertEqual((run.returncode, run.stdout, run.stderr),
                                 (2, b"", self.message(b"reading the problem file")))

    def test_out_of_memory_while_explaining(self):
        # 10,000 lost dependencies that each reach 2,000 names: read in well under a megabyte,
        # their explanations are kept up to the budget of 64 MiB before the report starts.
        names = ["A%d" % i for i in range(2000)]
        chain = "".join("%s->%s\n" % pair for pair in zip(names, names[1:]))
        text = (",".join(names) + "\n\n" + chain + "A0->Z\n" * 10000).encode()
        problem = self.write("problem.txt", text)
        for options in [(), ("--json",)]:
            with self.subTest(options=options):
                run = self.first_run_out_of_memory_while(b"explaining", *options, problem)
                self.assertEqual(run.stdout, b"")

    def test_out_of_memory_while_writing_the_report(self):
        # One lost dependency whose left side holds 5,000 names of 1,000 bytes: read once and
        # explained as ids, but written as text several times over. What went out before memory
        # ran out is the start of the report, never anything else.
        names = [b"N%05d" % i + b"x" * 995 for i in range(5000)]
        problem = self.write("problem.txt", b"\n" + b",".join(names) + b"->Z\n")
        for options in [(), ("--json",)]:
            with self.subTest(options=options):
                whole = self.explain(*options, problem)
                self.assertEqual((whole.returncode, whole.stderr), (1, b""))
                run = self.first_run_out_of_memory_while(b"writing the report", *options, problem)
                self.assertTrue(whole.stdout.startswith(run.stdout), run.stdout[:200])


def main():
    global EXPLAIN, FDPRESERVE, EXAMPLES, ODD_INPUTS, SCHEMA
    if len(sys.argv) < 5:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    EXPLAIN = os.path.abspath(sys.argv[1])
    FDPRESERVE = os.path.abspath(sys.argv[2])
    EXAMPLES = pathlib.Path(sys.argv[3])
    ODD_INPUTS = pathlib.Path(sys.argv[4])
    del sys.argv[1:5]
    SCHEMA = report_schema.load("explain_cli_test.py", skip_missing=False)
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
