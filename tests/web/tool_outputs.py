#!/usr/bin/env python3
"""What the command-line tools write for the problems that the page is held to, kept in
tool_outputs/: the page test (built with Emscripten, without the tools) compares the page with
these files, and this script, run with the tools, checks that they are still what the tools write.

    tool_outputs.py check|write NORMALIZE EXAMPLES GENERATOR

For each bundled example, each generated problem in CASES and each problem written by hand in
WRITTEN (both kept as tool_outputs/NAME.txt): NAME.normalize.json (fdpreserve-normalize --json),
NAME.emit-3nf and NAME.emit-bcnf (fdpreserve-normalize --emit 3nf and bcnf); and for the examples
and those written by hand, the reports that the page offers for download: NAME.explain.json,
NAME.explain.md and NAME.explain.tex (fdpreserve-explain --json, --format markdown and latex),
NAME.normalize.md and NAME.normalize.tex (fdpreserve-normalize --format markdown and latex). Each
is run on the file NAME.txt in its own folder, so a Markdown or LaTeX report is headed NAME.txt.
fdpreserve-explain is the one beside NORMALIZE.
"""

import pathlib
import subprocess
import sys

OUTPUTS = pathlib.Path(__file__).with_name("tool_outputs")
# Generated problems, each (name, family, size, options of the generator).
CASES = [("generated-dense", "dense", "0.1", []),
         ("generated-sparse", "sparse", "0.005", ["--seed", "7"]),
         ("generated-star", "star", "0.02", ["--seed", "3", "--unpreserved"]),
         ("generated-shared-lhs", "shared-lhs", "0.05", ["--unpreserved"])]
# Problems written by hand for what the reports must escape or say: names with the characters
# that Markdown and LaTeX mean something by (and a file name with one), and a slip of each common
# kind, whose warnings the reports list.
WRITTEN = ["odd_names", "slips"]


def outputs(normalize, problem, documents):
    """Every output of the tools for `problem`, by the suffix of its file; with `documents`, the
    reports that the page downloads too."""
    explain = str(pathlib.Path(normalize).with_name("fdpreserve-explain"))

    def run(*args):
        # Exit status 1 is an answer (not preserved, not in BCNF), not a failure.
        result = subprocess.run(args, cwd=problem.parent, capture_output=True, timeout=120)
        if result.returncode not in (0, 1):
            raise SystemExit(f"{' '.join(args)}: exit status {result.returncode}: {result.stderr.decode()}")
        return result.stdout
    found = {".normalize.json": run(normalize, "--json", problem.name),
             ".emit-3nf": run(normalize, "--emit", "3nf", problem.name),
             ".emit-bcnf": run(normalize, "--emit", "bcnf", problem.name)}
    if documents:
        found.update({".explain.json": run(explain, "--json", problem.name),
                      ".explain.md": run(explain, "--format", "markdown", problem.name),
                      ".explain.tex": run(explain, "--format", "latex", problem.name),
                      ".normalize.md": run(normalize, "--format", "markdown", problem.name),
                      ".normalize.tex": run(normalize, "--format", "latex", problem.name)})
    return found


def problems(examples, generator, write):
    """The problem file of every case, each with whether its documents are kept: the examples,
    the generated ones (made anew by `write`) and those written by hand."""
    found = [(path, True) for path in sorted(examples.glob("*.txt"))]
    for name, family, size, options in CASES:
        path = OUTPUTS / (name + ".txt")
        if write:
            path.write_bytes(subprocess.run([sys.executable, str(generator), family, size, *options],
                                            capture_output=True, check=True).stdout)
        found.append((path, False))
    return found + [(OUTPUTS / (name + ".txt"), True) for name in WRITTEN]


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("check", "write"):
        raise SystemExit(__doc__)
    write = sys.argv[1] == "write"
    normalize = str(pathlib.Path(sys.argv[2]).resolve())
    examples, generator = (pathlib.Path(arg).resolve() for arg in sys.argv[3:5])
    OUTPUTS.mkdir(exist_ok=True)
    stale = []
    for problem, documents in problems(examples, generator, write):
        for suffix, data in outputs(normalize, problem, documents).items():
            path = OUTPUTS / (problem.stem + suffix)
            if write:
                path.write_bytes(data)
            elif not path.exists() or path.read_bytes() != data:
                stale.append(path.name)
    if stale:
        print("not what the tools write now (tool_outputs.py write makes them again):", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
