#!/usr/bin/env python3
"""The page in headless Chromium, served from 127.0.0.1 and opened from a file:// URL.

    page_test.py SITE_DIR MODULE EXAMPLES_DIR NODE GENERATOR AXE

Every bundled example, put in the editor, must give the verdict, the lost dependencies and the
result file of the command-line tool (the expected files, and the module's JSON report under
NODE); the editor, the explanation, the picture, the lossless join, each scheme, opening a file,
stopping a long check, a large problem, the keyboard, a phone-sized window, dark mode and an
accessibility audit with AXE (axe-core's axe.min.js) are checked as a user meets them. GENERATOR
is bench/generate_problem.py, for the long checks.

The views of what a report may hold beyond the module's own (diagnostics, the lossless join, each
scheme's account, the textbook's passes) are checked on the reports in reports/: each a problem
and a JSON report of it, which a test puts in place of the module's answer.

Needs Debian's chromium, chromium-driver and python3-selenium. Without them the test is skipped
(exit status 77), except under CI, where that is a failure.
"""

import functools
import gzip
import http.server
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
SKIP = 77

try:
    from selenium import webdriver
    from selenium.common.exceptions import StaleElementReferenceException, TimeoutException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import Select, WebDriverWait
except ImportError:
    webdriver = None

SITE, MODULE, EXAMPLES, NODE, GENERATOR, AXE = (pathlib.Path(arg).resolve() for arg in sys.argv[1:7])
REPORTS = pathlib.Path(__file__).with_name("reports")
# What the command-line tools write for the examples and a few generated problems (tool_outputs.py,
# which the tools' own tests run to keep them true).
TOOL_OUTPUTS = pathlib.Path(__file__).with_name("tool_outputs")
VERDICT_OF_WORD = {"fuggosegorzo": "preserved", "nem fugosegorzo": "not preserved"}
# How long a check of a small problem may take before the test calls it hung: far beyond any
# real run, so that only a page that never answers fails on it.
HANG_SECONDS = 60

# Run in every page before its own scripts. The workers' answers pass through
# window.fdpreserveReportTransform when a test sets it, so that a test can put a report of its own
# in place of the module's. Every long task of the main thread is kept in window.fdpreserveLongTasks.
# While window.fdpreserveHeldJobs is an array, the checks given to the workers wait in it instead, as
# a check that takes long would (only those of window.fdpreserveHeldKind when it is set), until
# window.fdpreserveReleaseJobs() gives them to their workers; window.fdpreserveQuestions counts the
# questions that the page asks the workers about a report, and window.fdpreserveAsked keeps them.
BEFORE_PAGE = """
(() => {
  const RealWorker = window.Worker;
  window.fdpreserveHeldJobs = null;
  window.fdpreserveHeldKind = null;
  window.fdpreserveQuestions = 0;
  window.fdpreserveAsked = [];
  window.fdpreserveReleaseJobs = () => {
    const held = window.fdpreserveHeldJobs || [];
    window.fdpreserveHeldJobs = null;
    held.forEach(({worker, message}) => RealWorker.prototype.postMessage.call(worker, message));
  };
  window.Worker = class extends RealWorker {
    postMessage(message, ...rest) {
      if (message && message.ask !== undefined) {
        window.fdpreserveQuestions += 1;
        window.fdpreserveAsked.push(message);
      } else if (Array.isArray(window.fdpreserveHeldJobs)
                 && [null, message.kind].includes(window.fdpreserveHeldKind)) {
        window.fdpreserveHeldJobs.push({worker: this, message});
        return;
      }
      super.postMessage(message, ...rest);
    }
    set onmessage(handler) {
      super.onmessage = (event) => {
        const transform = window.fdpreserveReportTransform;
        if (transform && event.data.kind === 'explanation' && event.data.report) {
          const report = transform(event.data.report);
          handler({data: {...event.data, report, json: JSON.stringify(report)}});
        } else {
          handler(event);
        }
      };
    }
  };
  window.fdpreserveLongTasks = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      window.fdpreserveLongTasks.push(entry.duration);
    }
  }).observe({type: 'longtask', buffered: true});
})();
"""


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the site and remembers every path asked for."""
    requested = []

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        QuietHandler.requested.append(self.path)
        super().do_GET()


def start_server():
    handler = functools.partial(QuietHandler, directory=str(SITE))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser(profile, downloads):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-dev-shm-usage", "--window-size=1280,1000", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    # The browser's console, for the messages of its content security policy.
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(downloads)})
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": BEFORE_PAGE})
    return driver


# What the page shows escaped, as the command line's printable does (the same table as the page's
# names.js): C0 and C1 controls, DEL, and the invisible and direction-changing characters.
ESCAPED_CODES = [(0x00, 0x1f), (0x7f, 0x9f), (0xad, 0xad), (0x61c, 0x61c), (0x180e, 0x180e), (0x200b, 0x200f),
                 (0x2028, 0x202e), (0x2060, 0x2064), (0x2066, 0x206f), (0xfeff, 0xfeff), (0xfff9, 0xfffb),
                 (0xe0001, 0xe0001), (0xe0020, 0xe007f)]


def shown(text, keep_line_feeds=False):
    """`text` as the page shows it."""
    def escape(character):
        code = ord(character)
        if (keep_line_feeds and character == "\n") or not any(low <= code <= high for low, high in ESCAPED_CODES):
            return character
        return "".join(f"\\x{byte:02x}" for byte in character.encode())
    return "".join(escape(character) for character in text)


def module_answer(problem_bytes, *options):
    """The module's answer under node: the JSON report's bytes, or with --result-file the result file."""
    with tempfile.NamedTemporaryFile() as problem:
        problem.write(problem_bytes)
        problem.flush()
        run = subprocess.run([str(NODE), str(pathlib.Path(__file__).with_name("explain_problem.js")),
                              str(MODULE), problem.name, *options], capture_output=True, check=True)
    return run.stdout


def module_report(problem_bytes):
    """The module's JSON report, under node."""
    return json.loads(module_answer(problem_bytes))


def examples():
    return sorted(EXAMPLES.glob("*.txt"))


