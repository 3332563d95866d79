#!/usr/bin/env python3
"""How large fdpreserve-explain's reports grow on the shapes that once made them dwarf their file.

    bench/report_sizes.py --explain build/bench/fdpreserve-explain --tool build/bench/fdpreserve
        [--size S] [--runs N] [--workdir DIR]

For each shape below it writes the problem file (cached in the work folder), runs fdpreserve on
it, and fdpreserve-explain as text, as JSON (--json) and as text with the passes (--trace), and
prints a markdown table: the file's size, then for each run the bytes written to standard output,
that size as a multiple of the file's, the median wall time and the peak resident memory, also as
a multiple of the file (GNU time's, /usr/bin/time). Output is counted as it streams, never
kept. Sizes and times are reported,
never judged.

Shapes (S scales each):
  many-warnings      the scheme A,B and round(125000*S) lines A->x1, A->x2, ...: a warning and a
                     lost dependency on every line
  warnings-one-line  the scheme A,B and one line A->x1,...,x(round(8000*S)): 8,000 unknown names
                     on one line
  wide-scheme        one scheme of round(50000*S) names and the chain A1->A2, ..., of
                     round(2000*S) dependencies inside it
  trace-chain        bench/generate_problem.py's chain family at 2*S (330 names, 7 kB), whose
                     passes grow with the square of its length (and fdpreserve's time with the
                     cube: at 7.5 it takes minutes)
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source folder clean of __pycache__
import generate_problem  # noqa: E402  (after the line above on purpose)

SHAPES = ("many-warnings", "warnings-one-line", "wide-scheme", "trace-chain")
REPORTS = (("text", []), ("JSON", ["--json"]), ("trace", ["--trace"]))


def shape_lines(shape, size):
    """The problem file's lines of one shape."""
    if shape == "many-warnings":
        count = max(1, round(125000 * size))
        return ["A,B", ""] + ["A->x%d" % i for i in range(1, count + 1)]
    if shape == "warnings-one-line":
        count = max(1, round(8000 * size))
        return ["A,B", "", "A->" + ",".join("x%d" % i for i in range(1, count + 1))]
    if shape == "wide-scheme":
        names = max(2, round(50000 * size))
        chain = min(names - 1, max(1, round(2000 * size)))
        return ([",".join("A%d" % i for i in range(1, names + 1)), ""] +
                ["A%d->A%d" % (i, i + 1) for i in range(1, chain + 1)])
    raise ValueError(shape)


def problem_file(workdir, shape, size):
    path = os.path.join(workdir, "%s-%g.txt" % (shape, size))
    if not os.path.exists(path):
        with open(path + ".part", "wb") as out:
            if shape == "trace-chain":
                generate_problem.write_problem("chain", 2 * size,
                                               generate_problem.DEFAULT_SEED, False, out)
            else:
                out.write(("\n".join(shape_lines(shape, size)) + "\n").encode())
        os.replace(path + ".part", path)
    return path


def run_counted(arguments, scratch):
    """Runs `arguments`; returns (wall seconds, bytes on standard output, peak RSS in bytes).
    The peak is GNU time's, as a forked Python would count its own pages in the child's."""
    rss_path = os.path.join(scratch, "rss")
    start = time.monotonic()
    process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss_path, *arguments],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    written = 0
    while True:
        chunk = process.stdout.read(1 << 20)
        if not chunk:
            break
        written += len(chunk)
    process.wait()
    seconds = time.monotonic() - start
    with open(rss_path) as rss:
        return seconds, written, int(rss.read().split()[-1]) * 1024


def measure(arguments, runs, scratch):
    results = [run_counted(arguments, scratch) for _ in range(runs)]
    return (statistics.median(r[0] for r in results), results[0][1],
            max(r[2] for r in results))


def format_bytes(count):
    for unit, scale in (("GB", 1e9), ("MB", 1e6), ("kB", 1e3)):
        if count >= scale:
            return "%.1f %s" % (count / scale, unit)
    return "%d B" % count


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--explain", required=True, help="path of fdpreserve-explain")
    parser.add_argument("--tool", help="path of fdpreserve, timed beside it")
    parser.add_argument("--shapes", default=",".join(SHAPES))
    parser.add_argument("--size", type=float, default=1.0)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--workdir", default=os.path.join(tempfile.gettempdir(),
                                                           "fdpreserve-report-sizes"))
    args = parser.parse_args()
    os.makedirs(args.workdir, exist_ok=True)
    print("| shape | file | run | output | × file | median time | peak memory | × file |")
    print("|---|---|---|---|---|---|---|---|")
    for shape in args.shapes.split(","):
        path = problem_file(args.workdir, shape, args.size)
        file_size = os.path.getsize(path)
        rows = []
        if args.tool:
            result = os.path.join(args.workdir, "result.txt")
            seconds, _, rss = measure([args.tool, path, result], args.runs, args.workdir)
            rows.append(("fdpreserve", os.path.getsize(result), seconds, rss))
        for label, options in REPORTS:
            seconds, written, rss = measure([args.explain, *options, path], args.runs, args.workdir)
            rows.append(("explain " + label, written, seconds, rss))
        for label, written, seconds, rss in rows:
            print("| %s | %s | %s | %s | %.1f | %.2f s | %s | %.1f |" % (
                shape, format_bytes(file_size), label, format_bytes(written),
                written / file_size, seconds, format_bytes(rss), rss / file_size))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
