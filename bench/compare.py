#!/usr/bin/env python3
"""Whole-process comparison of fdpreserve with the baseline and the I/O floor.

For every requested family and size this script generates a problem file (cached in the work
folder), runs each given program on it several times, round by round so that all programs see
the same machine state, and prints a markdown table of median wall time, spread, peak resident
memory and the ratios between the programs.

Every result file of the tool must be byte for byte identical to the baseline's, and the tool
and the baseline must give the verdict that the problem was built for; otherwise the script
says which problem and where the files part, and exits with status 1. Times are reported, never
judged: no speed makes the script fail.

Example:
    bench/compare.py --families dense,chain=1 --size 1.1 --runs 5 \\
        --tool build/bench/fdpreserve --baseline build/bench/bench/fdpreserve-baseline \\
        --floor build/bench/bench/fdpreserve-floor
"""

import argparse
import datetime
import hashlib
import os
import platform
import select
import signal
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source folder clean of __pycache__
import generate_problem  # noqa: E402  (after the line above on purpose)

PRESERVED_WORD = b"fuggosegorzo"
UNPRESERVED_WORD = b"nem fugosegorzo"
PROGRAM_LABELS = ("tool", "baseline", "floor", "explain", "explain_before", "normalize")
# Within a round the baseline goes first, so every run of the tool can be checked against it.
RUN_ORDER = ("baseline", "tool", "explain", "explain_before", "normalize", "floor")
EXPLAIN_LABELS = ("explain", "explain_before")
REPORT_LABELS = EXPLAIN_LABELS + ("normalize",)


class Run:
    """One finished run of one program: wall time, peak RSS, and how it ended.

    rss_is_bound is set when the peak RSS did not exceed the harness's own (harness_rss_floor):
    the program's true peak is then only known to be at most that figure.
    """

    def __init__(self, seconds, cpu_seconds, max_rss_bytes, status, timed_out):
        self.seconds = seconds
        self.cpu_seconds = cpu_seconds  # user + system: less disturbed by a busy machine
        self.max_rss_bytes = max_rss_bytes
        self.status = status
        self.timed_out = timed_out
        self.rss_is_bound = False


def arguments_for(label, program, problem, result):
    """The command line of one run: fdpreserve-explain and fdpreserve-normalize write their JSON
    reports, not a file."""
    if label in REPORT_LABELS:
        return [program, "--json", problem]
    return [program, problem, result]


