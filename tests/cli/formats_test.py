#!/usr/bin/env python3
"""The Markdown and LaTeX reports of fdpreserve-explain and fdpreserve-normalize as their readers
meet them.

Usage: formats_test.py FDPRESERVE-EXPLAIN FDPRESERVE-NORMALIZE EXAMPLES-DIR ODD-INPUTS-DIR

Every bundled example's Markdown report is rendered by cmark-gfm (GitHub's own renderer), and
its tables must come out as HTML tables with as many cells in every row as the header has; every
example's LaTeX report, and one document of every saved fuzz input, must compile with pdflatex
unchanged; the same for the relation's report of every example and saved fuzz input. Every format
tells the same story of the lossless join, and of the relation's normal form and checks. Needs Debian's cmark-gfm,
texlive-latex-base and texlive-latex-recommended; without them the test is skipped (exit status
77), except under CI, where that is a failure.
"""
import html.parser
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

EXPLAIN = None
NORMALIZE = None
EXAMPLES = None
ODD_INPUTS = None
SKIP = 77
TIMEOUT = 120


def run_program(program, *arguments, stdin=None):
    run = subprocess.run([program, *arguments], input=stdin, capture_output=True, timeout=TIMEOUT)
    if run.returncode not in (0, 1):
        raise AssertionError(f"status {run.returncode}: {run.stderr!r}")
    return run.stdout


def explain(*arguments, stdin=None):
    return run_program(EXPLAIN, *arguments, stdin=stdin)


def normalize(*arguments, stdin=None):
    return run_program(NORMALIZE, *arguments, stdin=stdin)


def rendered_tables(markdown):
    """The row widths of every table cmark-gfm makes of `markdown`, and how many tables the
    Markdown starts."""
    rendered = subprocess.run(["cmark-gfm", "--extension", "table"], input=markdown,
                              capture_output=True, check=True)
    tables = Tables()
    tables.feed(rendered.stdout.decode())
    return tables.tables, markdown.count(b"\n|---")


class Tables(html.parser.HTMLParser):
    """The cells of every table of an HTML text, row by row."""

    def __init__(self):
        super().__init__()
        self.tables, self.depth = [], 0

    def handle_starttag(self, tag, attrs):
        if tag == "table":
            self.tables.append([])
        elif tag == "tr":
            self.tables[-1].append(0)
        elif tag in ("td", "th"):
            self.tables[-1][-1] += 1


class Markdown(unittest.TestCase):
    def test_every_examples_tables_render_as_tables(self):
        for problem in sorted(EXAMPLES.glob("*.txt")):
            for options in ([], ["--trace"]):
                with self.subTest(problem=problem.name, options=options):
                    markdown = explain("--format", "markdown", *options, str(problem))
                    tables, pipes = rendered_tables(markdown)
                    self.assertEqual(len(tables), pipes)
                    self.assertGreater(len(tables), 0)
                    for rows in tables:
                        self.assertEqual(len(set(rows)), 1, rows)

    def test_no_name_breaks_a_table_or_starts_markup(self):
        names = ["A|B", "*x*", "_y_", "`c`", "<b>", "#h", "&amp;", "[l](u)", "\\", "", " B",
                 "\u540d\u524d"]
        scheme = ",".join(names)
        problem = (scheme + "\n" + names[0] + "," + names[1] + "\n\n" + names[0] + "->" +
                   names[1] + "\n").encode()
        markdown = explain("--format", "markdown", "-", stdin=problem)
        rendered = subprocess.run(["cmark-gfm", "--extension", "table"], input=markdown,
                                  capture_output=True, check=True).stdout.decode()
        for tag in ("<em>", "<strong>x", "<code>", "<b>", "<h1>h", "<a "):
            self.assertNotIn(tag, rendered)
        tables = Tables()
        tables.feed(rendered)
        for rows in tables.tables:
            self.assertEqual(len(set(rows)), 1, rows)
        self.assertIn("A|B", rendered)
        self.assertIn("*x*", rendered)


