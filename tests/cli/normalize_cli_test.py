#!/usr/bin/env python3
"""Whole-binary tests of fdpreserve-normalize: the exercise sheet's answers on textbook relations,
the proposals round-tripped through fdpreserve-explain, the options and the exit statuses.

Usage: normalize_cli_test.py NORMALIZE EXPLAIN EXAMPLES-FOLDER
"""
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

NORMALIZE = EXPLAIN = EXAMPLES = None
TIMEOUT = 60  # seconds

# A textbook relation whose F is already a minimal cover.
MINIMAL = b"A,B,C,D,E\n\nA->B\nC,D->E\nE->A\nB->D\n"
# R(A,B,C,D) with A->B, B->C: A,C,D is not in BCNF, as A->C holds there.
CHAIN = b"A,B,C,D\n\nA->B\nB->C\n"
# A cover with an extraneous name (A in A,B->C, as B->C) and a redundant dependency (A->C).
UNTIDY = b"A,B,C\n\nA->B\nA,B->C\nB->C\nA->C\n"
# Key A,B; C depends on part of it through D: not 2NF.
PARTIAL = b"A,B,C,D,E\n\nA,B->E\nA->D\nD->C\n"


def run(args, input=None):
    return subprocess.run(args, input=input, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=TIMEOUT, stdin=None if input is not None else subprocess.DEVNULL)


