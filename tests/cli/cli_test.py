#!/usr/bin/env python3
"""Whole-binary tests of fdpreserve: exit statuses, messages and result files, byte for byte.

Usage: cli_test.py PATH-TO-FDPRESERVE

CI runs as root, for whom permission bits stop no read or write, so each failure to open, read
or write is shown with a case that fails for root too: a directory, a missing folder, /dev/full.
The permission-bit cases run only for other users.

Every run is bounded in time: a run that hangs (waiting on a FIFO, reading its own output back)
is killed with everything it started and fails its test instead of stalling CI.
"""
import fcntl
import os
import pty
import re
import select
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # keep the source folder clean of __pycache__
import address_space  # noqa: E402  (after the line above on purpose)

BINARY = None
USUAL_PROBLEM = b"A,B\nB,C\n\nA->B\nB->C\n"
USUAL_RESULT = b"A,B\nB,C\n\nA->B\nB->C\n\n\nfuggosegorzo"
UNREAD_RESULT = b"\n\n\nfuggosegorzo"  # what a problem file that cannot be read gives
MESSAGE = re.compile(r"^fdpreserve: [^\n]+: [^\n]+\n$")
TIMEOUT = 30  # seconds


def run_bounded(args, input=None, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                stderr=subprocess.PIPE, **options):
    """Runs `args` in a process group of its own and returns the CompletedProcess. A run that is
    still going after TIMEOUT is killed with its whole group, and the test fails."""
    if input is not None:
        stdin = subprocess.PIPE
    with subprocess.Popen(args, stdin=stdin, stdout=stdout, stderr=stderr,
                          start_new_session=True, **options) as process:
        try:
            out, err = process.communicate(input, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.communicate()
            raise AssertionError("%r hung: still running after %d s" % (args, TIMEOUT))
    return subprocess.CompletedProcess(args, process.returncode, out, err)


class CliTestCase(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory()
        self.dir = self._dir.name

    def tearDown(self):
        for root, dirs, _ in os.walk(self.dir):
            for name in dirs:
                os.chmod(os.path.join(root, name), 0o755)
        self._dir.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def read(self, path):
        with open(path, "rb") as f:
            return f.read()

    def run_tool(self, *args, **options):
        return run_bounded([BINARY, *args], cwd=self.dir, **options)

    def run_shell(self, script, *args, **options):
        """Runs the sh `script` with $0 the binary and $1... `args`, in the test's folder."""
        return run_bounded(["/bin/sh", "-c", script, BINARY, *args], cwd=self.dir, **options)

    def wait_for(self, condition, what):
        deadline = time.monotonic() + TIMEOUT
        while not condition():
            if time.monotonic() > deadline:
                self.fail("waited %d s for %s" % (TIMEOUT, what))
            time.sleep(0.01)

    def assert_failure(self, run, status, *message_parts):
        self.assertEqual(run.returncode, status, run.stderr)
        self.assertEqual(run.stdout, b"")
        stderr = run.stderr.decode("utf-8", "replace")
        self.assertRegex(stderr, MESSAGE)
        for part in message_parts:
            self.assertIn(part, stderr)


class SuccessfulRuns(CliTestCase):
    def test_both_verdicts_exit_zero_and_print_nothing(self):
        cases = [
            ("preserved", USUAL_PROBLEM, USUAL_RESULT),
            ("not preserved", b"A,C\nB,C\n\nA->B\nB->C\n",
             b"A,C\nB,C\n\nA->B\nB->C\n\n\nnem fugosegorzo"),
            ("empty problem file", b"", UNREAD_RESULT),
            ("CR LF problem file", USUAL_PROBLEM.replace(b"\n", b"\r\n"), USUAL_RESULT),
            # Lines that end in a lone line feed are echoed straight from the bytes read, the
            # others through the buffer; the two must interleave in file order.
            ("line ends mixed, a CR inside a name, no last line end",
             b"A,B\r\nB,C\nX\r,Y\n\nA->B\r\nB->C",
             b"A,B\nB,C\nX\r,Y\n\nA->B\nB->C\nC\n\nfuggosegorzo"),
        ]
        for label, problem, result in cases:
            with self.subTest(label):
                run = self.run_tool(self.write("problem.txt", problem), "result.txt")
                self.assertEqual((run.returncode, run.stdout, run.stderr), (0, b"", b""))
                self.assertEqual(self.read(self.path("result.txt")), result)

    def test_old_longer_content_is_replaced_whole(self):
        self.write("result.txt", b"x" * 10000)
        run = self.run_tool(self.write("problem.txt", USUAL_PROBLEM), "result.txt")
        self.assertEqual(run.returncode, 0)
        self.assertEqual(self.read(self.path("result.txt")), USUAL_RESULT)

    def test_further_arguments_are_ignored(self):
        problem = self.write("problem.txt", USUAL_PROBLEM)
        run = self.run_tool(problem, "result.txt", "extra", "--help", "-h")
        self.assertEqual((run.returncode, run.stderr), (0, b""))
        self.assertEqual(self.read(self.path("result.txt")), USUAL_RESULT)
        self.assertFalse(os.path.exists(self.path("extra")))

    def test_two_arguments_are_paths_even_when_they_look_like_options(self):
        self.write("--help", USUAL_PROBLEM)
        run = self.run_tool("--help", "--version")
        self.assertEqual((run.returncode, run.stdout, run.stderr), (0, b"", b""))
        self.assertEqual(self.read(self.path("--version")), USUAL_RESULT)

    def test_a_dangling_symbolic_link_as_result_creates_its_target(self):
        # Looked at before opening, the link reaches nothing; it must still be written through.
        os.symlink("target.txt", self.path("link.txt"))
        run = self.run_tool(self.write("problem.txt", USUAL_PROBLEM), "link.txt")
        self.assertEqual((run.returncode, run.stderr), (0, b""))
        self.assertTrue(os.path.islink(self.path("link.txt")))
        self.assertEqual(self.read(self.path("target.txt")), USUAL_RESULT)

    def test_special_files_stand_for_standard_input_and_output(self):
        run = self.run_tool("/dev/stdin", "/dev/stdout", input=USUAL_PROBLEM)
        self.assertEqual((run.returncode, run.stdout, run.stderr), (0, USUAL_RESULT, b""))


class StandardStreams(CliTestCase):
    """/dev/stdin, /dev/stdout, /dev/stderr and /dev/fd/0, 1, 2 are the streams as they stand."""

    def test_result_is_written_where_the_stream_stands(self):
        # The shell writes before and after the run through the same open file. A result path
        # opened anew and emptied wiped the old lines and wrote over "before" from offset 0.
        problem = self.write("problem.txt", USUAL_PROBLEM)
        cases = [  # label, result path, its descriptor, the shell's redirection
            ("/dev/stdout, appending", "/dev/stdout", 1, ">>"),
            ("/dev/fd/1, appending", "/dev/fd/1", 1, ">>"),
            ("/dev/stderr, appending", "/dev/stderr", 2, ">>"),
            ("/dev/fd/2, appending", "/dev/fd/2", 2, ">>"),
            ("/dev/stdout, at the shell's offset", "/dev/stdout", 1, ">"),
            ("/dev/fd/2, at the shell's offset", "/dev/fd/2", 2, ">"),
        ]
        for label, spelling, fd, redirection in cases:
            with self.subTest(label):
                log = self.write("log.txt", b"old\n")
                script = '{ echo before >&%d; "$0" "$1" "$2"; echo after >&%d; } %d%s "$3"' % (
                    fd, fd, fd, redirection)
                run = self.run_shell(script, problem, spelling, log)
                self.assertEqual(run.returncode, 0, run.stderr)
                kept = b"old\n" if redirection == ">>" else b""
                self.assertEqual(self.read(log), kept + b"before\n" + USUAL_RESULT + b"after\n")

    def test_problem_is_read_from_where_standard_input_stands(self):
        # Reopened, standard input started again at the first byte of the file.
        skipped = b"a line the caller has already read\n"
        problem = self.write("problem.txt", skipped + USUAL_PROBLEM)
        for spelling in ("/dev/stdin", "/dev/fd/0"):
            with self.subTest(spelling):
                fd = os.open(problem, os.O_RDONLY)
                try:
                    os.lseek(fd, len(skipped), os.SEEK_SET)
                    run = self.run_tool(spelling, "result.txt", stdin=fd)
                finally:
                    os.close(fd)
                self.assertEqual((run.returncode, run.stderr), (0, b""))
                self.assertEqual(self.read(self.path("result.txt")), USUAL_RESULT)

    def test_closed_standard_stream_fails_to_open(self):
        problem = self.write("problem.txt", USUAL_PROBLEM)
        cases = [  # label, shell command, message, result file afterwards (None: not made)
            ("closed standard output", '"$0" problem.txt /dev/stdout >&-',
             "cannot open result file '/dev/stdout': Bad file descriptor", None),
            ("closed /dev/fd/1", '"$0" problem.txt /dev/fd/1 >&-',
             "cannot open result file '/dev/fd/1': Bad file descriptor", None),
            ("closed standard input", '"$0" /dev/stdin result.txt <&-',
             "cannot open problem file '/dev/stdin': Bad file descriptor", UNREAD_RESULT),
        ]
        for label, script, message, result in cases:
            with self.subTest(label):
                if os.path.exists(self.path("result.txt")):
                    os.remove(self.path("result.txt"))
                run = self.run_shell(script)
                self.assert_failure(run, 1, message)
                self.assertEqual(self.read(problem), USUAL_PROBLEM)
                if result is None:
                    self.assertFalse(os.path.exists(self.path("result.txt")))
                else:
                    self.assertEqual(self.read(self.path("result.txt")), result)

    def test_failed_write_to_standard_output_is_reported(self):
        self.write("problem.txt", USUAL_PROBLEM)
        run = self.run_shell('"$0" problem.txt /dev/stdout >/dev/full')
        self.assert_failure(run, 1, "cannot write result file '/dev/stdout': No space left")


class Usage(CliTestCase):
    def test_too_few_arguments(self):
        for args in [(), ("problem.txt",)]:
            with self.subTest(args=args):
                self.write("problem.txt", USUAL_PROBLEM)
                run = self.run_tool(*args)
                self.assertEqual(run.returncode, 2)
                self.assertEqual(run.stdout, b"")
                self.assertIn(b"Usage: fdpreserve PROBLEM-FILE RESULT-FILE", run.stderr)
                self.assertIn(b"Exit status", run.stderr)
                self.assertEqual(os.listdir(self.dir), ["problem.txt"])

    def test_help_and_version(self):
        for option, expected in [("--help", b"Usage: fdpreserve"), ("-h", b"Usage: fdpreserve"),
                                 ("--version", b"fdpreserve ")]:
            with self.subTest(option):
                run = self.run_tool(option)
                self.assertEqual((run.returncode, run.stderr), (0, b""))
                self.assertTrue(run.stdout.startswith(expected), run.stdout)
                self.assertEqual(os.listdir(self.dir), [])

    def test_help_that_cannot_be_written_is_a_failure(self):
        with open("/dev/full", "wb") as full:
            run = subprocess.run([BINARY, "--help"], stdout=full, stderr=subprocess.PIPE,
                                 timeout=60)
        self.assertEqual(run.returncode, 1)


class ProblemFileFailures(CliTestCase):
    def test_missing_problem_file_reads_as_empty_and_is_reported(self):
        run = self.run_tool("missing.txt", "result.txt")
        self.assert_failure(run, 1, "cannot open problem file 'missing.txt'")
        self.assertEqual(self.read(self.path("result.txt")), UNREAD_RESULT)

    def test_directory_as_problem_file_reads_as_empty_and_is_reported(self):
        os.mkdir(self.path("folder"))
        run = self.run_tool("folder", "result.txt")
        self.assert_failure(run, 1, "problem file 'folder'")
        self.assertEqual(self.read(self.path("result.txt")), UNREAD_RESULT)

    @unittest.skipIf(os.geteuid() == 0, "permission bits do not stop root")
    def test_unreadable_problem_file(self):
        os.chmod(self.write("problem.txt", USUAL_PROBLEM), 0)
        run = self.run_tool("problem.txt", "result.txt")
        self.assert_failure(run, 1, "cannot open problem file 'problem.txt'")
        self.assertEqual(self.read(self.path("result.txt")), UNREAD_RESULT)


class ResultFileFailures(CliTestCase):
    def test_result_file_that_cannot_be_opened(self):
        os.mkdir(self.path("folder"))
        cases = [
            ("its folder is missing", "no-such-folder/result.txt"),
            ("it is a directory", "folder"),
        ]
        for label, result in cases:
            with self.subTest(label):
                run = self.run_tool(self.write("problem.txt", USUAL_PROBLEM), result)
                self.assert_failure(run, 1, "cannot open result file '%s'" % result)
                self.assertFalse(os.path.exists(self.path("no-such-folder")))

    def test_both_files_failing_reports_both(self):
        run = self.run_tool("missing.txt", "no-such-folder/result.txt")
        self.assertEqual(run.returncode, 1)
        lines = run.stderr.decode().splitlines()
        self.assertEqual(len(lines), 2, run.stderr)
        self.assertIn("problem file 'missing.txt'", lines[0])
        self.assertIn("result file 'no-such-folder/result.txt'", lines[1])

    def test_a_full_disk_is_reported(self):
        for label, problem in [("short result", USUAL_PROBLEM),
                               ("long line", b"A" * 300000 + b"\n\n")]:
            with self.subTest(label):
                run = self.run_tool(self.write("problem.txt", problem), "/dev/full")
                self.assert_failure(run, 1, "cannot write result file '/dev/full'")

    @unittest.skipIf(os.geteuid() == 0, "permission bits do not stop root")
    def test_result_file_without_write_permission(self):
        os.chmod(self.write("result.txt", b"old"), 0o444)
        run = self.run_tool(self.write("problem.txt", USUAL_PROBLEM), "result.txt")
        self.assert_failure(run, 1, "cannot open result file 'result.txt'")
        self.assertEqual(self.read(self.path("result.txt")), b"old")

    def test_control_bytes_in_a_path_keep_the_message_on_one_line(self):
        run = self.run_tool("missing\nfile", "no-such-folder/result.txt")
        self.assertEqual(run.returncode, 1)
        self.assertIn(b"missing\\x0afile", run.stderr)
        self.assertEqual(len(run.stderr.splitlines()), 2)


class SameFile(CliTestCase):
    def test_the_problem_file_is_never_emptied(self):
        os.mkdir(self.path("sub"))
        problem = self.write("problem.txt", USUAL_PROBLEM)
        os.symlink("problem.txt", self.path("symlink.txt"))
        os.link(problem, self.path("hardlink.txt"))
        cases = [
            ("the same path", "problem.txt"),
            ("a symbolic link", "symlink.txt"),
            ("a hard link", "hardlink.txt"),
            ("a path through ..", "sub/../problem.txt"),
            ("an absolute path", problem),
        ]
        for label, result in cases:
            with self.subTest(label):
                run = self.run_tool("problem.txt", result)
                self.assert_failure(run, 1, "it is the problem file")
                self.assertEqual(self.read(problem), USUAL_PROBLEM)

    def test_one_pipe_is_refused_before_anything_is_read_or_written(self):
        # Named as both files, a pipe was read back with the transcript written into it: for
        # ever, or to a verdict on the run's own output.
        cases = [
            ("/dev/stdin twice", "/dev/stdin", "/dev/stdin"),
            ("/dev/stdin and /proc/self/fd/0", "/dev/stdin", "/proc/self/fd/0"),
            ("/proc/self/fd/0 and /dev/stdin", "/proc/self/fd/0", "/dev/stdin"),
            ("/dev/fd/0 and /proc/self/fd/0", "/dev/fd/0", "/proc/self/fd/0"),
            ("/proc/self/fd/0 twice", "/proc/self/fd/0", "/proc/self/fd/0"),
        ]
        for label, problem, result in cases:
            with self.subTest(label):
                read_end, write_end = os.pipe()
                os.write(write_end, USUAL_PROBLEM)
                os.close(write_end)
                try:
                    run = self.run_tool(problem, result, stdin=read_end)
                    left_in_pipe = os.read(read_end, 65536)
                finally:
                    os.close(read_end)
                self.assert_failure(run, 1, "cannot write result file '%s': it is the problem "
                                    "file '%s', which is left as it was" % (result, problem))
                self.assertEqual(left_in_pipe, USUAL_PROBLEM)

    def test_one_fifo_is_refused_without_opening_it(self):
        # open(2) of a FIFO waits for its other end; named as both files, the run waited for ever.
        os.mkfifo(self.path("fifo"))
        os.symlink("fifo", self.path("link-to-fifo"))
        for label, result in [("the same path", "fifo"), ("a symbolic link", "link-to-fifo")]:
            with self.subTest(label):
                run = self.run_tool("fifo", result)
                self.assert_failure(run, 1, "cannot write result file '%s': it is the problem "
                                    "file 'fifo'" % result)

    def test_a_device_named_twice_is_used(self):
        # What is written to /dev/null or a terminal never comes back as input: not one file.
        cases = [("/dev/null twice", ("/dev/null", "/dev/null")),
                 ("standard streams that are both /dev/null", ("/dev/stdin", "/dev/stdout"))]
        for label, args in cases:
            with self.subTest(label):
                run = self.run_tool(*args, stdout=subprocess.DEVNULL)
                self.assertEqual((run.returncode, run.stderr), (0, b""))

    def test_one_terminal_as_both_files_is_used(self):
        try:
            controller, terminal = pty.openpty()
        except OSError as error:
            self.skipTest("no pseudo-terminal here: %s" % error)
        try:
            # The problem typed at the terminal, ended by ^D at the start of a line.
            os.write(controller, USUAL_PROBLEM + b"\x04")
            run = self.run_tool("/dev/stdin", "/dev/stdout", stdin=terminal, stdout=terminal)
            shown = b""
            while select.select([controller], [], [], 0)[0]:
                shown += os.read(controller, 65536)
        finally:
            os.close(terminal)
            os.close(controller)
        self.assertEqual((run.returncode, run.stderr), (0, b""))
        # The terminal shows the typed lines, then the transcript and the verdict (with CR LF).
        self.assertTrue(shown.endswith(USUAL_RESULT.replace(b"\n", b"\r\n")), shown)


class OneResultFileForTwoRuns(CliTestCase):
    """A result file is locked before it is emptied; a second run that names it meanwhile stops."""

    def test_a_result_file_locked_by_another_writer_is_left_as_it_is(self):
        result = self.write("result.txt", b"another run's transcript so far\n")
        with open(result, "ab") as holder:
            fcntl.flock(holder, fcntl.LOCK_EX | fcntl.LOCK_NB)
            run = self.run_tool(self.write("problem.txt", USUAL_PROBLEM), "result.txt")
        self.assert_failure(run, 1, "cannot write result file 'result.txt': another run is "
                            "writing it")
        self.assertEqual(self.read(result), b"another run's transcript so far\n")

    def test_a_second_run_is_refused_while_the_first_writes(self):
        # Both used to go on: the file ended with one run's result, NUL bytes and the other's tail.
        os.mkfifo(self.path("slow-problem"))
        result = self.path("result.txt")
        first = subprocess.Popen([BINARY, "slow-problem", "result.txt"], cwd=self.dir,
                                 stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, start_new_session=True)
        try:
            feed = self.open_fifo_for_writing(self.path("slow-problem"))
            with os.fdopen(feed, "wb", buffering=0) as problem:
                problem.write(b"A,B\n")
                # Once the first line is echoed, the first run holds the result file.
                self.wait_for(lambda: os.path.exists(result) and self.read(result) == b"A,B\n",
                              "the first run to echo its first line")
                second = self.run_tool(self.write("other.txt", b"X,Y\n\nX->Y\n"), "result.txt")
                self.assert_failure(second, 1, "another run is writing it")
                self.assertEqual(self.read(result), b"A,B\n")
                problem.write(USUAL_PROBLEM[len(b"A,B\n"):])
            out, err = first.communicate(timeout=TIMEOUT)
        finally:
            if first.poll() is None:
                os.killpg(first.pid, signal.SIGKILL)
            first.communicate()
        self.assertEqual((first.returncode, out, err), (0, b"", b""))
        self.assertEqual(self.read(result), USUAL_RESULT)

    def open_fifo_for_writing(self, path):
        """Opens the FIFO once the run has opened it for reading, without waiting for ever."""
        descriptor = None

        def opened():
            nonlocal descriptor
            try:
                descriptor = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
            except OSError:  # ENXIO: nobody reads it yet
                return False
            return True

        self.wait_for(opened, "the run to open its problem file")
        os.set_blocking(descriptor, True)
        return descriptor


class OutOfMemory(CliTestCase):
    """Running out of memory: one line saying what the run was doing, then the abort (SIGABRT)."""

    LIMITS = address_space.LIMITS
    READING = b"fdpreserve: out of memory while reading the problem file\n"
    DECIDING = b"fdpreserve: out of memory while deciding\n"

    @classmethod
    def setUpClass(cls):
        cls.start_limit = address_space.smallest_start_limit(cls.run_limited)

    def setUp(self):
        super().setUp()
        if self.start_limit is None:
            self.skipTest("this build does not start under a limit of its address space")

    @staticmethod
    def run_limited(limit, *args, **options):
        return run_bounded([BINARY, *args], preexec_fn=address_space.limited(limit), **options)

    def test_out_of_memory_while_reading(self):
        # Then a line of NUL bytes without end (a hole in a sparse file, which costs no disk): the
        # reader's buffer grows until memory runs out.
        echoed = b"A,B\nB,C\n\n"
        problem = self.write("problem.txt", echoed)
        os.truncate(problem, 1 << 30)
        run = self.run_limited(self.start_limit + (32 << 20), problem, "result.txt", cwd=self.dir)
        self.assertEqual((run.returncode, run.stdout, run.stderr),
                         (-signal.SIGABRT, b"", self.READING))
        self.assertEqual(self.read(self.path("result.txt")), echoed)

    def test_out_of_memory_while_deciding(self):
        # 256 names need the widest small sets: laid out for the walk, each dependency takes four
        # times the memory it takes as read, so some limit lets the reading through and stops the
        # verdict. The first dependency is lost, so a run with memory enough ends at once.
        schemes = ",".join("A%d" % i for i in range(255)).encode()
        problem_text = schemes + b"\n\nA0->A255\n" + b"A0->A0\n" * 300000
        problem = self.write("problem.txt", problem_text)
        for limit in self.LIMITS:
            if limit < self.start_limit:
                continue
            run = self.run_limited(limit, problem, "result.txt", cwd=self.dir)
            self.assertIn(run.returncode, (-signal.SIGABRT, 0), run.stderr)
            if run.returncode == 0:
                self.fail("no limit stopped the run while deciding; this problem no longer "
                          "needs more memory to decide than to read")
            self.assertIn(run.stderr, (self.READING, self.DECIDING))
            if run.stderr == self.DECIDING:
                # Every line read, and the read past the end, is in the transcript; no verdict.
                self.assertEqual(self.read(self.path("result.txt")), problem_text + b"\n")
                return


def main():
    global BINARY
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