def compile_latex(test, latex):
    """Fails `test` unless pdflatex makes a PDF of `latex` with no error."""
    with tempfile.TemporaryDirectory() as folder:
        source = pathlib.Path(folder) / "report.tex"
        source.write_bytes(latex)
        run = subprocess.run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                              "-no-shell-escape", "report.tex"], cwd=folder,
                             capture_output=True, timeout=TIMEOUT)
        log = run.stdout.decode(errors="replace")
        test.assertEqual(run.returncode, 0, log[-3000:])
        test.assertTrue((pathlib.Path(folder) / "report.pdf").exists())


class Latex(unittest.TestCase):
    def compile(self, latex):
        compile_latex(self, latex)

    def test_every_example_compiles(self):
        for problem in sorted(EXAMPLES.glob("*.txt")):
            with self.subTest(problem=problem.name):
                self.compile(explain("--format", "latex", "--trace", str(problem)))

    def test_every_saved_fuzz_input_compiles_in_one_document(self):
        inputs = sorted(str(path) for path in ODD_INPUTS.iterdir())
        self.compile(explain("--format", "latex", "--trace", *inputs))

    def test_every_saved_fuzz_input_against_an_assignment_compiles(self):
        # Their odd names are extra names, and their dependencies not implied, in the section
        # "Against the assignment".
        inputs = sorted(str(path) for path in ODD_INPUTS.iterdir())
        latex = explain("--format", "latex", "--against", str(EXAMPLES / "abc-split-on-a.txt"),
                        *inputs)
        self.assertEqual(latex.count(b"\\subsection*{Against the assignment}"), len(inputs))
        self.compile(latex)

    def test_the_document_is_plain_ascii_whatever_the_names(self):
        problem = "\u540d\u524d,A\x00\x1b[31m,\u202e\n\n\u540d\u524d->A\x00\x1b[31m\n".encode()
        latex = explain("--format", "latex", "-", stdin=problem)
        self.assertTrue(all(byte == 10 or 32 <= byte < 127 for byte in latex))
        self.compile(latex)


class OneStory(unittest.TestCase):
    """The lossless join as every format tells it, on problems where a writer once told it
    wrong."""

    def test_the_two_scheme_reason_agrees_with_the_answer_in_every_format(self):
        cases = [
            # E is in no scheme: lossy, and the two-scheme reason does not apply.
            (b"A,B\nB,C\n\nB->C\nC->E\n", None),
            # X is held by no dependency, so A does not determine {B, X}.
            (b"A,B,X\nA,C\n\nA->B\n", "neither"),
        ]
        for problem, determines in cases:
            with self.subTest(problem=problem):
                document = json.loads(explain("--json", "-", stdin=problem))
                lossless = document["lossless"]
                self.assertFalse(lossless["lossless"])
                self.assertEqual(lossless.get("two_schemes", {}).get("determines"), determines)
                text = explain("-", stdin=problem).decode()
                markdown = explain("--format", "markdown", "-", stdin=problem).decode()
                latex = explain("--format", "latex", "-", stdin=problem).decode()
                self.assertIn("lossless join: no\n", text)
                self.assertIn("## Lossless join: no\n", markdown)
                self.assertIn("\\subsection*{Lossless join: no}", latex)
                for report in (text, markdown, latex):
                    self.assertNotIn(": lossless", report)
                    self.assertEqual("two schemes" in report.lower(), determines is not None)