def run_program(arguments, stderr_path, timeout):
    """Runs the command `arguments` once and measures it from spawn to reaping.

    Standard output goes to /dev/null.

    The peak RSS is the child's own, from wait4, with the lower limit that harness_rss_floor
    explains. A run longer than timeout seconds is killed.
    """
    devnull = os.devnull
    actions = [
        (os.POSIX_SPAWN_OPEN, 0, devnull, os.O_RDONLY, 0),
        (os.POSIX_SPAWN_OPEN, 1, devnull, os.O_WRONLY, 0),
        (os.POSIX_SPAWN_OPEN, 2, stderr_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
    ]
    start = time.perf_counter()
    pid = os.posix_spawn(arguments[0], arguments, os.environ, file_actions=actions)
    timed_out = not wait_for_exit(pid, timeout)
    if timed_out:
        os.kill(pid, signal.SIGKILL)  # not yet reaped, so the pid is still ours
    _, status, usage = os.wait4(pid, 0)
    seconds = time.perf_counter() - start
    cpu_seconds = usage.ru_utime + usage.ru_stime
    return Run(seconds, cpu_seconds, usage.ru_maxrss * 1024, status, timed_out)


def harness_rss_floor(scratch_dir):
    """The least peak RSS that any child of this process reports.

    On exec, Linux keeps the peak RSS of the memory image being replaced in the rusage of the
    new program, and a spawned child's first image is this Python process. A program whose own
    peak is below the harness's is therefore reported at the harness's peak; running a trivial
    program shows that floor. It only grows, so probing after a run bounds the floor of that run.
    """
    trivial = shutil.which("true") or "/bin/true"
    scratch = os.path.join(scratch_dir, "rss-probe.txt")
    return run_program([trivial, scratch, scratch], os.devnull, 60).max_rss_bytes


def wait_for_exit(pid, timeout):
    """Waits until the child has exited, without reaping it; False when the timeout passed."""
    try:
        pidfd = os.pidfd_open(pid)
    except (AttributeError, OSError):
        return wait_by_polling(pid, timeout)
    try:
        ready, _, _ = select.select([pidfd], [], [], timeout)
        return bool(ready)
    finally:
        os.close(pidfd)


def wait_by_polling(pid, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.waitid(os.P_PID, pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is not None:
            return True
        time.sleep(0.001)
    return False


def generator_version():
    """A digest of the generator, so cached problems are rebuilt when it changes."""
    with open(generate_problem.__file__, "rb") as source:
        return hashlib.sha256(source.read()).hexdigest()[:10]


def problem_path(workdir, family, size, seed, unpreserved):
    """Returns the cached problem file, generating it first when it is missing."""
    name = "%s-S%g-seed%d-%s-%s.txt" % (
        family,
        size,
        seed,
        "unpreserved" if unpreserved else "preserved",
        generator_version(),
    )
    path = os.path.join(workdir, "problems", name)
    if not os.path.exists(path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        log("generating %s" % name)
        handle, temporary = tempfile.mkstemp(dir=os.path.dirname(path), suffix=".partial")
        # A process of its own, so that the harness stays small (see harness_rss_floor).
        command = [sys.executable, generate_problem.__file__, family, repr(size)]
        command += ["--seed", str(seed)]
        if unpreserved:
            command.append("--unpreserved")
        with os.fdopen(handle, "wb") as out:
            subprocess.run(command, stdout=out, check=True)
        os.replace(temporary, path)
    return path


def first_difference(path_a, path_b):
    """Returns the offset of the first differing byte, or None when the files are equal."""
    offset = 0
    with open(path_a, "rb") as a, open(path_b, "rb") as b:
        while True:
            block_a = a.read(1 << 16)
            block_b = b.read(1 << 16)
            if block_a != block_b:
                for i, (x, y) in enumerate(zip(block_a, block_b)):
                    if x != y:
                        return offset + i
                return offset + min(len(block_a), len(block_b))
            if not block_a:
                return None
            offset += len(block_a)


def excerpt(path, offset):
    with open(path, "rb") as f:
        f.seek(max(0, offset - 40))
        return f.read(80)


def verdict_of(path):
    with open(path, "rb") as f:
        f.seek(0, os.SEEK_END)
        f.seek(max(0, f.tell() - len(UNPRESERVED_WORD)))
        tail = f.read()
    if tail.endswith(UNPRESERVED_WORD):
        return UNPRESERVED_WORD
    if tail.endswith(PRESERVED_WORD):
        return PRESERVED_WORD
    return None


def log(message):
    print(message, file=sys.stderr, flush=True)


def format_seconds(seconds):
    if seconds < 1:
        return "%.3g ms" % (seconds * 1000)
    return "%.3g s" % seconds


def format_ratio(ratio):
    return ("%.3g" % ratio) + "×"


def format_bytes(count):
    if count < 1 << 20:
        return "%.3g KiB" % (count / 1024)
    return "%.3g MiB" % (count / (1 << 20))


class Measurement:
    """All runs of one program on one problem."""

    def __init__(self, label):
        self.label = label
        self.runs = []
        self.failed = False  # stopped, a status other than 0, or a wrong result file

    def finished(self):
        return [run for run in self.runs if not run.timed_out]

    def median(self):
        return statistics.median(run.seconds for run in self.finished())

    def median_cpu(self):
        return statistics.median(run.cpu_seconds for run in self.finished())

    def complete(self):
        return bool(self.runs) and not self.failed

    def peak_rss(self):
        """(bytes, is_bound): the highest peak RSS of the runs, or an upper bound of it."""
        exact = max((r.max_rss_bytes for r in self.finished() if not r.rss_is_bound), default=0)
        bound = max((r.max_rss_bytes for r in self.finished() if r.rss_is_bound), default=0)
        return (exact, False) if exact >= bound else (bound, True)


def format_rss(peak, file_size):
    """The peak RSS and its ratio to the problem file's size, both marked when only a bound."""
    rss, is_bound = peak
    mark = "≤ " if is_bound else ""
    return mark + format_bytes(rss), mark + "%.2f" % (rss / file_size)


def measure_problem(problem, programs, args, failures):
    """Runs every program on one problem, round by round, and checks the result files."""
    stem = os.path.splitext(os.path.basename(problem))[0]
    results_dir = os.path.join(args.workdir, "results")
    os.makedirs(results_dir, exist_ok=True)
    expected = UNPRESERVED_WORD if "-unpreserved-" in stem else PRESERVED_WORD
    measurements = {label: Measurement(label) for label in programs}
    result_paths = {
        label: os.path.join(results_dir, "%s.%s.txt" % (stem, label)) for label in programs
    }
    stderr_path = os.path.join(results_dir, "%s.stderr.txt" % stem)
    given_up = set()  # labels of the programs that failed on this problem: not run again

    for round_index in range(max(args.runs, args.baseline_runs)):
        for label in (label for label in RUN_ORDER if label in programs):
            program = programs[label]
            wanted = args.baseline_runs if label == "baseline" else args.runs
            if round_index >= wanted or label in given_up:
                continue
            run = run_program(
                arguments_for(label, program, problem, result_paths[label]),
                stderr_path,
                args.timeout,
            )
            run.rss_is_bound = run.max_rss_bytes <= harness_rss_floor(results_dir)
            measurements[label].runs.append(run)
            log("  %-8s run %d: %s" % (label, round_index + 1, format_seconds(run.seconds)))
            if run.timed_out:
                failures.append("%s: %s was stopped after %g s" % (stem, label, args.timeout))
                given_up.add(label)
                continue
            # fdpreserve-explain tells the verdict by its status: 1 when a dependency is lost;
            # fdpreserve-normalize whether R is in BCNF, which the verdict does not decide.
            expected_status = 1 if label in EXPLAIN_LABELS and expected == UNPRESERVED_WORD else 0
            allowed = (0, 1) if label == "normalize" else (expected_status,)
            if not os.WIFEXITED(run.status) or os.WEXITSTATUS(run.status) not in allowed:
                with open(stderr_path, "rb") as err:
                    message = err.read(500).decode(errors="replace").strip()
                failures.append(
                    "%s: %s ended with wait status %d%s"
                    % (stem, label, run.status, (": " + message) if message else "")
                )
                given_up.add(label)
                continue
            if label in ("tool", "baseline"):
                check_verdict(stem, label, result_paths[label], expected, failures, given_up)
            if label == "tool" and "tool" not in given_up and "baseline" in programs:
                if measurements["baseline"].runs and "baseline" not in given_up:
                    check_identical(stem, result_paths, failures, given_up)
    for label in given_up:
        measurements[label].failed = True
    return measurements


def check_verdict(stem, label, result_path, expected, failures, given_up):
    verdict = verdict_of(result_path)
    if verdict != expected:
        failures.append(
            "%s: %s wrote the verdict %r where the problem was built for %r"
            % (stem, label, verdict.decode() if verdict else "(none)", expected.decode())
        )
        given_up.add(label)


def check_identical(stem, result_paths, failures, given_up):
    offset = first_difference(result_paths["tool"], result_paths["baseline"])
    if offset is None:
        return
    failures.append(
        "%s: the tool's result file differs from the baseline's at byte %d\n"
        "    tool:     %r\n    baseline: %r\n    files: %s and %s"
        % (
            stem,
            offset,
            excerpt(result_paths["tool"], offset),
            excerpt(result_paths["baseline"], offset),
            result_paths["tool"],
            result_paths["baseline"],
        )
    )
    given_up.add("tool")


def parse_families(text, default_sizes):
    """'dense,chain=1.5' gives [('dense', s) for each default size] + [('chain', 1.5)]."""
    requested = []
    for entry in filter(None, (part.strip() for part in text.split(","))):
        family, _, size_text = entry.partition("=")
        if family not in generate_problem.FAMILIES:
            raise argparse.ArgumentTypeError(
                "unknown family %r (known: %s)" % (family, ", ".join(generate_problem.FAMILIES))
            )
        sizes = [float(size_text)] if size_text else default_sizes
        requested.extend((family, size) for size in sizes)
    return requested


def machine_description():
    model = platform.processor() or platform.machine()
    try:
        with open("/proc/cpuinfo") as cpuinfo:
            for line in cpuinfo:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return "%s, %d logical CPUs, %s %s" % (
        model,
        os.cpu_count() or 0,
        platform.system(),
        platform.release(),
    )


def render(rows, args, programs):
    lines = []
    lines.append("## Whole-process comparison")
    lines.append("")
    lines.append(
        "%s; %s; runs: %d (baseline %d); seed %d."
        % (
            datetime.date.today().isoformat(),
            machine_description(),
            args.runs,
            args.baseline_runs,
            args.seed,
        )
    )
    if min(args.runs, args.baseline_runs) < 3:
        lines.append("")
        lines.append("Fewer than three runs per program: the medians are indicative only.")
    lines.append("")
    lines.append(
        "| family | S | verdict | problem file | program | median | min–max | CPU | ÷ tool "
        "| peak RSS | RSS ÷ file |"
    )
    lines.append("|---|---|---|---|---|---|---|---|---|---|---|")
    summary = []
    for family, size, unpreserved, file_size, measurements in rows:
        verdict = "nem" if unpreserved else "yes"
        tool = measurements.get("tool")
        tool_median = tool.median() if tool and tool.complete() else None
        for label in PROGRAM_LABELS:
            if label not in measurements:
                continue
            m = measurements[label]
            done = m.finished()
            if not done or not m.complete():
                cells = ["failed", "", "", "", "", ""]
            else:
                median = m.median()
                spread = "%s – %s" % (
                    format_seconds(min(r.seconds for r in done)),
                    format_seconds(max(r.seconds for r in done)),
                )
                ratio = format_ratio(median / tool_median) if tool_median else ""
                cells = [format_seconds(median), spread, format_seconds(m.median_cpu()), ratio]
                cells.extend(format_rss(m.peak_rss(), file_size))
            lines.append(
                "| %s | %g | %s | %s | %s | %s |"
                % (family, size, verdict, format_bytes(file_size), label, " | ".join(cells))
            )
        summary.append((family, size, verdict, file_size, measurements, tool_median))
    if "tool" in programs and len(programs) > 1:
        lines.append("")
        lines.append(
            "| family | S | verdict | baseline ÷ tool | tool ÷ floor | tool ÷ explain "
            "| tool ÷ normalize | tool RSS ÷ file | explain RSS ÷ file |"
        )
        lines.append("|---|---|---|---|---|---|---|---|---|")
        for family, size, verdict, file_size, measurements, tool_median in summary:
            cells = []
            others = (("baseline", False), ("floor", True), ("explain", True), ("normalize", True))
            for other, inverted in others:
                m = measurements.get(other)
                if tool_median and m and m.complete():
                    ratio = tool_median / m.median() if inverted else m.median() / tool_median
                    cells.append(format_ratio(ratio))
                else:
                    cells.append("")
            for label in ("tool", "explain"):
                m = measurements.get(label)
                if m and m.complete():
                    cells.append(format_rss(m.peak_rss(), file_size)[1])
                else:
                    cells.append("")
            lines.append("| %s | %g | %s | %s |" % (family, size, verdict, " | ".join(cells)))
    if "explain" in programs and "explain_before" in programs:
        lines.append("")
        lines.append("| family | S | verdict | explain before ÷ explain | CPU: before ÷ explain |")
        lines.append("|---|---|---|---|---|")
        for family, size, verdict, file_size, measurements, tool_median in summary:
            now, before = measurements["explain"], measurements["explain_before"]
            cells = ["", ""]
            if now.complete() and before.complete():
                cells = [
                    format_ratio(before.median() / now.median()),
                    format_ratio(before.median_cpu() / max(now.median_cpu(), 1e-6)),
                ]
            lines.append("| %s | %g | %s | %s |" % (family, size, verdict, " | ".join(cells)))
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(
        description=__doc__.split("\n\n")[0], formatter_class=argparse.RawDescriptionHelpFormatter
    )
    parser.add_argument(
        "--families",
        default=",".join(generate_problem.FAMILIES),
        help="comma-separated families, each optionally with its own size: dense,chain=1.5",
    )
    parser.add_argument(
        "--size", default="1", help="comma-separated sizes S for families given without one"
    )
    parser.add_argument("--runs", type=int, default=5, help="runs of each program (default 5)")
    parser.add_argument(
        "--baseline-runs",
        type=int,
        help="runs of the baseline, when fewer are wanted (default: --runs)",
    )
    parser.add_argument(
        "--variants",
        default="preserved,unpreserved",
        help="which verdicts the problems are built for: preserved, unpreserved or both (default)",
    )
    parser.add_argument("--seed", type=int, default=generate_problem.DEFAULT_SEED)
    parser.add_argument("--tool", help="path of fdpreserve")
    parser.add_argument("--baseline", help="path of fdpreserve-baseline")
    parser.add_argument("--floor", help="path of fdpreserve-floor")
    parser.add_argument(
        "--explain", help="path of fdpreserve-explain, timed writing its JSON report of every dependency"
    )
    parser.add_argument(
        "--explain-before",
        help="path of an earlier build of fdpreserve-explain, run as --explain in the same rounds",
    )
    parser.add_argument(
        "--normalize",
        help="path of fdpreserve-normalize, timed writing its JSON report of the relation",
    )
    parser.add_argument(
        "--workdir",
        default=os.path.join(tempfile.gettempdir(), "fdpreserve-bench"),
        help="folder for the cached problems and the result files",
    )
    parser.add_argument(
        "--timeout", type=float, default=900, help="seconds before a run is stopped (default 900)"
    )
    parser.add_argument("--output", help="also write the table to this file")
    args = parser.parse_args()

    try:
        default_sizes = [float(s) for s in args.size.split(",") if s.strip()]
        requested = parse_families(args.families, default_sizes)
    except (ValueError, argparse.ArgumentTypeError) as error:
        parser.error(str(error))
    if not requested or any(size <= 0 for _, size in requested):
        parser.error("at least one family with a positive size is needed")
    variants = [v.strip() for v in args.variants.split(",") if v.strip()]
    if not variants or any(v not in ("preserved", "unpreserved") for v in variants):
        parser.error("--variants takes preserved, unpreserved or both")
    if args.baseline_runs is None:
        args.baseline_runs = args.runs
    if args.runs < 1 or args.baseline_runs < 1:
        parser.error("--runs and --baseline-runs must be at least 1")

    programs = {}
    for label in PROGRAM_LABELS:
        path = getattr(args, label)
        if path:
            path = os.path.abspath(path)
            if not os.access(path, os.X_OK):
                parser.error("--%s: %s is not an executable file" % (label, path))
            programs[label] = path
    if not programs:
        parser.error(
            "give at least one of --tool, --baseline, --floor, --explain, --explain-before, "
            "--normalize"
        )
    args.workdir = os.path.abspath(args.workdir)

    failures = []
    rows = []
    for family, size in requested:
        for variant in variants:
            unpreserved = variant == "unpreserved"
            problem = problem_path(args.workdir, family, size, args.seed, unpreserved)
            file_size = os.path.getsize(problem)
            log("%s S=%g %s (%s)" % (family, size, variant, format_bytes(file_size)))
            measurements = measure_problem(problem, programs, args, failures)
            rows.append((family, size, unpreserved, file_size, measurements))

    table = render(rows, args, programs)
    if failures:
        table += "\nFailures:\n\n" + "".join("- %s\n" % f.split("\n")[0] for f in failures)
    print(table)
    if args.output:
        with open(args.output, "w") as out:
            out.write(table)
    if failures:
        log("FAILED:")
        for failure in failures:
            log("  " + failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