class NormalizeTestCase(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory()
        self.dir = pathlib.Path(self._dir.name)

    def tearDown(self):
        self._dir.cleanup()

    def write(self, name, data):
        path = self.dir / name
        path.write_bytes(data)
        return str(path)

    def report(self, text, *options):
        result = run([NORMALIZE, "--json", *options, "-"], input=text)
        self.assertIn(result.returncode, (0, 1), result.stderr)
        return result.returncode, json.loads(result.stdout)


def names_of(dependencies):
    return [(tuple(d["lhs"]), tuple(d["rhs"])) for d in dependencies]


class Answers(NormalizeTestCase):
    def test_a_minimal_list_comes_back_as_its_own_minimal_cover(self):
        status, document = self.report(MINIMAL)
        self.assertEqual(names_of(document["cover"]["minimal"]), names_of(document["dependencies"]))
        self.assertEqual(document["relation"], ["A", "B", "C", "D", "E"])
        self.assertEqual(document["keys"]["keys"], [["A", "C"], ["B", "C"], ["C", "D"], ["C", "E"]])
        self.assertEqual(document["keys"]["prime"], ["A", "B", "C", "D", "E"])
        # Every name is prime, so R is in 3NF; A->B breaks BCNF.
        self.assertEqual(document["normal_form"]["form"], "3NF")
        self.assertEqual(status, 1)

    def test_the_bcnf_decomposition_splits_what_projections_break(self):
        _, document = self.report(CHAIN)
        schemes = [set(s["names"]) for s in document["decomposition"]["schemes"]]
        self.assertFalse(any({"A", "C", "D"} <= scheme for scheme in schemes), schemes)
        self.assertEqual(document["decomposition"]["checked"],
                         {"lossless": True, "preserving": True, "normal_form": "BCNF"})
        # A, part of the key A,D, determines the non-prime B.
        self.assertEqual(document["normal_form"]["form"], "1NF")

    def test_the_covers_steps_name_what_goes(self):
        _, document = self.report(UNTIDY)
        actions = [(s["action"], s["names"]) for s in document["cover"]["steps"]]
        self.assertIn(("extraneous", ["A"]), actions)
        self.assertIn("redundant", [action for action, _ in actions])
        self.assertEqual(names_of(document["cover"]["minimal"]),
                         [(("A",), ("B",)), (("B",), ("C",))])

    def test_a_partial_dependency_on_part_of_a_key_is_not_2nf(self):
        _, document = self.report(PARTIAL)
        self.assertEqual(document["keys"]["keys"], [["A", "B"]])
        self.assertEqual(document["normal_form"]["form"], "1NF")
        violation = document["normal_form"]["violation"]
        self.assertTrue(set(violation["lhs"]) < {"A", "B"}, violation)
        self.assertIn(violation["rhs"], (["C"], ["D"]))

    def test_every_proposal_is_checked_and_the_checks_hold(self):
        for path in sorted(EXAMPLES.glob("*.txt")):
            with self.subTest(path.name):
                _, document = self.report(path.read_bytes())
                self.assertEqual(document["synthesis"]["checked"],
                                 {"lossless": True, "preserving": True,
                                  "normal_form": document["synthesis"]["checked"]["normal_form"]})
                self.assertIn(document["synthesis"]["checked"]["normal_form"], ("3NF", "BCNF"))
                checked = document["decomposition"]["checked"]
                self.assertTrue(checked["lossless"])
                self.assertEqual(checked["normal_form"], "BCNF")
                self.assertEqual(checked["preserving"], not document["decomposition"]["lost"])

    def test_closures_with_their_steps(self):
        _, document = self.report(MINIMAL, "--closure", "A", "--closure", "E")
        asked = [c for c in document["closures"] if "steps" in c]
        self.assertEqual([c["of"] for c in asked], [["A"], ["E"]])
        self.assertEqual(asked[0]["closure"], ["A", "B", "D"])
        self.assertEqual([(s["dependency"], s["adds"]) for s in asked[0]["steps"]],
                         [(0, ["B"]), (3, ["D"])])
        lhs_closures = {tuple(c["of"]): c["closure"] for c in document["closures"]
                        if "steps" not in c}
        self.assertEqual(lhs_closures[("C", "D")], ["A", "B", "C", "D", "E"])


class Proposals(NormalizeTestCase):
    def test_emit_round_trips_through_explain(self):
        for text in (MINIMAL, CHAIN, UNTIDY, PARTIAL):
            path = self.write("r.txt", text)
            _, document = self.report(text)
            for proposal, field in (("3nf", "synthesis"), ("bcnf", "decomposition")):
                with self.subTest(text=text, proposal=proposal):
                    emitted = run([NORMALIZE, "--emit", proposal, path])
                    self.assertIn(emitted.returncode, (0, 1))
                    explained = run([EXPLAIN, "--json", "-"], input=emitted.stdout)
                    report = json.loads(explained.stdout)
                    self.assertTrue(report["lossless"]["lossless"])
                    lost = [i for i, d in enumerate(report["dependencies"]) if not d["preserved"]]
                    expected = [] if field == "synthesis" else document["decomposition"]["lost"]
                    self.assertEqual(lost, expected)
                    self.assertEqual(report["diagnostics"], [])


class CommandLine(NormalizeTestCase):
    def test_statuses(self):
        cases = [("in BCNF", b"A,B\n\nA->B\n", [], 0),
                 ("not in BCNF", CHAIN, [], 1),
                 ("a warning under --strict", b"A, B\n\nA->B\n", ["--strict"], 3),
                 ("a --closure name the file lacks", CHAIN, ["--closure", "Q"], 2)]
        for label, text, options, status in cases:
            with self.subTest(label):
                result = run([NORMALIZE, *options, self.write("r.txt", text)])
                self.assertEqual(result.returncode, status, result.stderr)
        result = run([NORMALIZE, "--closure", "Q", self.write("r.txt", CHAIN)])
        self.assertIn(b"--closure names \"Q\"", result.stderr)

    def test_usage_errors(self):
        for args in (["--format", "xml", "a"], ["--emit", "4nf", "a"], ["--emit", "3nf"],
                     ["--json", "--summary", "a"], ["--bogus", "a"], []):
            with self.subTest(args):
                result = run([NORMALIZE, *args])
                self.assertEqual(result.returncode, 2)
                self.assertRegex(result.stderr, rb"^fdpreserve-normalize: .*usage: ")

    def test_several_files(self):
        paths = [self.write("a.txt", CHAIN), self.write("b.txt", b"A,B\n\nA->B\n")]
        lines = run([NORMALIZE, "--json", *paths]).stdout.decode().splitlines()
        self.assertEqual([json.loads(line)["file"] for line in lines], paths)
        summary = run([NORMALIZE, "--summary", *paths]).stdout.decode().splitlines()
        self.assertEqual(len(summary), 2)
        self.assertTrue(summary[0].startswith(paths[0] + ": 1NF, not 2NF; keys {A,D}"), summary)
        self.assertTrue(summary[1].startswith(paths[1] + ": BCNF; keys {A}"), summary)
        text = run([NORMALIZE, *paths]).stdout.decode()
        self.assertEqual(re.findall(r"^==> (.*) <==$", text, re.M), paths)

    def test_a_file_past_the_time_limit_is_unfinished_and_the_others_reported_in_full(self):
        # A limit of 0 stops the work that reaches the first reading of the clock, which the
        # closures of a thousand left sides under as many dependencies do, and a small file's
        # never does: deterministic, and nothing is timed.
        names = ",".join("A%d" % i for i in range(1, 1002))
        links = "".join("A%d->A%d\n" % (i, i + 1) for i in range(1, 1001))
        large = self.write("large.txt", ("%s\n\n%s" % (names, links)).encode())
        small = [self.write("a.txt", CHAIN), self.write("b.txt", b"A,B\n\nA->B\n")]
        message = (b"fdpreserve-normalize: problem file '%s' unfinished: time limit of 0 s "
                   b"reached while working out the relation\n" % large.encode())
        for options in ([], ["--summary"], ["--json"]):
            with self.subTest(options=options):
                limited = run([NORMALIZE, *options, "--time-limit", "0", small[0], large, small[1]])
                unlimited = run([NORMALIZE, *options, *small])
                self.assertEqual(limited.returncode, 2)
                self.assertEqual(limited.stderr, message)
                lines = limited.stdout.split(b"\n")
                if options == ["--summary"]:
                    self.assertEqual(lines.pop(1), b"%s: unfinished: time limit of 0 s reached "
                                     b"while working out the relation" % large.encode())
                self.assertEqual(b"\n".join(lines), unlimited.stdout)
        result = run([NORMALIZE, "--time-limit=soon", small[0]])
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"--time-limit needs seconds, such as 2 or 0.5, not 'soon'", result.stderr)

    def test_help_and_version(self):
        self.assertTrue(run([NORMALIZE, "--help"]).stdout.startswith(b"Usage: fdpreserve-normalize"))
        self.assertRegex(run([NORMALIZE, "--version"]).stdout, rb"^fdpreserve-normalize \d")


if __name__ == "__main__":
    NORMALIZE, EXPLAIN, EXAMPLES = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    del sys.argv[1:4]
    unittest.main(verbosity=2)