class RelationDocuments(unittest.TestCase):
    """The relation's report as a solution sheet."""

    STEPS = b"A,B,C,D,E\n\nA->B\nC,D->E\nE->A\nB->D\n"

    def test_every_examples_tables_render_as_tables(self):
        for problem in sorted(EXAMPLES.glob("*.txt")):
            with self.subTest(problem=problem.name):
                tables, pipes = rendered_tables(normalize("--format", "markdown", str(problem)))
                self.assertEqual(len(tables), pipes)
                self.assertGreater(len(tables), 0)
                for rows in tables:
                    self.assertEqual(len(set(rows)), 1, rows)

    def test_the_closure_steps_and_the_splits_are_tables(self):
        markdown = normalize("--format", "markdown", "--closure", "A,C", "-", stdin=self.STEPS)
        self.assertIn(b"### The closure of {A, C}, step by step\n", markdown)
        self.assertIn(b"| 3 | line 4: C, D \xe2\x86\x92 E | {E} |\n", markdown)
        self.assertIn(b"| A, B, C, D, E | A \xe2\x86\x92 B | A, B, D and A, C, E |\n", markdown)
        self.assertIn(b"- Loses line 4: C, D \xe2\x86\x92 E\n", markdown)
        tables, pipes = rendered_tables(markdown)
        self.assertEqual((len(tables), pipes), (4, 4))

    def test_no_name_breaks_a_table_or_starts_markup(self):
        names = ["A|B", "*x*", "_y_", "`c`", "<b>", "#h", "&amp;", "[l](u)", "\\", "", " B"]
        problem = (",".join(names) + "\n\n" + names[0] + "->" + names[1] + "\n" + names[1] +
                   "->" + names[0] + "\n").encode()
        markdown = normalize("--format", "markdown", "-", stdin=problem)
        rendered = subprocess.run(["cmark-gfm", "--extension", "table"], input=markdown,
                                  capture_output=True, check=True).stdout.decode()
        for tag in ("<em>", "<strong>x", "<code>", "<b>", "<h1>h", "<a "):
            self.assertNotIn(tag, rendered)
        tables, _ = rendered_tables(markdown)
        for rows in tables:
            self.assertEqual(len(set(rows)), 1, rows)

    def test_every_example_and_saved_fuzz_input_compiles(self):
        examples = sorted(str(path) for path in EXAMPLES.glob("*.txt"))
        inputs = sorted(str(path) for path in ODD_INPUTS.iterdir())
        compile_latex(self, normalize("--format", "latex", *examples, *inputs))

    def test_every_format_tells_the_same_normal_form_and_checks(self):
        for problem in [self.STEPS] + [path.read_bytes() for path in sorted(EXAMPLES.glob("*.txt"))]:
            with self.subTest(problem=problem[:40]):
                account = json.loads(normalize("--json", "-", stdin=problem))
                text = normalize("-", stdin=problem).decode()
                markdown = normalize("--format", "markdown", "-", stdin=problem).decode()
                latex = normalize("--format", "latex", "-", stdin=problem).decode()
                form = account["normal_form"]["form"]
                self.assertIn("\nnormal form: " + form, text)
                self.assertIn("## Normal form\n\n**" + form + "**", markdown)
                self.assertIn("\\textbf{" + form + "}", latex)
                checks = [line.removeprefix("  checked: ") for line in text.splitlines()
                          if line.startswith("  checked: ")]
                self.assertEqual(len(checks), 2)
                for check in checks:
                    self.assertIn("**Checked**: " + check + ".", markdown)


def main():
    global EXPLAIN, NORMALIZE, EXAMPLES, ODD_INPUTS
    EXPLAIN, NORMALIZE = sys.argv[1], sys.argv[2]
    EXAMPLES, ODD_INPUTS = pathlib.Path(sys.argv[3]), pathlib.Path(sys.argv[4])
    missing = [tool for tool in ("cmark-gfm", "pdflatex") if shutil.which(tool) is None]
    if missing:
        print("formats_test.py: needs " + ", ".join(missing) + " (apt-get install cmark-gfm "
              "texlive-latex-base texlive-latex-recommended)", file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") else SKIP)
    program = unittest.main(argv=[sys.argv[0], "-v"], exit=False)
    sys.exit(0 if program.result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
