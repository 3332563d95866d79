#!/usr/bin/env python3
"""The page in headless Chromium, served from 127.0.0.1 and opened from a file:// URL.

    page_test.py SITE_DIR MODULE EXAMPLES_DIR NODE GENERATOR

Every bundled example, put in the editor, must give the verdict, the lost dependencies and the
result file of the command-line tool (the expected files, and the module's JSON report under
NODE); the explanation, the picture, opening a file, stopping a long check, a large problem, the
keyboard and a phone-sized window are checked as a user meets them. GENERATOR is
bench/generate_problem.py, for the long check.

Needs Debian's chromium, chromium-driver and python3-selenium. Without them the test is skipped
(exit status 77), except under CI, where that is a failure.
"""

import functools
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
    from selenium.common.exceptions import TimeoutException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import Select, WebDriverWait
except ImportError:
    webdriver = None

SITE, MODULE, EXAMPLES, NODE, GENERATOR = (pathlib.Path(arg).resolve() for arg in sys.argv[1:6])
VERDICT_OF_WORD = {"fuggosegorzo": "preserved", "nem fugosegorzo": "not preserved"}
# How long a check of a small problem may take before the test calls it hung: far beyond any
# real run, so that only a page that never answers fails on it.
HANG_SECONDS = 60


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
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(downloads)})
    return driver