class PageTest(unittest.TestCase):
    """One browser for every test; each test opens the page afresh."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = pathlib.Path(tempfile.mkdtemp())
        cls.downloads = cls.scratch / "downloads"
        cls.downloads.mkdir()
        cls.server = start_server()
        cls.url = f"http://127.0.0.1:{cls.server.server_address[1]}/index.html"
        cls.driver = start_browser(cls.scratch / "profile", cls.downloads)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    # ---- helpers

    def open_page(self, url=None):
        self.driver.get(url or self.url)
        self.wait_until_checked()

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def state(self, element_id):
        return self.js("return document.getElementById(arguments[0]).dataset.state", element_id)

    def checks_started(self):
        return int(self.js("return document.body.dataset.checks || '0'"))

    def wait_until_checked(self):
        """Waits until both the verdict and the result file belong to the current problem."""
        WebDriverWait(self.driver, HANG_SECONDS).until(
            lambda _: self.state("verdict") == "done" and self.state("result-file") == "done")

    def paste(self, text):
        """Selects all of the editor's text and pastes `text` over it, as a user would."""
        editor = self.driver.find_element(By.ID, "problem")
        editor.click()
        editor.send_keys(Keys.CONTROL, "a")
        self.js("const data = new DataTransfer();"
                "data.setData('text/plain', arguments[0]);"
                "document.getElementById('problem').dispatchEvent("
                "  new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));", text)

    def set_problem(self, text):
        """Pastes `text` over the editor's text, and waits for its check."""
        checks = self.checks_started()
        self.paste(text)
        WebDriverWait(self.driver, HANG_SECONDS).until(lambda _: self.checks_started() > checks)
        self.wait_until_checked()

    def editor_text(self):
        """The editor's whole text (CodeMirror draws only the lines in view)."""
        return self.js("return document.getElementById('problem').cmTile.root.view.state.doc.toString()")

    def cursor_line(self):
        return self.js("const state = document.getElementById('problem').cmTile.root.view.state;"
                       "return state.doc.lineAt(state.selection.main.head).number")

    def use_report(self, name):
        """Makes the next answers carry reports/NAME.json, and puts reports/NAME.txt in the editor."""
        report = json.loads((REPORTS / (name + ".json")).read_text(encoding="utf-8"))
        self.js("const report = arguments[0]; window.fdpreserveReportTransform = () => report;", report)
        self.set_problem((REPORTS / (name + ".txt")).read_text(encoding="utf-8"))
        return report

    def focus_note(self):
        return self.driver.find_element(By.ID, "picture-focus").text

    def verdict_text(self):
        return self.driver.find_element(By.ID, "verdict").text

    def result_text(self):
        """The result file as shown, every slice of it asked for."""
        more = self.driver.find_element(By.ID, "result-more")
        while more.is_displayed():
            more.click()
        return self.js("return document.getElementById('result-file').textContent")

    def lost_lines_on_page(self):
        """The lines of the lost dependencies, through the lost-only filter, over every page."""
        checkbox = self.driver.find_element(By.ID, "lost-only")
        if not checkbox.is_selected():
            checkbox.click()
        lines = []
        while True:
            lines += self.js("return [...document.querySelectorAll('#dependencies .dependency')]"
                             ".map((item) => Number(item.dataset.line))")
            following = self.driver.find_element(By.ID, "next-page")
            if not following.is_displayed() or not following.is_enabled():
                break
            following.click()
        checkbox.click()
        return lines

    def assert_agrees_with_tool(self, label, problem_bytes, expected_result):
        """The page shows the tool's verdict, the module's lost dependencies and the result file."""
        word = next(word for word in VERDICT_OF_WORD if expected_result.endswith(("\n" + word).encode()))
        verdict = self.verdict_text()
        if VERDICT_OF_WORD[word] == "preserved":
            self.assertIn("preserved", verdict, label)
            self.assertNotIn("not preserved", verdict, label)
        else:
            self.assertIn("not preserved", verdict, label)
        self.assertEqual(self.result_text(), shown(expected_result.decode("utf-8", "replace"), True), label)
        report = module_report(problem_bytes)
        self.assertEqual(report["verdict"], VERDICT_OF_WORD[word], label)
        self.assertEqual(self.lost_lines_on_page(),
                         [d["line"] for d in report["dependencies"] if not d["preserved"]], label)
        # The diagnostics, where the report has them, are the module's.
        self.assertEqual(self.js("return [...document.querySelectorAll('#diagnostics li')]"
                                 ".map((item) => [Number(item.dataset.line), item.dataset.kind])"),
                         [[d["line"], d["kind"]] for d in report.get("diagnostics", [])], label)

    # ---- the examples

    def test_every_example_gives_the_tools_verdict_lost_dependencies_and_result_file(self):
        self.open_page()
        for problem in examples():
            with self.subTest(problem.stem):
                self.set_problem(problem.read_text(encoding="utf-8"))
                self.assert_agrees_with_tool(problem.stem, problem.read_bytes(),
                                             problem.with_suffix(".expected").read_bytes())

    def test_generated_problems_give_the_modules_result_file_report_and_diagnostics(self):
        """Problems of every benchmark family at small sizes, both verdicts and other seeds: the
        result file as shown, the JSON report as downloaded and the diagnostics are the module's
        under node, byte for byte."""
        self.open_page()
        cases = [("dense", "0.1", []), ("chain", "0.2", ["--unpreserved"]), ("sparse", "0.02", ["--seed", "7"]),
                 ("lines", "0.0004", ["--unpreserved"]), ("distinct", "0.0004", []),
                 ("shared-lhs", "0.05", ["--unpreserved"]), ("star", "0.02", ["--seed", "3", "--unpreserved"]),
                 ("wide", "0.1", ["--seed", "11"])]
        for family, size, options in cases:
            label = f"{family} {size} {' '.join(options)}"
            with self.subTest(label):
                problem = subprocess.run([sys.executable, str(GENERATOR), family, size, *options],
                                         capture_output=True, check=True).stdout
                self.set_problem(problem.decode("utf-8"))
                expected_result = module_answer(problem, "--result-file")
                self.assert_agrees_with_tool(label, problem, expected_result)
                for old in self.downloads.glob("*.report.json"):
                    old.unlink()
                self.driver.find_element(By.ID, "download-json").click()
                # Named after problem.txt, as a text of the user's own; Chromium makes the file
                # empty first and writes it through a .crdownload file.
                WebDriverWait(self.driver, HANG_SECONDS).until(
                    lambda _: [path.stat().st_size > 0 for path in self.downloads.glob("*.report.json")] == [True]
                    and not list(self.downloads.glob("*.crdownload")))
                download = next(self.downloads.glob("*.report.json"))
                self.assertEqual(download.read_bytes(), module_answer(problem), label)

    def test_an_example_typed_key_by_key(self):
        self.open_page()
        problem = EXAMPLES / "city-street-zip.txt"
        editor = self.driver.find_element(By.ID, "problem")
        editor.click()
        editor.send_keys(Keys.CONTROL, "a")
        editor.send_keys(Keys.DELETE)
        editor.send_keys(problem.read_text(encoding="utf-8"))
        self.wait_until_checked()
        self.assertEqual(self.editor_text(), problem.read_text(encoding="utf-8"))
        self.assert_agrees_with_tool(problem.stem, problem.read_bytes(),
                                     problem.with_suffix(".expected").read_bytes())

    def test_the_menu_holds_every_example(self):
        self.open_page()
        menu = Select(self.driver.find_element(By.ID, "example"))
        offered = [option.get_attribute("value") for option in menu.options if option.get_attribute("value")]
        self.assertEqual(offered, [problem.stem for problem in examples()])
        for problem in examples():
            with self.subTest(problem.stem):
                menu.select_by_value(problem.stem)
                self.wait_until_checked()
                self.assertEqual(self.editor_text(), problem.read_text(encoding="utf-8"))
                self.assertEqual(self.result_text(),
                                 problem.with_suffix(".expected").read_text(encoding="utf-8"))

    # ---- the explanation and the picture

    def dependency_item(self, line):
        return self.driver.find_element(By.CSS_SELECTOR, f"#dependencies .dependency[data-line='{line}']")

    def open_dependency(self, line):
        """Opens the explanation of the dependency of `line`, as a click on its summary does, and
        waits for it: a click that lands as the list is drawn again is made again."""
        def opened(_):
            details = self.dependency_item(line).find_element(By.TAG_NAME, "details")
            if details.get_attribute("open") is None:
                details.find_element(By.TAG_NAME, "summary").click()
                return False
            return self.js("return arguments[0].querySelector('.body').childElementCount > 0", details)
        WebDriverWait(self.driver, HANG_SECONDS, ignored_exceptions=[StaleElementReferenceException]).until(opened)

    def test_a_lost_dependency_shows_what_is_reached_missing_its_repair_and_counterexample(self):
        self.open_page()
        self.set_problem((EXAMPLES / "abc-split-on-a.txt").read_text(encoding="utf-8"))
        item = self.dependency_item(5)  # B->C
        self.assertIn("lost", item.get_attribute("class"))
        text = item.text
        for expected in ("the schemes reach {B}", "Missing: {C}", "Repair: adding the scheme {B, C}",
                         "Counterexample"):
            self.assertIn(expected, text)
        rows = item.find_elements(By.CSS_SELECTOR, ".counterexample tbody tr")
        self.assertEqual([row.text.split() for row in rows], [["t₁", "0", "0", "0"], ["t₂", "1", "0", "1"]])

    def test_a_preserved_dependency_shows_its_derivation_table(self):
        self.open_page()
        self.set_problem((EXAMPLES / "ring-of-four.txt").read_text(encoding="utf-8"))
        item = self.dependency_item(8)  # D->A, through all three schemes
        self.assertIn("preserved", item.get_attribute("class"))
        item.find_element(By.TAG_NAME, "summary").click()
        rows = [[cell.text for cell in row.find_elements(By.TAG_NAME, "td")]
                for row in item.find_elements(By.CSS_SELECTOR, ".derivation tbody tr")]
        self.assertEqual(rows, [["1", "line 3 {C, D}", "{D}", "{C}"],
                                ["2", "line 2 {B, C}", "{C}", "{B}"],
                                ["3", "line 1 {A, B}", "{B}", "{A}"]])

    def test_the_grid_marks_the_reached_and_missing_names_of_the_dependency_in_focus(self):
        self.open_page()
        self.set_problem((EXAMPLES / "abc-split-on-a.txt").read_text(encoding="utf-8"))
        # The first lost dependency is in focus at first: B->C reaches B and misses C.
        columns = self.js("return [...document.querySelectorAll('#picture .grid thead th')]"
                          ".map((cell) => [cell.textContent, cell.className])")
        self.assertEqual(columns, [["Scheme", ""], ["A", ""], ["✓ B", "reached"], ["✗ C", "missing"]])
        marks = self.js("return [...document.querySelectorAll('#picture .grid tbody tr')]"
                        ".map((row) => [...row.cells].slice(1).map((cell) => cell.textContent !== ''))")
        self.assertEqual(marks, [[True, True, False], [True, False, True]])
        # Choosing A->B puts it in focus: it reaches A and B and misses nothing.
        self.dependency_item(4).find_element(By.TAG_NAME, "summary").click()
        columns = self.js("return [...document.querySelectorAll('#picture .grid thead th')].map((cell) => cell.className)")
        self.assertEqual(columns, ["", "reached", "reached", ""])
        self.assertIn("line 4", self.driver.find_element(By.ID, "picture-focus").text)

    def test_beyond_a_few_dozen_names_the_picture_gives_lists(self):
        self.open_page()
        names = [f"N{i:02d}" for i in range(60)]
        self.set_problem(",".join(names[:30]) + "\n" + ",".join(names[30:]) + "\n\nN00->N59\n")
        picture = self.driver.find_element(By.ID, "picture").text
        self.assertIn("60 names", picture)
        self.assertIn("too many for a readable grid", picture)
        self.assertEqual(self.js("return document.querySelectorAll('#picture .grid').length"), 0)
        self.assertIn("Missing: {N59}", picture)
        # A scheme's line in the list takes the editor there.
        self.driver.find_element(By.CSS_SELECTOR, "#picture .scheme-list li:nth-child(2) .line-link").click()
        self.assertEqual(self.cursor_line(), 2)

    def test_thousands_of_dependencies_come_a_page_at_a_time_and_lost_ones_alone(self):
        self.open_page()
        count = 3000
        problem = "".join(f"A{i},B{i}\n" for i in range(count)) + "\n" + \
            "".join(f"A{i}->B{i}\n" if i % 1000 else f"A{i}->C{i}\n" for i in range(count))
        self.set_problem(problem)
        self.assertIn("Lost: 3 of 3000 dependencies", self.verdict_text())
        self.assertEqual(self.js("return document.querySelectorAll('#dependencies .dependency').length"), 50)
        self.assertEqual(self.driver.find_element(By.ID, "page-position").text, "1–50 of 3000")
        self.assertEqual(self.lost_lines_on_page(), [count + 2, count + 1002, count + 2002])

    def dependency_lines(self):
        return self.js("return [...document.querySelectorAll('#dependencies .dependency')].map((item) => Number(item.dataset.line))")

    def test_the_dependencies_of_a_large_problem_come_from_the_worker_a_page_at_a_time(self):
        """A report of thousands of dependencies sent whole held the page's thread for seconds. The
        worker sends their lines, which are lost and the first pages; the pages past them are asked
        for as they are shown, and the cursor on any dependency's line brings it into focus."""
        self.open_page()
        count = 4000
        # Dependency i is on line i + 4; those of i = 500, 1500, 2500 and 3500 are lost.
        self.set_problem("A,B\nC,D\n\n" + "".join("A->D\n" if i % 1000 == 500 else "A->B\n" for i in range(count)))
        self.assertIn(f"Lost: 4 of {count} dependencies", self.verdict_text())
        self.assertEqual(self.driver.find_element(By.ID, "page-position").text, f"501–550 of {count}")
        self.assertEqual(self.dependency_lines(), list(range(504, 554)))
        self.js("window.fdpreserveAsked.length = 0")
        following = self.driver.find_element(By.ID, "next-page")
        position = self.driver.find_element(By.ID, "page-position")
        # Page by page to the last, each page's lines the file's, every page past those sent asked
        # for once.
        for first in range(551, count + 1, 50):
            following.click()
            self.assertEqual(position.text, f"{first}–{first + 49} of {count}")
            WebDriverWait(self.driver, HANG_SECONDS).until(lambda _: self.dependency_lines()[:1] == [first + 3])
            self.assertEqual(self.dependency_lines(), list(range(first + 3, first + 53)))
        self.assertFalse(following.is_enabled())
        asked = self.js("return window.fdpreserveAsked.filter((question) => question.list === 'dependencies').length")
        self.assertEqual(asked, len(range(551, count + 1, 50)))
        self.assertEqual(self.lost_lines_on_page(), [504, 1504, 2504, 3504])
        # The cursor on the line of a dependency that came with no page: its page and its focus.
        self.js("const view = document.getElementById('problem').cmTile.root.view;"
                "view.dispatch({selection: {anchor: view.state.doc.line(2244).from}});")
        WebDriverWait(self.driver, HANG_SECONDS).until(lambda _: "In focus: line 2244" in self.focus_note())
        self.assertEqual(position.text, f"2201–2250 of {count}")
        self.assertIn("in-focus", self.dependency_item(2244).get_attribute("class"))

    def test_names_are_escaped_as_the_command_line_escapes_them(self):
        self.open_page()
        # A right-to-left override, a combining grapheme joiner, a Hangul filler, a backslash and
        # the name of two quotes beside the empty name.
        self.set_problem('a\u202eb,x\u034fy,\u3164,\\x41,"",\n\n"",\\x41->a\u202eb,x\u034fy,\u3164\n')
        self.open_dependency(3)
        shown = self.js("return [...document.querySelectorAll('#dependencies .name')]"
                        ".map((name) => name.textContent)")
        for expected in ('a\\xe2\\x80\\xaeb', 'x\\xcd\\x8fy', '\\xe3\\x85\\xa4', '\\x5cx41',
                         '\\x22\\x22', '""'):
            self.assertIn(expected, shown)
        text = self.js("return document.getElementById('dependencies').textContent")
        for hidden in ("\u202e", "\u034f", "\u3164"):
            self.assertNotIn(hidden, text)
        # The grid turns its headers by the width of the names as shown: a\xe2\x80\xaeb is
        # fourteen characters wide, though a\u202eb is three.
        self.set_problem("a\u202eb,c\n\na\u202eb->c\n")
        self.assertTrue(self.js("return document.querySelector('.grid .names-header') !== null"))

    # ---- the editor

    def test_the_report_moves_the_editor_and_the_editor_moves_the_focus(self):
        self.open_page()
        self.set_problem((EXAMPLES / "lots-bcnf.txt").read_text(encoding="utf-8"))
        # A dependency's line in the report: the cursor goes there and the line is marked.
        self.dependency_item(9).find_element(By.CSS_SELECTOR, ".line-link").click()
        self.assertEqual(self.cursor_line(), 9)
        self.assertEqual(self.js("return [...document.querySelectorAll('#problem .cm-marked-line')]"
                                 ".map((line) => line.textContent)"), ["Area->Price"])
        self.assertIn("In focus: line 9", self.focus_note())
        # A scheme's row in the grid.
        self.driver.find_element(By.CSS_SELECTOR, "#picture .grid tbody tr:nth-child(3) .line-link").click()
        self.assertEqual(self.cursor_line(), 3)
        self.assertEqual(self.js("return [...document.querySelectorAll('#problem .cm-marked-line')]"
                                 ".map((line) => line.textContent)"), ["Area,Price"])
        # The cursor moved onto a dependency's line in the editor puts that dependency in focus.
        editor = self.driver.find_element(By.ID, "problem")
        for _ in range(3):
            editor.send_keys(Keys.ARROW_DOWN)
        self.assertEqual(self.cursor_line(), 6)
        self.assertIn("In focus: line 6", self.focus_note())
        self.assertIn("in-focus", self.dependency_item(6).get_attribute("class"))
        # Only the user changes the text.
        self.assertEqual(self.editor_text(), (EXAMPLES / "lots-bcnf.txt").read_text(encoding="utf-8"))

    def test_each_new_problem_starts_on_its_first_lost_dependency(self):
        self.open_page()
        chain = "A,B\nB,C\nC,D\nD,E\n\n"
        self.set_problem(chain + "A->B\nB->C\nC->D\n")
        self.dependency_item(7).find_element(By.TAG_NAME, "summary").click()
        self.assertIn("In focus: line 7", self.focus_note())
        # Line 7 is still B->C in the next problem, but the new problem loses A,D->E on line 9.
        self.set_problem(chain + "A->B\nB->C\nC->D\nA,D->E\n")
        self.assertIn("In focus: line 9, A, D → E (lost)", self.focus_note())
        self.assertTrue(self.js("return document.querySelector(\"#dependencies [data-line='9'] details\").open"))
        # With nothing lost, the first dependency.
        self.set_problem(chain + "B->C\nA->B\n")
        self.assertIn("In focus: line 6, B → C (preserved)", self.focus_note())

    def test_diagnostics_are_underlined_marked_listed_and_explained_on_hover(self):
        self.open_page()
        report = self.use_report("slips")
        underlined = self.js("return [...document.querySelectorAll('#problem .cm-lintRange-warning')]"
                             ".map((range) => range.textContent)")
        self.assertEqual(underlined, [" C", "BC"])
        self.assertEqual(self.js("return document.querySelectorAll('.cm-gutter-lint .cm-lint-marker-warning').length"), 2)
        items = self.driver.find_elements(By.CSS_SELECTOR, "#diagnostics li")
        self.assertEqual([(item.get_attribute("data-line"), item.get_attribute("data-kind")) for item in items],
                         [(str(d["line"]), d["kind"]) for d in report["diagnostics"]])
        self.assertIn("line 4:4", items[1].text)
        self.assertIn("unknown-name", items[1].text)
        self.assertIn("Hint: did you mean B, C?", items[1].text)
        self.assertTrue(self.driver.find_element(By.ID, "diagnostics-heading").is_displayed())
        # Its message and hint on hover.
        ActionChains(self.driver).move_to_element(
            self.driver.find_elements(By.CSS_SELECTOR, "#problem .cm-lintRange-warning")[1]).perform()
        WebDriverWait(self.driver, 5).until(
            lambda _: self.driver.find_elements(By.CSS_SELECTOR, ".cm-tooltip-lint"))
        tooltip = self.driver.find_element(By.CSS_SELECTOR, ".cm-tooltip-lint").text
        self.assertIn("no scheme holds the name 'BC'", tooltip)
        self.assertIn("did you mean B, C?", tooltip)
        # The list takes the editor to the line.
        items[0].find_element(By.CSS_SELECTOR, ".line-link").click()
        self.assertEqual(self.cursor_line(), 2)
        self.assertEqual(self.editor_text(), (REPORTS / "slips.txt").read_text(encoding="utf-8"))

    def fix_buttons(self):
        return self.driver.find_elements(By.CSS_SELECTOR, "#diagnostics .quick-fix")

    def test_the_quick_fix_of_each_slip_gives_a_problem_without_warnings(self):
        """Each slip whose hint is a corrected text offers it as a button in its warning; applying
        them, as often as a corrected text shows one more, leaves what fdpreserve-explain --fix
        writes, and undo takes a fix back whole."""
        cases = [
            ("a byte-order mark before a comment line", "\ufeff# ex 3\nA,B\n\nA->B\n", "A,B\n\nA->B\n"),
            ("a relation, a set and a long arrow", "R(A,B)\n{B,C}\n\nA-->B\nB->C\n", "A,B\nB,C\n\nA->B\nB->C\n"),
            ("shorthand", "ABC\nADE\n\nA->BC\nCD->E\nB->D\nE->A\n",
             "A,B,C\nA,D,E\n\nA->B,C\nC,D->E\nB->D\nE->A\n"),
            ("dependencies on one line", "A,B,C\n\nA->B; B-->C\n", "A,B,C\n\nA->B\nB->C\n"),
            ("blanks around a name", "A, B\n\nA->B\n", "A,B\n\nA->B\n"),
            ("a name in another case", "A,B\n\nA->b\n", "A,B\n\nA->B\n"),
            ("commas that give empty names, one by one", ",A,,B\n\nA->B,\n", "A,B\n\nA->B\n"),
            ("a scheme line in another notation with a multi-byte name", "R(Ä,B)\n\nÄ->B\n", "Ä,B\n\nÄ->B\n"),
        ]
        self.open_page()
        for label, text, expected in cases:
            with self.subTest(label):
                self.set_problem(text)
                self.assertTrue(self.fix_buttons(), label)
                before = []
                for _ in range(10):
                    buttons = self.fix_buttons()
                    if not buttons:
                        break
                    before.append(self.editor_text())
                    checks = self.checks_started()
                    buttons[0].click()
                    WebDriverWait(self.driver, HANG_SECONDS).until(lambda _: self.checks_started() > checks)
                    self.wait_until_checked()
                self.assertEqual(self.editor_text(), expected, label)
                self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#diagnostics li"), [], label)
                self.driver.find_element(By.ID, "problem").send_keys(Keys.CONTROL, "z")
                self.assertEqual(self.editor_text(), before[-1], label)

    def test_a_quick_fix_is_offered_in_the_editors_tooltip_too(self):
        self.open_page()
        self.set_problem("A,B\n\nA->b\n")
        ActionChains(self.driver).move_to_element(
            self.driver.find_element(By.CSS_SELECTOR, "#problem .cm-lintRange-warning")).perform()
        WebDriverWait(self.driver, 5).until(
            lambda _: self.driver.find_elements(By.CSS_SELECTOR, ".cm-tooltip-lint .cm-diagnosticAction"))
        action = self.driver.find_element(By.CSS_SELECTOR, ".cm-tooltip-lint .cm-diagnosticAction")
        self.assertEqual(action.text, "Apply the hint")
        checks = self.checks_started()
        action.click()
        WebDriverWait(self.driver, HANG_SECONDS).until(lambda _: self.checks_started() > checks)
        self.wait_until_checked()
        self.assertEqual(self.editor_text(), "A,B\n\nA->B\n")
        # A warning whose hint is no corrected text offers nothing.
        self.set_problem("A,B\n\nAB\n")
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#diagnostics li")), 1)
        self.assertEqual(self.fix_buttons(), [])

    def policy_violations(self):
        """The messages of the browser's console since the last call that name the page's content
        security policy."""
        return [entry["message"] for entry in self.driver.get_log("browser")
                if "Content Security Policy" in entry["message"]]

    def test_warning_markers_are_drawn_under_the_pages_own_policy(self):
        """The lint extension draws its gutter markers as data: images, which the page's policy
        refuses: the gutter stayed empty, and the console said why."""
        self.policy_violations()
        self.open_page()
        self.use_report("slips")
        markers = self.driver.find_elements(By.CSS_SELECTOR, ".cm-gutter-lint .cm-lint-marker-warning")
        self.assertEqual(len(markers), 2)
        for marker in markers:
            self.assertGreater(marker.size["width"], 0)
            self.assertNotIn(self.js("return getComputedStyle(arguments[0], '::before').backgroundColor", marker),
                             ("", "rgba(0, 0, 0, 0)"))
        # Hovering a marker lays out its tooltip too.
        ActionChains(self.driver).move_to_element(markers[0]).perform()
        self.assertEqual(self.policy_violations(), [])

    def test_a_name_that_turns_text_around_is_escaped_as_the_command_line_does(self):
        self.open_page()
        self.set_problem("A\u202eB,C\n\nA\u202eB->C\n")
        summary = self.driver.find_element(By.CSS_SELECTOR, "#dependencies .dependency summary").text
        self.assertIn("A\\xe2\\x80\\xaeB → C", summary)
        self.assertNotIn("\u202e", self.js("return document.querySelector('main').innerText"))
        # The editor holds the character, and shows a placeholder in its place.
        self.assertEqual(self.editor_text(), "A\u202eB,C\n\nA\u202eB->C\n")
        self.assertEqual(self.js("return document.querySelectorAll('#problem .cm-specialChar').length"), 2)

    def test_every_escaped_character_of_the_command_line_is_escaped_on_the_page(self):
        self.open_page()
        # The characters that the command line's printable escapes, a name each, and their
        # neighbours that it keeps.
        escaped = ["\u0001", "\u007f", "\u0085", "\u00ad", "\u061c", "\u180e", "\u200b", "\u200f",
                   "\u2028", "\u202e", "\u2060", "\u2066", "\u206f", "\ufeff", "\ufff9", "\U000e0001",
                   "\U000e0041"]
        kept = ["é", "\u00a0", "\u2027", "\u2030", "\ufffc", "\U0001f600"]
        cases = [(c, "x" + "".join(f"\\x{b:02x}" for b in c.encode()) + "y") for c in escaped] + \
            [(c, "x" + c + "y") for c in kept]
        problem = "".join(f"x{c}y\n" for c, _ in cases) + "\n" + "".join(f"x{c}y->x{c}y\n" for c, _ in cases)
        self.set_problem(problem)
        lines = self.js("return [...document.querySelectorAll('#dependencies .dependency summary .dependency-text')]"
                        ".map((node) => node.textContent)")
        for (character, expected), line in zip(cases, lines):
            with self.subTest(hex(ord(character))):
                self.assertEqual(line, f"{expected} → {expected}")

    # ---- the lossless join and each scheme

    def test_a_lossless_join_shows_its_chase_and_for_two_schemes_the_short_reason(self):
        self.open_page()
        self.use_report("address")
        self.assertEqual(self.driver.find_element(By.ID, "lossless-heading").text, "Lossless join")
        body = self.driver.find_element(By.ID, "lossless").text
        self.assertIn("common names {Zip} determine {City}", body)
        rows = self.js("return [...document.querySelectorAll('#lossless .chase-steps tbody tr')]"
                       ".map((row) => [...row.cells].map((cell) => cell.textContent))")
        self.assertEqual(rows, [["1", "line 5 Zip → City", "line 1 and line 2", "{City}"]])
        self.assertIn("until the row of line 1 holds a in every column", body)

    def test_the_short_reason_is_the_reports_and_never_contradicts_the_answer(self):
        self.open_page()
        # E is in no scheme: the join is lossy although B determines C; the page once said
        # "so the join is lossless" below "Lossy join".
        self.set_problem("A,B\nB,C\n\nB->C\nC->E\n")
        self.assertEqual(self.driver.find_element(By.ID, "lossless-heading").text, "Lossy join")
        self.assertNotIn("Two schemes", self.driver.find_element(By.ID, "lossless").text)
        # X is held by no dependency, so A does not determine {B, X}.
        self.set_problem("A,B,X\nA,C\n\nA->B\n")
        self.assertEqual(self.driver.find_element(By.ID, "lossless-heading").text, "Lossy join")
        body = self.driver.find_element(By.ID, "lossless").text
        self.assertIn("determine neither {B, X} (only on line 1) nor {C} (only on line 2), so the join is lossy", body)

    def test_a_cut_report_keeps_the_scheme_of_the_chases_final_row(self):
        """2,500 schemes, more than a report sends whole: the chase ends on the row of line 2401,
        whose scheme holds every name, without a step; only the final row refers to that scheme,
        and a cut report that dropped it made the chase's sentence throw, leaving the problem
        before on the page."""
        self.open_page()
        schemes = [f"A{i}" for i in range(2500)]
        schemes[2400] = ",".join(schemes)
        self.set_problem("\n".join(schemes) + "\n")
        self.assertEqual(self.state("verdict"), "done")
        self.assertEqual(self.driver.find_element(By.ID, "lossless-heading").text, "Lossless join")
        self.assertIn("until the row of line 2401 holds a in every column",
                      self.driver.find_element(By.ID, "lossless").text)

    def test_the_page_says_what_the_command_line_says_in_its_words(self):
        """One vocabulary with fdpreserve-explain: the page once drew counterexamples with a and b
        (the chase's symbols) where the command line writes 0 and 1, said "neither 3NF nor BCNF"
        where it says "not 3NF", wrote "1 step make", and showed an empty text as preserved beside
        a lossy join."""
        self.open_page()
        # The counterexample of City,Street->Zip, as fdpreserve-explain draws it: 0 0 0 over 0 0 1.
        self.set_problem((EXAMPLES / "city-street-zip.txt").read_text(encoding="utf-8"))
        rows = self.js("return [...document.querySelectorAll('#dependencies .counterexample tbody tr')]"
                       ".map((row) => [...row.cells].map((cell) => cell.textContent))")
        self.assertEqual(rows, [["t₁", "0", "0", "0"], ["t₂", "0", "0", "1"]])
        lost = self.dependency_item(4).text
        self.assertIn("that scheme is not in BCNF: Zip → City", lost)
        self.assertIn("1 step makes rows that agree on a dependency's left side agree on its right side",
                      self.driver.find_element(By.ID, "lossless").text)
        # Past the names a table holds, the counterexample in the command line's words.
        names = [f"N{i}" for i in range(45)]
        self.set_problem(",".join(names[:44]) + "\n" + names[44] + "\n\nN0->N44\n")
        self.assertIn("One row is 0 for every name, the other 0 for {N0} and 1 for the 44 other names.",
                      self.dependency_item(4).text)
        # A scheme below 3NF: A->B holds in A,B,C with B->C, whose B is no key and C in none.
        self.set_problem("A,B,C\n\nA->B\nB->C\n")
        badge = self.driver.find_element(By.CSS_SELECTOR, "#scheme-accounts .badge")
        self.assertEqual(badge.text, "not 3NF")
        # An empty text: nothing to check, and no join.
        self.set_problem("")
        self.assertEqual(self.verdict_text(), "Nothing to check\nThe text holds no schemes and no dependencies.")
        self.assertFalse(self.driver.find_element(By.ID, "lossless").is_displayed())
        # Dependencies without schemes: lost, and the join has no row, as the command line says.
        self.set_problem("\nA->B\n")
        self.assertIn("There is no scheme, so no row to hold a for every name.",
                      self.driver.find_element(By.ID, "lossless").text)

    def test_a_lossy_join_shows_its_final_tableau(self):
        self.open_page()
        self.use_report("lossy")
        self.assertEqual(self.driver.find_element(By.ID, "lossless-heading").text, "Lossy join")
        cells = self.js("return [...document.querySelectorAll('#lossless .tableau tbody tr')]"
                        ".map((row) => [...row.cells].map((cell) => cell.textContent + ':' + cell.className))")
        a, b, own = "a:cell-a", "b1:cell-b", "·:cell-own"
        self.assertEqual(cells, [["line 1:", a, a, own, b, own, own, own],
                                 ["line 2:", a, own, a, b, own, own, own],
                                 ["line 3:", own, own, own, a, own, own, own],
                                 ["line 4:", own, own, own, own, a, a, a]])
        self.use_report("slips")
        self.assertIn("No scheme holds {BC}", self.driver.find_element(By.ID, "lossless").text)

    def test_each_scheme_shows_its_projection_keys_normal_form_and_the_passes(self):
        self.open_page()
        self.use_report("address")
        accounts = [item.text for item in self.driver.find_elements(By.CSS_SELECTOR, "#scheme-accounts > li")]
        self.assertEqual(len(accounts), 2)
        self.assertIn("No dependency holds inside it", accounts[0])
        self.assertIn("1 key: {Street, Zip}", accounts[0])
        self.assertIn("Zip → City", accounts[1])
        self.assertIn("1 key: {Zip}", accounts[1])
        self.assertTrue(all("BCNF" in account for account in accounts))
        self.assertIn("that scheme is not in BCNF.", self.dependency_item(4).text)
        # The passes that a report holds are those shown for the dependency in focus, without
        # asking the worker.
        self.dependency_item(5).find_element(By.TAG_NAME, "summary").click()
        rows = self.trace_rows()
        self.assertEqual(rows[1], ["1", "line 2 {City, Zip}", "{Zip}", "{City, Zip}", "{City}"])
        self.assertEqual(rows[2], ["result after pass 1: {City, Zip}"])
        self.assertEqual(len(rows), 6)
        self.use_report("lossy")
        accounts = [item.text for item in self.driver.find_elements(By.CSS_SELECTOR, "#scheme-accounts > li")]
        self.assertIn("Not worked out: 1 name", accounts[2])
        self.assertIn("not 3NF", accounts[3])
        self.assertIn("Not in BCNF: E → F", accounts[3])

    def trace_rows(self):
        """The rows of the table of passes, each as its cells' texts as they are seen (without the
        words for screen readers), once it is drawn."""
        WebDriverWait(self.driver, HANG_SECONDS).until(
            lambda _: self.driver.find_elements(By.CSS_SELECTOR, "#trace tbody tr"))
        return self.js("return [...document.querySelectorAll('#trace tbody tr')].map((row) => [...row.cells].map((cell) => {"
                       "  const seen = cell.cloneNode(true);"
                       "  seen.querySelectorAll('.visually-hidden').forEach((node) => node.remove());"
                       "  return seen.textContent; }))")

    def test_the_passes_of_the_dependency_in_focus_are_asked_of_the_worker(self):
        """The README promised the textbook's passes for the dependency in focus; the page never
        asked for them. The ring of four: D->A takes three passes that add a name and a fourth that
        adds nothing, as fdpreserve-explain --trace prints them."""
        self.open_page()
        self.set_problem((EXAMPLES / "ring-of-four.txt").read_text(encoding="utf-8"))
        self.driver.find_element(By.CSS_SELECTOR, '#dependencies li[data-line="8"] .line-link').click()
        WebDriverWait(self.driver, HANG_SECONDS).until(
            lambda _: "line 8" in self.driver.find_element(By.ID, "trace").text)
        rows = self.trace_rows()
        passes = [row for row in rows if len(row) == 5]
        self.assertEqual(len(passes), 12)
        self.assertEqual(passes[2], ["1", "line 3 {C, D}", "{D}", "{A, B, C, D}", "{C}"])
        self.assertEqual(passes[3], ["2", "line 1 {A, B}", "{}", "{}", "nothing"])
        self.assertEqual([row[0] for row in rows if len(row) == 1],
                         ["result after pass 1: {C, D}", "result after pass 2: {B, C, D}",
                          "result after pass 3: {A, B, C, D}", "result after pass 4: {A, B, C, D}"])
        # The steps of a closure, on request: {D}+ grows by D->A, A->B, B->C.
        self.driver.find_elements(By.CSS_SELECTOR, "#trace .closure-link")[2].click()
        WebDriverWait(self.driver, HANG_SECONDS).until(
            lambda _: self.driver.find_elements(By.CSS_SELECTOR, "#trace .closure-steps li"))
        steps = [item.text for item in self.driver.find_elements(By.CSS_SELECTOR, "#trace .closure-steps li")]
        self.assertEqual(steps, ["start with {D}", "line 8, D → A, adds {A}", "line 5, A → B, adds {B}",
                                 "line 6, B → C, adds {C}", "nothing more: {D}⁺ = {A, B, C, D}"])
        # The cursor on another dependency's line puts its passes in focus.
        self.driver.find_element(By.CSS_SELECTOR, '#dependencies li[data-line="5"] .line-link').click()
        WebDriverWait(self.driver, HANG_SECONDS).until(
            lambda _: "The passes for line 5" in self.driver.find_element(By.ID, "trace").text)
        self.assertEqual(len([row for row in self.trace_rows() if len(row) == 5]), 6)

    def test_the_schemes_of_a_large_report_come_from_the_worker_a_page_at_a_time(self):
        self.open_page()
        count = 3000
        # The worker sends the page the first schemes only; the view asks for the others as it
        # shows them. Marked as accounted, so that the section shows the schemes it has.
        self.js("window.fdpreserveReportTransform = (report) => ({...report, schemes_accounted: true});")
        self.set_problem("".join(f"A{i},B{i}\n" for i in range(count)) + "\nA0->B0\n")
        self.assertEqual(self.driver.find_element(By.ID, "scheme-page-position").text, f"1–50 of {count}")
        following = self.driver.find_element(By.ID, "next-scheme-page")
        for _ in range(4):
            following.click()
        WebDriverWait(self.driver, HANG_SECONDS).until(
            lambda _: "line 201" in self.driver.find_element(By.ID, "scheme-accounts").text)
        headings = [heading.text for heading in self.driver.find_elements(By.CSS_SELECTOR, "#scheme-accounts h3")]
        # The heading names the scheme; its normal form follows when the report gives one.
        self.assertTrue(headings[0].startswith("line 201 {A200, B200}"), headings[0])
        self.assertTrue(headings[-1].startswith("line 250 {A249, B249}"), headings[-1])
        self.assertEqual(self.driver.find_element(By.ID, "scheme-page-position").text, f"201–250 of {count}")

    def test_schemes_that_a_replaced_worker_took_with_it_fail_once_with_a_message(self):
        """A large report's schemes past those sent live in the explanation's worker. Stop during
        the next check replaces that worker: the fresh one holds no report, and the page once
        asked it again and again, thousands of times a second, saying "Fetching" for ever."""
        self.open_page()
        count = 3000
        self.js("window.fdpreserveReportTransform = (report) => ({...report, schemes_accounted: true});")
        self.set_problem("".join(f"A{i},B{i}\n" for i in range(count)) + "\nA0->B0\n")
        self.js("window.fdpreserveHeldJobs = [];")
        self.paste("".join(f"A{i},B{i}\n" for i in range(count + 10)) + "\nA0->B0\n")
        stop = self.driver.find_element(By.ID, "stop")
        WebDriverWait(self.driver, HANG_SECONDS).until(lambda _: stop.is_displayed())
        stop.click()
        self.js("window.fdpreserveHeldJobs = null; window.fdpreserveQuestions = 0;")
        following = self.driver.find_element(By.ID, "next-scheme-page")
        for _ in range(4):
            following.click()
        accounts = self.driver.find_element(By.ID, "scheme-accounts")
        WebDriverWait(self.driver, HANG_SECONDS).until(lambda _: "could not be fetched" in accounts.text)
        self.assertIn("check the problem again", accounts.text)
        # Back and forth over the same page: the answer is known, nobody is asked again.
        self.driver.find_element(By.ID, "previous-scheme-page").click()
        self.assertIn("line 151", accounts.text)
        following.click()
        self.js("return new Promise((resolve) => setTimeout(resolve, 500))")
        self.assertIn("could not be fetched", accounts.text)
        self.assertEqual(self.js("return window.fdpreserveQuestions"), 1)

    def test_a_report_without_the_newer_fields_shows_none_of_their_sections(self):
        self.open_page()
        self.js("window.fdpreserveReportTransform = (report) => {"
                "  delete report.diagnostics; delete report.lossless;"
                "  for (const scheme of report.schemes) {"
                "    for (const field of ['projection', 'keys', 'normal_form', 'violation', 'worked_out']) delete scheme[field];"
                "  }"
                "  for (const dependency of report.dependencies) {"
                "    delete dependency.repair_normal_form; delete dependency.trace;"
                "    if (!dependency.preserved) delete dependency.steps;"
                "  }"
                "  return report; };")
        self.set_problem((EXAMPLES / "lots-bcnf.txt").read_text(encoding="utf-8"))
        for section in ("lossless", "schemes", "diagnostics"):
            self.assertFalse(self.driver.find_element(By.ID, section).is_displayed(), section)
        self.assertIn("Repair: adding the scheme", self.dependency_item(7).text)
        self.assertIn("not preserved", self.verdict_text())

    # ---- where the problem comes from

    # ---- the relation itself

    def relation_questions(self):
        return self.js("return window.fdpreserveAsked.filter((question) => question.relation !== undefined).length")

    def open_relation(self):
        """Opens the relation's section and waits until it is drawn."""
        details = self.driver.find_element(By.ID, "relation-details")
        if not details.get_attribute("open"):
            details.find_element(By.TAG_NAME, "summary").click()
        WebDriverWait(self.driver, HANG_SECONDS).until(
            lambda _: self.driver.find_elements(By.CSS_SELECTOR, "#relation #decomposition")
            or "could not" in self.driver.find_element(By.ID, "relation-body").text)

    def test_the_relation_section_agrees_with_fdpreserve_normalize(self):
        """The section says what fdpreserve-normalize --json reports (as tool_outputs/ keeps it) for
        the examples and generated problems, asks the worker only once it is opened, and the
        module writes that very report."""
        self.open_page()
        problems = examples() + sorted(TOOL_OUTPUTS.glob("generated-*.txt"))
        self.set_problem(problems[0].read_text(encoding="utf-8"))
        self.assertEqual(self.relation_questions(), 0)
        self.assertTrue(self.driver.find_element(By.ID, "relation").is_displayed())
        sets = lambda names: "{" + ", ".join(names) + "}"
        arrow = lambda dependency: ", ".join(dependency["lhs"]) + " → " + ", ".join(dependency["rhs"])
        for problem in problems:
            with self.subTest(problem.stem):
                expected = (TOOL_OUTPUTS / (problem.stem + ".normalize.json")).read_bytes()
                self.assertEqual(module_answer(problem.read_bytes(), "--normalize"), expected)
                relation = json.loads(expected)
                self.set_problem(problem.read_text(encoding="utf-8"))
                self.open_relation()
                section = lambda part: self.driver.find_element(By.ID, part).text
                keys = relation["keys"]
                self.assertIn(", ".join(sets(key) for key in keys["keys"]), section("keys"))
                self.assertIn("Prime names: " + sets(keys["prime"]), section("keys"))
                self.assertIn("Normal form: " + relation["normal_form"]["form"], section("relation"))
                self.assertIn("Minimal cover: " + ("; ".join(map(arrow, relation["cover"]["minimal"])) or "none"),
                              section("cover"))
                self.assertIn("Canonical cover: " + ("; ".join(map(arrow, relation["cover"]["canonical"])) or "none"),
                              section("cover"))
                self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#cover .cover-steps li")),
                                 len([s for s in relation["cover"]["steps"] if s["action"] != "merge"]))
                synthesis = [item.text for item in self.driver.find_elements(By.CSS_SELECTOR, "#synthesis .proposal li")]
                self.assertEqual([item.split(" (")[0] for item in synthesis],
                                 [sets(scheme["names"]) for scheme in relation["synthesis"]["schemes"]])
                decomposition = relation["decomposition"]
                self.assertIn("Schemes: " + "; ".join(sets(scheme["names"]) for scheme in decomposition["schemes"]),
                              section("decomposition"))
                for part, checked in (("synthesis", relation["synthesis"]["checked"]), ("decomposition", decomposition["checked"])):
                    self.assertIn("lossless join" if checked["lossless"] else "lossy join", section(part))
                    self.assertEqual("preserves every dependency" in section(part), checked["preserving"])
                lines = [relation["dependencies"][index]["line"] for index in decomposition["lost"]]
                self.assertEqual([int(item.text.split()[2].rstrip(":")) for item in
                                  self.driver.find_elements(By.CSS_SELECTOR, "#decomposition .lost li")], lines)
        # Open, it follows each new problem; a closed one asks nothing.
        asked = self.relation_questions()
        self.driver.find_element(By.CSS_SELECTOR, "#relation-details summary").click()
        self.set_problem("A,B\n\nA->B\n")
        self.assertEqual(self.relation_questions(), asked)

    def test_check_this_decomposition_puts_the_proposal_in_the_editor(self):
        """Each proposal's button writes what fdpreserve-normalize --emit writes, as an edit that is
        checked and that undo takes back."""
        self.open_page()
        for problem in (EXAMPLES / "lots-bcnf.txt", TOOL_OUTPUTS / "generated-star.txt"):
            for part, emit in (("synthesis", "3nf"), ("decomposition", "bcnf")):
                with self.subTest(problem.stem, proposal=emit):
                    text = problem.read_text(encoding="utf-8")
                    expected = (TOOL_OUTPUTS / f"{problem.stem}.emit-{emit}").read_text(encoding="utf-8")
                    self.assertEqual(module_answer(problem.read_bytes(), "--emit-" + emit).decode("utf-8"), expected)
                    self.set_problem(text)
                    self.open_relation()
                    checks = self.checks_started()
                    self.driver.find_element(By.CSS_SELECTOR, f"#{part} .check-proposal").click()
                    WebDriverWait(self.driver, HANG_SECONDS).until(lambda _: self.checks_started() > checks)
                    self.wait_until_checked()
                    self.assertEqual(self.editor_text(), expected)
                    self.assertEqual(self.result_text(), shown(module_answer(expected.encode(), "--result-file").decode(), True))
                    self.driver.find_element(By.ID, "problem").send_keys(Keys.CONTROL, "z")
                    self.assertEqual(self.editor_text(), text)

    def test_opening_a_file_checks_its_own_bytes(self):
        self.open_page()
        cases = [
            ("plain.txt", b"A,B\nB,C\n\nA->C\n", b"A,B\nB,C\n\nA->C\n\n\nnem fugosegorzo"),
            # The editor turns the carriage return into a line end; the check keeps the file's.
            ("carriage-return.txt", b"A\r,B\n\nA->B\n", b"A\r,B\n\nA->B\n\n\nnem fugosegorzo"),
            ("latin-1.txt", b"\xe9,B\n\n\xe9->B\n", b"\xe9,B\n\n\xe9->B\n\n\nfuggosegorzo"),
        ]
        for name, problem, expected in cases:
            with self.subTest(name):
                path = self.scratch / name
                path.write_bytes(problem)
                self.driver.find_element(By.ID, "open-file").send_keys(str(path))
                WebDriverWait(self.driver, HANG_SECONDS).until(
                    lambda _: name in self.driver.find_element(By.ID, "input-note").text)
                self.wait_until_checked()
                self.assert_agrees_with_tool(name, problem, expected)
                # The editor says when it cannot hold the file's bytes.
                self.assertEqual("cannot show exactly" in self.driver.find_element(By.ID, "input-note").text,
                                 name != "plain.txt")
                self.driver.find_element(By.ID, "download-result").click()
                download = self.downloads / (pathlib.Path(name).stem + ".result.txt")
                # Chromium makes the file empty first and writes it through a .crdownload file.
                WebDriverWait(self.driver, HANG_SECONDS).until(
                    lambda _: download.exists() and download.stat().st_size > 0
                    and not list(self.downloads.glob("*.crdownload")))
                self.assertEqual(download.read_bytes(), expected)
                # The JSON report downloads as the module writes it.
                self.driver.find_element(By.ID, "download-json").click()
                report = self.downloads / (pathlib.Path(name).stem + ".report.json")
                WebDriverWait(self.driver, HANG_SECONDS).until(
                    lambda _: report.exists() and report.stat().st_size > 0
                    and not list(self.downloads.glob("*.crdownload")))
                self.assertEqual(json.loads(report.read_bytes()), module_report(problem))

    def downloaded(self, button_id, name):
        """Clicks the button `button_id` and returns the bytes of the download `name`."""
        path = self.downloads / name
        path.unlink(missing_ok=True)
        self.driver.find_element(By.ID, button_id).click()
        # Chromium makes the file empty first and writes it through a .crdownload file.
        WebDriverWait(self.driver, HANG_SECONDS).until(
            lambda _: path.exists() and path.stat().st_size > 0 and not list(self.downloads.glob("*.crdownload")))
        return path.read_bytes()

    def test_each_report_downloads_as_the_command_line_writes_it(self):
        """The check's report and the relation's download byte for byte as fdpreserve-explain and
        fdpreserve-normalize write them (--json, --format markdown, --format latex) for the problem
        in a file of the name the page gives it: an example's, an opened file's (names that
        Markdown and LaTeX must escape, in the file's name too; slips whose warnings the reports
        list), or problem.txt for a text of the user's own."""
        downloads = [("download-json", "report.json", "explain.json"), ("download-markdown", "report.md", "explain.md"),
                     ("download-latex", "report.tex", "explain.tex"),
                     ("download-relation-json", "relation.json", "normalize.json"),
                     ("download-relation-markdown", "relation.md", "normalize.md"),
                     ("download-relation-latex", "relation.tex", "normalize.tex")]
        self.open_page()
        # The page opens with lots-bcnf, which is chosen again once another example has been.
        for problem, opened in ((EXAMPLES / "abc-split-on-a.txt", False), (EXAMPLES / "lots-bcnf.txt", False),
                                (TOOL_OUTPUTS / "odd_names.txt", True), (TOOL_OUTPUTS / "slips.txt", True)):
            with self.subTest(problem.name):
                checks = self.checks_started()
                if opened:
                    self.driver.find_element(By.ID, "open-file").send_keys(str(problem))
                else:
                    Select(self.driver.find_element(By.ID, "example")).select_by_value(problem.stem)
                WebDriverWait(self.driver, HANG_SECONDS).until(lambda _: self.checks_started() > checks)
                self.wait_until_checked()
                self.assertEqual(self.driver.find_element(By.ID, "download-name").text, problem.name)
                self.open_relation()
                for button, suffix, stored in downloads:
                    self.assertEqual(self.downloaded(button, f"{problem.stem}.{suffix}"),
                                     (TOOL_OUTPUTS / f"{problem.stem}.{stored}").read_bytes(), f"{problem.name} {button}")
        # An opened file keeps its name when edited; an example, edited, is a text of the user's
        # own: problem.txt.
        self.set_problem((EXAMPLES / "ab-cd.txt").read_text(encoding="utf-8"))
        self.assertEqual(self.driver.find_element(By.ID, "download-name").text, "slips.txt")
        checks = self.checks_started()
        Select(self.driver.find_element(By.ID, "example")).select_by_value("ab-cd")
        WebDriverWait(self.driver, HANG_SECONDS).until(lambda _: self.checks_started() > checks)
        self.set_problem((EXAMPLES / "ab-cd.txt").read_text(encoding="utf-8") + "A->B\n")
        self.assertEqual(self.driver.find_element(By.ID, "download-name").text, "problem.txt")
        self.assertTrue(self.downloaded("download-markdown", "problem.report.md").startswith(b"# problem\\.txt\n"))
        self.assertTrue(self.downloaded("download-relation-latex", "problem.relation.tex").endswith(b"\\end{document}\n"))

    # ---- a report of another text

    REPORT_SECTIONS = ("dependencies-heading", "picture-heading", "lossless-heading", "schemes-heading")

    def section_marks(self):
        """Each report section's data-report, aria-busy and stale note, by its heading's id."""
        return self.js("return Object.fromEntries(arguments[0].map((id) => {"
                       "  const section = document.getElementById(id).closest('section');"
                       "  const note = section.querySelector('.stale-note');"
                       "  return [id, [section.dataset.report || null, section.getAttribute('aria-busy'),"
                       "               note && !note.hidden ? note.textContent : '']];"
                       "}))", list(self.REPORT_SECTIONS))

    def test_a_report_of_an_older_text_is_marked_and_none_of_its_lines_moves_the_editor(self):
        """While a new text is checked, and after its check is stopped, the sections still show
        the problem before: they say so, and a line of theirs no longer takes the cursor into the
        new text, whose lines are others."""
        self.open_page()
        self.use_report("address")
        self.js("window.fdpreserveReportTransform = null;")
        self.assertEqual(self.section_marks(), {section: [None, None, ""] for section in self.REPORT_SECTIONS})
        self.js("window.fdpreserveHeldJobs = [];")
        self.paste("X,Y\n\nX->Y\n" + "\n" * 20)
        stop = self.driver.find_element(By.ID, "stop")
        WebDriverWait(self.driver, HANG_SECONDS).until(lambda _: stop.is_displayed())
        self.assertEqual(self.section_marks(), {section: ["checking", "true", ""] for section in self.REPORT_SECTIONS})
        cursor = self.cursor_line()
        lines = self.driver.find_elements(By.CSS_SELECTOR, "#dependencies .line-link, #scheme-accounts .line-link")
        self.assertGreater(len(lines), 2)
        for line in lines[:3]:
            line.click()
            self.assertEqual(self.cursor_line(), cursor)
        self.assertEqual(self.js("return document.querySelectorAll('#problem .cm-marked-line').length"), 0)
        stop.click()
        for section, (state, busy, note) in self.section_marks().items():
            self.assertEqual((state, busy), ("older", "false"), section)
            self.assertIn("Not this problem's", note, section)
        self.driver.find_element(By.CSS_SELECTOR, "#dependencies .line-link").click()
        self.assertEqual(self.cursor_line(), cursor)
        # Checked again, the sections are the new text's own.
        self.js("window.fdpreserveHeldJobs = null;")
        self.driver.find_element(By.ID, "check-again").click()
        self.wait_until_checked()
        self.assertEqual(self.section_marks(), {section: [None, None, ""] for section in self.REPORT_SECTIONS})
        self.driver.find_element(By.CSS_SELECTOR, "#dependencies .line-link").click()
        self.assertEqual(self.cursor_line(), 3)

    def test_a_check_that_fails_leaves_nothing_of_the_problem_before(self):
        """A report that the page cannot draw is a failed check: the verdict says so (it once said
        "Checking…" for good), and nothing of the problem before stays beside the new text."""
        self.open_page()
        self.assertGreater(self.js("return document.querySelectorAll('.answer-panel .line-link').length"), 0)
        # A report whose dependencies are not a list throws in the views, as any fault of theirs.
        self.js("window.fdpreserveReportTransform = (report) => ({...report, dependencies: 7});")
        self.paste("X,Y\n\nX->Y\n")
        WebDriverWait(self.driver, HANG_SECONDS).until(lambda _: self.state("verdict") == "failed")
        self.assertIn("The check failed: the page could not show the report", self.verdict_text())
        self.assertEqual(self.js("return document.querySelectorAll('.answer-panel .line-link').length"), 0)
        self.assertEqual(self.js("return document.querySelectorAll('#problem .cm-lintRange').length"), 0)
        self.assertEqual(self.driver.find_element(By.ID, "picture").text, "")

    # ---- long checks

    def test_a_long_check_shows_its_progress_and_stops(self):
        self.open_page()
        chain = subprocess.run([sys.executable, str(GENERATOR), "chain", "3"], capture_output=True,
                               check=True, text=True).stdout
        self.paste(chain)
        stop = self.driver.find_element(By.ID, "stop")
        WebDriverWait(self.driver, HANG_SECONDS).until(lambda _: stop.is_displayed())
        self.assertRegex(self.driver.find_element(By.ID, "status-time").text, r"^\d+\.\d s$")
        # The page answers while the workers run: a script and typing both go through. Stop then
        # ends the check and the edit's check that may still be waiting: nothing starts by itself.
        self.assertEqual(self.js("return 6 * 7"), 42)
        checks = self.checks_started()
        editor = self.driver.find_element(By.ID, "problem")
        editor.send_keys(Keys.CONTROL, Keys.END)
        editor.send_keys("\n")
        self.assertEqual(self.editor_text(), chain + "\n")
        WebDriverWait(self.driver, HANG_SECONDS).until(
            lambda _: self.checks_started() > checks and stop.is_displayed())
        stop.click()
        # The explanation's verdict came at once; only the plain result-file run was still going.
        self.assertEqual(self.state("verdict"), "done")
        self.assertEqual(self.state("result-file"), "stopped")
        self.assertIn("Stopped after", self.driver.find_element(By.ID, "status").text)
        self.assertFalse(self.driver.find_element(By.ID, "stop").is_displayed())
        checks = self.checks_started()
        self.js("return new Promise((resolve) => setTimeout(resolve, 600))")
        self.assertEqual(self.checks_started(), checks, "a check started by itself after Stop")
        # Fresh workers take the next problem.
        self.set_problem((EXAMPLES / "abc-split-on-b.txt").read_text(encoding="utf-8"))
        self.assertEqual(self.result_text(), (EXAMPLES / "abc-split-on-b.expected").read_text(encoding="utf-8"))

    def test_the_result_files_verdict_shows_while_the_explanation_is_under_way(self):
        """The result file's worker knows the verdict long before the explanation of a large
        problem: the verdict shows from it, in the same words, while the sections of the report
        before stay marked as checking; Stop keeps it."""
        self.open_page()
        verdict = self.driver.find_element(By.ID, "verdict")
        for stopped in (False, True):
            with self.subTest(stopped=stopped):
                self.js("window.fdpreserveHeldKind = 'explanation'; window.fdpreserveHeldJobs = [];")
                self.paste("A,B\nB,C\n\nA->B\nA->C\n")
                self.assertIsNone(verdict.get_attribute("data-verdict"))
                WebDriverWait(self.driver, HANG_SECONDS).until(
                    lambda _: verdict.get_attribute("data-verdict") == "not preserved")
                self.assertEqual(verdict.text, "✗ Dependencies not preserved\nExplaining the dependencies…")
                self.assertEqual(self.state("verdict"), "stale")
                section = self.driver.find_element(By.ID, "dependencies-section")
                self.assertEqual([section.get_attribute("data-report"), section.get_attribute("aria-busy")],
                                 ["checking", "true"])
                if stopped:
                    self.driver.find_element(By.ID, "stop").click()
                    self.assertEqual(verdict.text, "✗ Dependencies not preserved\n"
                                                   "Stopped before the dependencies were explained.")
                    self.assertEqual([self.state("verdict"), verdict.get_attribute("data-verdict")],
                                     ["stopped", "not preserved"])
                else:
                    self.js("window.fdpreserveReleaseJobs()")
                    self.wait_until_checked()
                    self.assertIn("Lost: 1 of 2 dependencies.", verdict.text)
                    self.assertEqual(verdict.get_attribute("data-verdict"), "not preserved")
        self.js("window.fdpreserveHeldJobs = null; window.fdpreserveHeldKind = null;")

    def test_typing_during_a_check_gives_the_answer_for_the_final_text(self):
        self.open_page()
        problem = "".join(f"A{i},B{i}\n" for i in range(3000)) + "\n" + \
            "".join(f"A{i}->B{i}\n" for i in range(3000))
        self.paste(problem)
        editor = self.driver.find_element(By.ID, "problem")
        editor.send_keys(Keys.CONTROL, Keys.END)
        editor.send_keys("A0->C0\n")
        self.wait_until_checked()
        final = (problem + "A0->C0\n").encode()
        self.assertEqual(self.editor_text().encode(), final)
        self.assertIn("not preserved", self.verdict_text())
        self.assertEqual(self.result_text(), (problem + "A0->C0\n\n\nnem fugosegorzo"))


    # ---- never frozen

    def test_a_five_megabyte_problem_never_holds_the_page(self):
        """Opens a 5 MB problem, waits for its check, types a key, and prints the longest task of the
        page's thread and the time the key took to show. Time decides no test in CI, where other
        work shares the cores; with FDPRESERVE_TIMING_BARS=1 the bars hold the test: no task over
        200 ms, the key shown within 100 ms."""
        bars = os.environ.get("FDPRESERVE_TIMING_BARS") == "1"
        path = self.scratch / "five-megabytes.txt"
        with path.open("wb") as problem:
            subprocess.run([sys.executable, str(GENERATOR), "lines", "0.155"], stdout=problem, check=True)
        self.assertGreater(path.stat().st_size, 5_000_000)
        self.open_page()
        self.js("window.fdpreserveLongTasks.length = 0")
        # From the file chosen to its verdict shown, as the page itself counts it.
        self.js("""
            window.fdpreserveVerdictAfter = null;
            document.getElementById('open-file').addEventListener('change', () => {
              const chosen = performance.now();
              const verdict = document.getElementById('verdict');
              const observer = new MutationObserver(() => {
                if (verdict.dataset.verdict !== undefined) {
                  window.fdpreserveVerdictAfter = performance.now() - chosen;
                  observer.disconnect();
                }
              });
              observer.observe(verdict, {attributes: true});
            }, {capture: true, once: true});""")
        checks = self.checks_started()
        self.driver.find_element(By.ID, "open-file").send_keys(str(path))
        WebDriverWait(self.driver, HANG_SECONDS).until(lambda _: self.checks_started() > checks)
        WebDriverWait(self.driver, 3 * HANG_SECONDS).until(
            lambda _: self.state("verdict") == "done" and self.state("result-file") == "done")
        print(f"\n  5 MB problem: the verdict shows {self.js('return window.fdpreserveVerdictAfter'):.0f} ms after the "
              "file is chosen", file=sys.stderr)
        # What the page draws after the answers (the result file, the lists) comes in slices.
        self.js("return new Promise((resolve) => setTimeout(resolve, 2000))")
        long_tasks = self.js("return window.fdpreserveLongTasks")
        print(f"\n  5 MB problem: {len(long_tasks)} long tasks, longest {max(long_tasks, default=0):.0f} ms "
              f"({', '.join(f'{task:.0f}' for task in long_tasks)})", file=sys.stderr)
        if bars:
            self.assertLessEqual(max(long_tasks, default=0), 200, long_tasks)
        # Its final tableau of a row per scheme line is said in words, a row at most a few names
        # long: each of these rows holds a for two to four of the thousand names.
        lossless = self.driver.find_element(By.ID, "lossless")
        self.assertIn("all but {", lossless.text)
        self.assertLess(self.js("return document.querySelectorAll('#lossless .name').length"), 50 * 25)
        # A key typed at the end of the text shows within 100 ms.
        self.js("""
            const content = document.getElementById('problem');
            window.fdpreserveKeyShown = null;
            content.addEventListener('keydown', (event) => {
              const pressed = event.timeStamp;
              const observer = new MutationObserver(() => {
                observer.disconnect();
                requestAnimationFrame(() => { window.fdpreserveKeyShown = performance.now() - pressed; });
              });
              observer.observe(content, {subtree: true, childList: true, characterData: true});
            }, {once: true});""")
        editor = self.driver.find_element(By.ID, "problem")
        editor.send_keys(Keys.CONTROL, Keys.END)
        self.js("window.fdpreserveLongTasks.length = 0")
        editor.send_keys("x")
        WebDriverWait(self.driver, HANG_SECONDS).until(lambda _: self.js("return window.fdpreserveKeyShown") is not None)
        shown_after = self.js("return window.fdpreserveKeyShown")
        print(f"  a key shows after {shown_after:.0f} ms", file=sys.stderr)
        if bars:
            self.assertLessEqual(shown_after, 100)
        self.assertTrue(self.editor_text().endswith("x"))

    def open_and_measure(self, path):
        """Opens the problem file `path`, waits for its verdict and for what follows it, and
        returns the seconds to the verdict and the main thread's long tasks (ms)."""
        self.open_page()
        self.js("window.fdpreserveLongTasks.length = 0")
        checks = self.checks_started()
        started = time.monotonic()
        self.driver.find_element(By.ID, "open-file").send_keys(str(path))
        WebDriverWait(self.driver, HANG_SECONDS).until(lambda _: self.checks_started() > checks)
        WebDriverWait(self.driver, 2 * HANG_SECONDS).until(lambda _: self.state("verdict") != "stale")
        seconds = time.monotonic() - started
        self.assertEqual(self.state("verdict"), "done", self.verdict_text())
        self.js("return new Promise((resolve) => setTimeout(resolve, 1000))")
        return seconds, self.js("return window.fdpreserveLongTasks")

    def assert_responsive(self, label, seconds, long_tasks):
        """Prints the figures. Times are a benchmark's to judge, not a test's on a shared machine:
        only with FDPRESERVE_TIMING_BARS=1 (a quiet machine, run by hand) is the longest task of
        the page's thread held to 200 ms. What the tests hold always is the structure that keeps
        the thread free: warnings and marks a page at a time."""
        longest = max(long_tasks, default=0)
        print(f"\n  {label}: verdict after {seconds:.1f} s, {len(long_tasks)} long tasks, longest {longest:.0f} ms",
              file=sys.stderr)
        if os.environ.get("FDPRESERVE_TIMING_BARS") == "1":
            self.assertLessEqual(longest, 200, long_tasks)

    def diagnostic_lines(self):
        return self.js("return [...document.querySelectorAll('#diagnostics > li')].map((item) => Number(item.dataset.line))")

    def test_a_hundred_thousand_warnings_come_a_page_at_a_time(self):
        """125,000 unknown names, one a line: listing them at once overflowed the stack (the verdict
        never came), and marking them all held the page for seconds."""
        count = 125_000
        path = self.scratch / "many-warnings.txt"
        path.write_text("A\n\n" + "".join(f"A->x{i}\n" for i in range(1, count + 1)), encoding="utf-8")
        self.assert_responsive("125,000 warnings", *self.open_and_measure(path))
        self.assertIn(f"Lost: {count} of {count} dependencies", self.verdict_text())
        self.assertEqual(self.driver.find_element(By.ID, "diagnostics-heading").text,
                         f"{count} warnings about the problem text")
        self.assertEqual(self.diagnostic_lines(), list(range(3, 103)))
        self.assertEqual(self.driver.find_element(By.ID, "diagnostics-page-position").text, f"1–100 of {count}")
        self.assertEqual(self.driver.find_element(By.ID, "diagnostics-note").text,
                         f"The editor marks the first 2000 of the {count} places that they point at.")
        # The pages past those sent come from the worker.
        position = self.driver.find_element(By.ID, "diagnostics-page-position")
        while position.text != f"2001–2100 of {count}":
            self.driver.find_element(By.ID, "next-diagnostics-page").click()
        WebDriverWait(self.driver, HANG_SECONDS).until(lambda _: self.diagnostic_lines()[:1] == [2003])
        self.assertEqual(self.diagnostic_lines(), list(range(2003, 2103)))
        self.assertIn("no scheme holds the name \"x2001\"", self.driver.find_element(By.ID, "diagnostics").text)
        # Its line button takes the cursor there.
        self.driver.find_element(By.CSS_SELECTOR, "#diagnostics .line-link").click()
        self.assertEqual(self.cursor_line(), 2003)

    def test_fifty_thousand_unknown_names_on_one_line_are_one_warning_with_bounded_marks(self):
        count = 50_000
        path = self.scratch / "one-long-line.txt"
        path.write_text("A,B\n\nA->" + ",".join(f"x{i}" for i in range(1, count + 1)) + "\n", encoding="utf-8")
        self.assert_responsive("50,000 unknown names on one line", *self.open_and_measure(path))
        self.assertEqual(self.diagnostic_lines(), [3])
        self.assertIn(f"also at 3:7, 3:10, 3:13, 3:16, 3:19, 3:22, 3:25, 3:28 and {count - 9} more places",
                      self.driver.find_element(By.ID, "diagnostics").text)
        self.assertEqual(self.driver.find_element(By.ID, "diagnostics-note").text,
                         f"The editor marks the first 2000 of the {count} places that they point at.")
        self.assertLessEqual(self.js("return document.querySelectorAll('#problem .cm-lintRange-warning').length"), 2000)

    def test_memory_that_runs_out_gives_one_message_and_the_page_goes_on(self):
        """The workers' memory may grow to 24 MB and no further, as when the browser has no more to
        give: a 13 MB problem then finds no room, and the next small problem is checked as ever."""
        # The page makes its workers from a Blob of their script: this one starts with the limit.
        limited = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            (() => {
              const limit = '(() => {' +
                '  const grow = WebAssembly.Memory.prototype.grow;' +
                '  WebAssembly.Memory.prototype.grow = function (pages) {' +
                '    if (this.buffer.byteLength + pages * 65536 > 24 * 1024 * 1024) {' +
                '      throw new RangeError("WebAssembly.Memory.grow(): Maximum memory size exceeded");' +
                '    }' +
                '    return grow.call(this, pages);' +
                '  };' +
                '})();';
              const PageBlob = window.Blob;
              window.Blob = class extends PageBlob {
                constructor(parts, options) {
                  super(options && options.type === 'text/javascript' ? [limit, ...parts] : parts, options);
                }
              };
            })();"""})
        try:
            path = self.scratch / "no-room.txt"
            with path.open("wb") as problem:
                subprocess.run([sys.executable, str(GENERATOR), "lines", "0.4"], stdout=problem, check=True)
            self.open_page()
            checks = self.checks_started()
            self.driver.find_element(By.ID, "open-file").send_keys(str(path))
            WebDriverWait(self.driver, HANG_SECONDS).until(lambda _: self.checks_started() > checks)
            WebDriverWait(self.driver, HANG_SECONDS).until(
                lambda _: self.state("verdict") == "failed" and self.state("result-file") == "failed")
            self.assertEqual(self.verdict_text(), "The check failed: the check ran out of memory.")
            # Nothing of the example shown before stays beside the new text.
            self.assertEqual(self.js("return document.querySelectorAll('.answer-panel .line-link').length"), 0)
            self.assertEqual(self.js("return document.querySelectorAll('#dependencies li').length"), 0)
            self.assertEqual(self.driver.find_element(By.ID, "result-note").text,
                             "The check failed: the check ran out of memory.")
            self.set_problem((EXAMPLES / "abc-split-on-b.txt").read_text(encoding="utf-8"))
            self.assertEqual(self.result_text(), (EXAMPLES / "abc-split-on-b.expected").read_text(encoding="utf-8"))
            self.assertIn("preserved", self.verdict_text())
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": limited["identifier"]})

    # ---- offline, keyboard, phone

    def test_the_page_with_everything_inside_stays_within_300_kb_gzipped(self):
        # 248 kB before the module decided the report's facts of presentation itself (the
        # two-scheme reason among them, which the page once worked out in JavaScript): 251 kB;
        # with the warnings for other notations, comment lines and the relation beside its
        # parts: 259 kB; with warnings merged over their places and paged: 271 kB; with the passes and
        # quick fixes: 281 kB; with the relation itself (its code compiled for size, the module
        # linked with -Oz): 300.0 kB, at the bar; with the warnings' wording and the passes
        # compiled for size too: 297.1 kB; with the explanations' kept closures and the time
        # limit, each scheme's account and the lossless join's compiled for size: 298.8 kB; with
        # the Markdown and LaTeX writers for the downloads (compiled for size, 18 kB), the module's
        # code and the style sheet minified, its WebAssembly gzipped by zopfli and the module
        # built with link-time optimisation: 298.2 kB; with the writers sharing counted and
        # namesOf: 298.1 kB; with the explanations' closure by pairs (its index compiled for
        # size), their packed keeping and the chase by lhs: 298.6 kB; with the dependencies a page at
        # a time and the verdict from the result file: 299.9 kB; with the warnings' finder
        # compiled for size: 292.7 kB.
        page = (SITE / "index.html").read_bytes()
        packed = len(gzip.compress(page, 9))
        print(f"\n  the page: {len(page) / 1000:.0f} kB, {packed / 1000:.1f} kB gzipped", file=sys.stderr)
        self.assertLessEqual(packed, 300_000)

    def test_the_page_loads_nothing_but_itself(self):
        QuietHandler.requested.clear()
        # A query of its own, so that the page comes from the server and not from the cache.
        self.open_page(self.url + "?loads-nothing-else")
        self.set_problem((EXAMPLES / "lots-3nf.txt").read_text(encoding="utf-8"))
        self.assertEqual(QuietHandler.requested, ["/index.html?loads-nothing-else"])
        self.assertEqual(self.js("return performance.getEntriesByType('resource').map((entry) => entry.name)"), [])

    def test_the_page_works_from_a_file_url(self):
        self.open_page((SITE / "index.html").as_uri())
        problem = EXAMPLES / "lots-bcnf.txt"
        self.assertEqual(self.editor_text(), problem.read_text(encoding="utf-8"))
        self.assertEqual(self.result_text(), problem.with_suffix(".expected").read_text(encoding="utf-8"))
        self.assertIn("not preserved", self.verdict_text())

    def test_the_keyboard_reaches_everything_in_order_with_a_visible_focus(self):
        self.open_page()
        order = []
        for _ in range(8):
            ActionChains(self.driver).send_keys(Keys.TAB).perform()
            active = self.driver.switch_to.active_element
            order.append(active.get_attribute("id") or active.tag_name)
            # The editor draws its focus on its frame, around the text and the line numbers.
            shown = self.js("return arguments[0].closest('.cm-editor') || arguments[0]", active)
            self.assertNotEqual(shown.value_of_css_property("outline-style"), "none", order[-1])
        self.assertEqual(order[:6], ["example", "open-file", "problem", "lost-only", "button", "summary"])
        # Enter on a dependency opens it.
        item = self.driver.switch_to.active_element.find_element(By.XPATH, "./ancestor::li")
        was_open = self.js("return arguments[0].querySelector('details').open", item)
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertNotEqual(self.js("return arguments[0].querySelector('details').open", item), was_open)
        # Shift+Tab back to its line, and Enter takes the cursor there.
        ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "problem")
        self.assertEqual(self.cursor_line(), int(item.get_attribute("data-line")))

    def phone_sized(self, phone):
        """A phone's screen, 390 pixels wide (a window cannot be made that narrow), or none."""
        if phone:
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                        {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
        else:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_on_a_phone_the_verdict_shows_without_scrolling_after_an_edit(self):
        """At 390 by 844 the verdict once began at y = 798, below ten warnings a screen further
        down. Slips of one cause fold into one warning, as the command line folds them."""
        self.phone_sized(True)
        try:
            self.open_page()
            for label, text in (("an example", (EXAMPLES / "lots-bcnf.txt").read_text(encoding="utf-8")),
                                ("a blank after every comma of ten lines",
                                 "".join(f"A{i}, B{i}\n" for i in range(10)) + "\n" + "".join(f"A{i}->B{i}\n" for i in range(10))),
                                ("ten warnings of ten causes", "A,B,C\n\n" + "".join(f"A->x{i}\nB->y{i}\n" for i in range(5)))):
                with self.subTest(label):
                    self.set_problem(text)
                    self.assertEqual(self.js("return window.scrollY"), 0)
                    bottom = self.js("return document.getElementById('verdict').getBoundingClientRect().bottom")
                    self.assertLessEqual(bottom, self.js("return window.innerHeight"), label)
            self.set_problem("".join(f"A{i}, B{i}\n" for i in range(10)) + "\n" + "".join(f"A{i}->B{i}\n" for i in range(10)))
            items = self.driver.find_elements(By.CSS_SELECTOR, "#diagnostics > li")
            self.assertEqual(len(items), 1)
            self.assertIn("also at 2:4, 3:4, 4:4, 5:4, 6:4, 7:4, 8:4, 9:4 and 11 more places", items[0].text)
        finally:
            self.phone_sized(False)

    def test_a_phone_sized_window_needs_no_sideways_scrolling(self):
        self.phone_sized(True)
        try:
            self.open_page()
            self.assertEqual(self.js("return document.documentElement.clientWidth"), 390)
            for report in ("lossy", "slips", "address"):
                with self.subTest(report):
                    self.use_report(report)
                    self.assertLessEqual(self.js("return document.documentElement.scrollWidth"),
                                         self.js("return document.documentElement.clientWidth"))
            # Long names make the tables of a lost dependency wider than the screen: they scroll
            # in their own boxes, and every sentence around them wraps within the page.
            self.js("window.fdpreserveReportTransform = null;")
            self.set_problem("Customer_identifier,Banker_name_and_title\nBanker_name_and_title,Branch_name_and_city\n"
                             "Account_number_and_kind,Account_balance_in_cents\n\n"
                             "Customer_identifier->Banker_name_and_title\nBanker_name_and_title->Branch_name_and_city\n"
                             "Customer_identifier->Account_number_and_kind\n")
            self.assertTrue(self.js("return document.querySelector('#dependencies details[open]') !== null"))
            self.assertGreater(self.js("return document.querySelector('#dependencies .derivation').offsetWidth"), 390)
            overflowing = self.js(
                "const width = document.documentElement.clientWidth;"
                "return [...document.querySelectorAll('p, caption, h2, h3, summary, li')]"
                ".filter((node) => !node.closest('.grid-scroll') && node.getBoundingClientRect().right > width + 1)"
                ".map((node) => node.tagName + ': ' + node.textContent.slice(0, 60));")
            self.assertEqual(overflowing, [])
        finally:
            self.phone_sized(False)

    # ---- a page anyone can use

    def prefer_dark(self, dark):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": [
            {"name": "prefers-color-scheme", "value": "dark" if dark else "light"}]})

    def serious_violations(self):
        """axe-core's violations of impact serious or critical on the page as it stands."""
        self.js(AXE.read_text(encoding="utf-8"))
        violations = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document, {resultTypes: ['violations']}).then("
            "  (result) => done(result.violations.map((v) => ({id: v.id, impact: v.impact,"
            "                                                   nodes: v.nodes.map((n) => n.target.join(' '))}))),"
            "  (error) => done([{id: 'axe failed: ' + error, impact: 'critical', nodes: []}]));")
        return [v for v in violations if v["impact"] in ("serious", "critical")]

    def test_the_accessibility_audit_finds_nothing_serious_in_light_and_dark(self):
        self.driver.set_script_timeout(HANG_SECONDS)
        try:
            for dark in (False, True):
                self.prefer_dark(dark)
                self.open_page()
                self.assertEqual(self.js("return matchMedia('(prefers-color-scheme: dark)').matches"), dark)
                # An example with a lost dependency expanded, the lossless tableau and the
                # diagnostics shown.
                for report in ("lossy", "slips"):
                    with self.subTest(report, dark=dark):
                        self.use_report(report)
                        self.assertTrue(self.js("return document.querySelector('#dependencies details[open]') !== null"))
                        self.assertEqual(self.serious_violations(), [])
                self.dependency_item(4).find_element(By.CSS_SELECTOR, ".line-link").click()
                with self.subTest("the editor with a line marked", dark=dark):
                    self.assertEqual(self.serious_violations(), [])
                self.js("window.fdpreserveReportTransform = null;")
                self.set_problem((EXAMPLES / "lots-bcnf.txt").read_text(encoding="utf-8"))
                self.open_relation()
                with self.subTest("the relation itself", dark=dark):
                    self.assertEqual(self.serious_violations(), [])
        finally:
            self.prefer_dark(False)

    def test_dark_mode_follows_the_system(self):
        colors = {}
        try:
            for dark in (False, True):
                self.prefer_dark(dark)
                self.open_page()
                colors[dark] = self.js("const style = getComputedStyle(document.body);"
                                       "const editor = getComputedStyle(document.querySelector('.cm-editor'));"
                                       "return [style.backgroundColor, style.color, editor.backgroundColor]")
        finally:
            self.prefer_dark(False)
        self.assertEqual(colors[False], ["rgb(251, 251, 248)", "rgb(28, 28, 28)", "rgb(251, 251, 248)"])
        self.assertEqual(colors[True], ["rgb(27, 27, 29)", "rgb(232, 232, 228)", "rgb(27, 27, 29)"])

    def test_the_verdict_is_announced(self):
        self.open_page()
        verdict = self.driver.find_element(By.ID, "verdict")
        self.assertEqual((verdict.get_attribute("role"), verdict.get_attribute("aria-live")), ("status", "polite"))
        self.set_problem("A,B\n\nA->B\n")
        self.assertIn("Dependencies preserved", verdict.text)

    def test_screenshots_for_the_documentation(self):
        """Saves docs/page-desktop.png, docs/page-phone.png and docs/page-dark.png into the folder
        that FDPRESERVE_SCREENSHOTS names; skipped without it."""
        folder = os.environ.get("FDPRESERVE_SCREENSHOTS")
        if not folder:
            self.skipTest("FDPRESERVE_SCREENSHOTS names no folder")
        shots = [("page-desktop.png", False, False), ("page-phone.png", True, False), ("page-dark.png", False, True)]
        try:
            for name, phone, dark in shots:
                self.phone_sized(phone)
                self.prefer_dark(dark)
                self.open_page()
                self.use_report("address")
                self.driver.save_screenshot(str(pathlib.Path(folder) / name))
        finally:
            self.prefer_dark(False)
            self.phone_sized(False)

def main():
    missing = [path for path in (CHROMIUM, CHROMEDRIVER) if not os.path.exists(path)]
    if webdriver is None:
        missing.append("python3-selenium")
    if missing:
        print("page_test.py: needs " + ", ".join(missing) + " (apt-get install chromium "
              "chromium-driver python3-selenium)", file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") else SKIP)
    program = unittest.main(argv=[sys.argv[0], "-v", *sys.argv[7:]], exit=False)
    sys.exit(0 if program.result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