def module_report(problem_bytes):
    """The module's JSON report, under node."""
    with tempfile.NamedTemporaryFile() as problem:
        problem.write(problem_bytes)
        problem.flush()
        run = subprocess.run([str(NODE), str(pathlib.Path(__file__).with_name("explain_problem.js")),
                              str(MODULE), problem.name], capture_output=True, check=True)
    return json.loads(run.stdout)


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

    def set_problem(self, text):
        """Puts `text` in the editor as a paste would, and waits for its check."""
        self.js("const editor = document.getElementById('problem');"
                "editor.value = arguments[0];"
                "editor.dispatchEvent(new Event('input', {bubbles: true}));", text)
        self.wait_until_checked()

    def verdict_text(self):
        return self.driver.find_element(By.ID, "verdict").text

    def result_text(self):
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
        self.assertEqual(self.result_text(), expected_result.decode("utf-8", "replace"), label)
        report = module_report(problem_bytes)
        self.assertEqual(report["verdict"], VERDICT_OF_WORD[word], label)
        self.assertEqual(self.lost_lines_on_page(),
                         [d["line"] for d in report["dependencies"] if not d["preserved"]], label)

    # ---- the examples

    def test_every_example_gives_the_tools_verdict_lost_dependencies_and_result_file(self):
        self.open_page()
        for problem in examples():
            with self.subTest(problem.stem):
                self.set_problem(problem.read_text(encoding="utf-8"))
                self.assert_agrees_with_tool(problem.stem, problem.read_bytes(),
                                             problem.with_suffix(".expected").read_bytes())

    def test_an_example_typed_key_by_key(self):
        self.open_page()
        problem = EXAMPLES / "city-street-zip.txt"
        editor = self.driver.find_element(By.ID, "problem")
        editor.clear()
        editor.send_keys(problem.read_text(encoding="utf-8"))
        self.wait_until_checked()
        self.assertEqual(editor.get_attribute("value"), problem.read_text(encoding="utf-8"))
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
                self.assertEqual(self.driver.find_element(By.ID, "problem").get_attribute("value"),
                                 problem.read_text(encoding="utf-8"))
                self.assertEqual(self.result_text(),
                                 problem.with_suffix(".expected").read_text(encoding="utf-8"))

    # ---- the explanation and the picture

    def dependency_item(self, line):
        return self.driver.find_element(By.CSS_SELECTOR, f"#dependencies .dependency[data-line='{line}']")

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
        self.assertEqual([row.text.split() for row in rows], [["t₁", "a", "a", "a"], ["t₂", "b", "a", "b"]])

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

    def test_names_are_escaped_as_the_command_line_escapes_them(self):
        self.open_page()
        # A right-to-left override, a combining grapheme joiner, a Hangul filler, a backslash and
        # the name of two quotes beside the empty name.
        self.set_problem('a\u202eb,x\u034fy,\u3164,\\x41,"",\n\n"",\\x41->a\u202eb,x\u034fy,\u3164\n')
        self.dependency_item(3).find_element(By.TAG_NAME, "summary").click()
        shown = self.js("return [...document.querySelectorAll('#dependencies .name')]"
                        ".map((name) => name.textContent)")
        for expected in ('a\\xe2\\x80\\xaeb', 'x\\xcd\\x8fy', '\\xe3\\x85\\xa4', '\\x5cx41',
                         '\\x22\\x22', '""'):
            self.assertIn(expected, shown)
        text = self.js("return document.getElementById('dependencies').textContent")
        for hidden in ("\u202e", "\u034f", "\u3164"):
            self.assertNotIn(hidden, text)

    # ---- where the problem comes from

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
                self.driver.find_element(By.ID, "download-result").click()
                download = self.downloads / (pathlib.Path(name).stem + ".result.txt")
                # Chromium makes the file empty first and writes it through a .crdownload file.
                WebDriverWait(self.driver, HANG_SECONDS).until(
                    lambda _: download.exists() and download.stat().st_size > 0
                    and not list(self.downloads.glob("*.crdownload")))
                self.assertEqual(download.read_bytes(), expected)

    # ---- long checks

    def test_a_long_check_shows_its_progress_and_stops(self):
        self.open_page()
        chain = subprocess.run([sys.executable, str(GENERATOR), "chain", "3"], capture_output=True,
                               check=True, text=True).stdout
        self.js("const editor = document.getElementById('problem');"
                "editor.value = arguments[0];"
                "editor.dispatchEvent(new Event('input', {bubbles: true}));", chain)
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
        self.assertEqual(editor.get_attribute("value"), chain + "\n")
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

    def test_typing_during_a_check_gives_the_answer_for_the_final_text(self):
        self.open_page()
        problem = "".join(f"A{i},B{i}\n" for i in range(3000)) + "\n" + \
            "".join(f"A{i}->B{i}\n" for i in range(3000))
        self.js("const editor = document.getElementById('problem');"
                "editor.value = arguments[0];"
                "editor.dispatchEvent(new Event('input', {bubbles: true}));", problem)
        editor = self.driver.find_element(By.ID, "problem")
        editor.send_keys(Keys.CONTROL, Keys.END)
        editor.send_keys("A0->C0\n")
        self.wait_until_checked()
        final = (problem + "A0->C0\n").encode()
        self.assertEqual(editor.get_attribute("value").encode(), final)
        self.assertIn("not preserved", self.verdict_text())
        self.assertEqual(self.result_text(), (problem + "A0->C0\n\n\nnem fugosegorzo"))

    # ---- offline, keyboard, phone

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
        self.assertEqual(self.driver.find_element(By.ID, "problem").get_attribute("value"),
                         problem.read_text(encoding="utf-8"))
        self.assertEqual(self.result_text(), problem.with_suffix(".expected").read_text(encoding="utf-8"))
        self.assertIn("not preserved", self.verdict_text())

    def test_the_keyboard_reaches_everything_in_order_with_a_visible_focus(self):
        self.open_page()
        order = []
        for _ in range(8):
            ActionChains(self.driver).send_keys(Keys.TAB).perform()
            active = self.driver.switch_to.active_element
            order.append(active.get_attribute("id") or active.tag_name)
            self.assertNotEqual(active.value_of_css_property("outline-style"), "none", order[-1])
        self.assertEqual(order[:4], ["example", "open-file", "problem", "lost-only"])
        self.assertEqual(order[4], "summary")
        # Enter on a dependency opens it.
        item = self.driver.switch_to.active_element.find_element(By.XPATH, "./ancestor::li")
        was_open = self.js("return arguments[0].querySelector('details').open", item)
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertNotEqual(self.js("return arguments[0].querySelector('details').open", item), was_open)

    def test_a_phone_sized_window_needs_no_sideways_scrolling(self):
        self.driver.set_window_size(390, 844)
        try:
            self.open_page()
            self.assertLessEqual(self.js("return document.documentElement.scrollWidth"),
                                 self.js("return window.innerWidth"))
        finally:
            self.driver.set_window_size(1280, 1000)


def main():
    missing = [path for path in (CHROMIUM, CHROMEDRIVER) if not os.path.exists(path)]
    if webdriver is None:
        missing.append("python3-selenium")
    if missing:
        print("page_test.py: needs " + ", ".join(missing) + " (apt-get install chromium "
              "chromium-driver python3-selenium)", file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") else SKIP)
    program = unittest.main(argv=[sys.argv[0], "-v"], exit=False)
    sys.exit(0 if program.result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
