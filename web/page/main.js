// @ts-check
// The page's wiring: a change of the problem starts a check, the answers fill the views.
//
// For tests and scripts: #problem is the editor's text, #verdict the verdict, #result-file the
// result file's text; each of the last two has data-state "stale" from the moment the problem
// changes until its answer is shown ("done"), or "stopped" or "failed"; #verdict's data-verdict
// ("preserved" or "not preserved") is set once the text's verdict shows, which on a large
// problem is before its explanation, from the result file. The body's data-checks counts the
// checks started. The sections of a report have data-report "checking" while a newer
// text is checked and "older" once that check is stopped (stale_marks.js).

import {BUNDLED_EXAMPLES, DEFAULT_EXAMPLE, WORKER_SOURCE} from 'fdpreserve:assets';
import {createChecker} from './checker.js';
import {createDiagnosticsView} from './diagnostics_view.js';
import {debounced} from './dom.js';
import {createProblemEditor} from './editor.js';
import {createExplanationView} from './explanation_view.js';
import {createLosslessView} from './lossless_view.js';
import {createReportAccess} from './cut_report.js';
import {createProblemInput} from './problem_input.js';
import {createRelationView} from './relation_view.js';
import {createReportDownloads} from './report_downloads.js';
import {createResultFileView} from './result_file_view.js';
import {createSchemeGrid} from './scheme_grid.js';
import {createSchemesView} from './schemes_view.js';
import {createStaleMarks} from './stale_marks.js';
import {createTraceView} from './trace_view.js';

/** @typedef {import('./cut_report.js').ReportAccess} ReportAccess */
/** @typedef {import('./cut_report.js').ExplanationAnswer} ExplanationAnswer */
/** @typedef {import('./cut_report.js').CheckAnswer} CheckAnswer */

// Typing waits this long for the next key before the problem is checked.
const TYPING_PAUSE_MS = 250;
// A check that takes longer than this shows its progress and the Stop button.
const SHOW_PROGRESS_AFTER_MS = 200;

// Every id asked for is one of the page's own (index.html).
const byId = (/** @type {string} */ id) => /** @type {HTMLElement} */ (document.getElementById(id));
const button = (/** @type {string} */ id) => /** @type {HTMLButtonElement} */ (byId(id));

// Set after the editor, which calls it back from its first edit on: never null when used.
/** @type {ReturnType<typeof createProblemInput>} */
let input = /** @type {any} */ (null);
const editor = createProblemEditor(byId('problem-editor'), {
  labelId: 'problem-label', noteId: 'input-note',
  onEdit: () => input.edited(),
  onCursorLine: (/** @type {number} */ line) => {
    if (reportIsCurrent()) {
      explanation.focusLine(line);
    }
  },
});
// The report shown belongs to the text in the editor: its lines are the text's lines. Until then
// no line of it moves the editor.
const reportIsCurrent = () => byId('verdict').dataset.state === 'done';
const goToLine = (/** @type {number} */ line) => {
  if (reportIsCurrent()) {
    editor.goToLine(line);
  }
};

// A quick fix writes into the text only what a report of that very text says.
const applyFix = (/** @type {import('./cut_report.js').Diagnostic} */ diagnostic) => {
  if (reportIsCurrent()) {
    editor.applyFix(diagnostic);
  }
};

const schemeGrid = createSchemeGrid(byId('picture'), byId('picture-focus'), goToLine);
const schemesView = createSchemesView(
  {section: byId('schemes'), list: byId('scheme-accounts'),
   pager: byId('scheme-pager'), previous: button('previous-scheme-page'), next: button('next-scheme-page'),
   position: byId('scheme-page-position')}, goToLine);
const losslessView = createLosslessView(byId('lossless'), byId('lossless-heading'), byId('lossless-body'));
const diagnosticsView = createDiagnosticsView(
  {list: byId('diagnostics'), heading: byId('diagnostics-heading'), note: byId('diagnostics-note'),
   pager: byId('diagnostics-pager'), previous: button('previous-diagnostics-page'), next: button('next-diagnostics-page'),
   position: byId('diagnostics-page-position')}, goToLine, applyFix);
const traceView = createTraceView({section: byId('trace'), body: byId('trace-body')});
// A proposal of the relation goes into the editor as an edit of the user's, which undo takes back.
const relationView = createRelationView(
  {section: byId('relation'), details: /** @type {HTMLDetailsElement} */ (byId('relation-details')), body: byId('relation-body')},
  (/** @type {string} */ text) => {
    if (reportIsCurrent()) {
      editor.writeText(text);
    }
  });
const staleMarks = createStaleMarks(['diagnostics-box', 'dependencies-section', 'lossless', 'picture-section', 'trace', 'schemes',
                                     'relation'].map(byId));
/** @type {ReportAccess['report'] | null} */
let currentReport = null;
/** @type {string[] | null} */
let currentNames = null;
let currentNameCount = 0;
const explanation = createExplanationView(
  {verdict: byId('verdict'), list: byId('dependencies'), lostOnly: /** @type {HTMLInputElement} */ (byId('lost-only')),
   pager: byId('pager'), previous: button('previous-page'), next: button('next-page'),
   position: byId('page-position')},
  {onFocus: (dependency, index) => {
    schemeGrid.show(currentReport, currentNames, currentNameCount, dependency);
    traceView.focus(dependency, index);
  },
   onGoToLine: goToLine});
const resultFile = createResultFileView(
  {text: byId('result-file'), note: byId('result-note'), more: byId('result-more'), downloadResult: byId('download-result')});
const reportDownloads = createReportDownloads(
  {json: button('download-json'), markdown: button('download-markdown'), latex: button('download-latex')},
  byId('download-note'), 'explanation');
const relationDownloads = createReportDownloads(
  {json: button('download-relation-json'), markdown: button('download-relation-markdown'),
   latex: button('download-relation-latex')}, byId('relation-download-note'), 'relation');

const status = {box: byId('status'), text: byId('status-text'), time: byId('status-time'),
                stop: byId('stop'), again: byId('check-again')};
let firstVerdictShown = false;
// Whether the current text's verdict, from its result file, waits to be shown before its
// explanation (an answer taken from the result file's last word), or is shown.
/** @type {boolean | null} */
let earlyVerdict = null;
let earlyVerdictShown = false;
// Set from an edit until its check starts: answers that come meanwhile are for an older text.
let editWaiting = false;

// `answer`: the worker's ExplanationAnswer (cut_report.js): the report's text for the download,
// and what the views need, parsed, sorted and cut to size in the worker.
/** @param {ExplanationAnswer} answer */
function showExplanation(answer) {
  const access = createReportAccess(answer.report, (query) => checker.ask(answer.job, query));
  currentReport = access.report;
  currentNames = answer.names;
  currentNameCount = answer.nameCount;
  // Current before the views draw, so that their line buttons work at once.
  byId('verdict').dataset.state = 'done';
  staleMarks.current();
  const exact = input.showsExactBytes();
  // Over bytes that the editor does not hold, the diagnostics' lines and columns are the file's,
  // not the editor's: they are listed, not drawn.
  const marked = editor.showDiagnostics(exact ? currentReport.diagnostics : [], applyFix);
  diagnosticsView.show(access, exact, marked);
  schemesView.show(access);
  traceView.show(access);
  relationView.show(access);
  explanation.show(access, currentNames, currentNameCount);
  losslessView.show(currentReport, currentNames, currentNameCount);
  const problemName = {file: input.fileName(), stem: input.stem()};
  byId('download-name').textContent = problemName.file;
  reportDownloads.show(access, problemName, answer.json);
  relationDownloads.show(access, problemName);
  if (!firstVerdictShown) {
    firstVerdictShown = true;
    performance.mark('fdpreserve-first-verdict');
  }
}

// Takes every report off the page: after a failed check nothing of an older problem may stay
// beside the new text, least of all a line button into it.
function clearReport() {
  currentReport = null;
  currentNames = null;
  currentNameCount = 0;
  staleMarks.current();
  editor.showDiagnostics([]);
  diagnosticsView.show(null, false, 0);
  schemesView.show(null);
  traceView.show(null);
  relationView.show(null);
  relationDownloads.forget();
  explanation.clear();
  losslessView.show(null, null, 0);
  schemeGrid.show(null);
}

/** @param {string} reason */
function explanationFailed(reason) {
  clearReport();
  explanation.showMessage('The check failed: ' + reason + '.', 'failed');
  byId('verdict').dataset.state = 'failed';
}

// The verdict shown no longer belongs to the text: nothing known of the new one yet.
function verdictIsStale() {
  byId('verdict').dataset.state = 'stale';
  delete byId('verdict').dataset.verdict;
  earlyVerdict = null;
  earlyVerdictShown = false;
}

// The result file ends in the verdict word (docs/problem-file.md); true when it says preserved.
/** @param {Uint8Array} bytes */
function verdictOfResult(bytes) {
  const tail = String.fromCharCode(...bytes.subarray(-15));
  return tail === 'nem fugosegorzo' ? false : tail.endsWith('fuggosegorzo') ? true : null;
}

// Shows the verdict that the result file gave, while the explanation is still under way. Not
// within the first SHOW_PROGRESS_AFTER_MS: a small problem's explanation comes as soon, and the
// verdict is said once, with its detail.
/** @param {number} elapsedMs */
function showEarlyVerdict(elapsedMs) {
  if (earlyVerdict !== null && !earlyVerdictShown && elapsedMs >= SHOW_PROGRESS_AFTER_MS
      && byId('verdict').dataset.state === 'stale') {
    earlyVerdictShown = true;
    explanation.showVerdict(earlyVerdict, 'Explaining the dependencies…');
  }
}

// Shows the explanation once the editor holds its text (an opened file's comes a slice at a time
// beside its check), unless a newer check started meanwhile.
/** @param {ExplanationAnswer} answer */
function showExplanationOnceShown(answer) {
  const mine = checksAsked;
  input.afterShown(() => {
    if (mine !== checksAsked || editWaiting) {
      return;
    }
    try {
      showExplanation(answer);
    } catch (error) {
      // A report that the page cannot draw (a bug, or a browser out of memory) is a failed
      // check, said as one, rather than a verdict that stays "Checking…".
      console.error(error);
      explanationFailed('the page could not show the report (' + String(error) + ')');
    }
  });
}

/** @param {CheckAnswer} answer */
function onAnswer(answer) {
  // An answer that comes while a newer text waits for its check, or is taken out of the editor
  // for it, is an older text's.
  if (editWaiting || checkSent !== checksAsked) {
    return;
  }
  if ('error' in answer) {
    if (answer.kind === 'explanation') {
      explanationFailed(answer.error);
    } else {
      resultFile.showMessage('The check failed: ' + answer.error + '.', 'failed');
    }
  } else if (answer.kind === 'explanation') {
    showExplanationOnceShown(answer);
  } else {
    resultFile.showResult(answer.bytes);
    earlyVerdict = verdictOfResult(answer.bytes);
    showEarlyVerdict(performance.now() - checkStartedAt);
  }
}

// The status box says what is under way, with its time and the Stop button; what Stop ended; or
// how long the last check took. It keeps its room when it says little, so that neither the
// verdict nor the Stop button jumps as checks come and go. `kind`: idle, busy or stopped.
/**
 * @param {string} kind
 * @param {string} text
 * @param {string} time
 */
function setStatus(kind, text, time) {
  status.box.className = 'status ' + kind;
  if (status.text.textContent !== text) {
    status.text.textContent = text;  // a live region: only real changes are announced
  }
  status.time.textContent = time;
  status.stop.hidden = kind !== 'busy';
  status.again.hidden = kind !== 'stopped';
}

/** @param {number} milliseconds */
function describeTime(milliseconds) {
  return milliseconds < 1000 ? Math.round(milliseconds) + ' ms' : (milliseconds / 1000).toFixed(1) + ' s';
}

/** @param {string[]} busy */
function describeWork(busy) {
  if (busy.length === 2) {
    return 'Checking the problem…';
  }
  return busy[0] === 'explanation' ? 'Explaining the dependencies…' : 'Writing the result file…';
}

/** @param {{busy: string[], elapsedMs: number}} status */
function onStatus({busy, elapsedMs}) {
  if (busy.length === 0) {
    if (!status.box.classList.contains('stopped')) {
      setStatus('idle', `Checked in ${describeTime(elapsedMs)}.`, '');
    }
    return;
  }
  if (elapsedMs < SHOW_PROGRESS_AFTER_MS) {
    return;
  }
  showEarlyVerdict(elapsedMs);
  if (byId('verdict').dataset.state === 'stale' && !earlyVerdictShown) {
    explanation.showMessage('Checking…', 'pending');
  }
  setStatus('busy', describeWork(busy), (elapsedMs / 1000).toFixed(1) + ' s');
}

const checker = createChecker(WORKER_SOURCE, onAnswer, onStatus);

// Counts the checks asked for, so that one still taking a long text out of the editor gives way
// to a newer one.
let checksAsked = 0;
// Which of them the workers have, and since when.
let checkSent = 0;
let checkStartedAt = 0;

async function checkNow() {
  document.body.dataset.checks = String(Number(document.body.dataset.checks || 0) + 1);
  checksAsked += 1;
  const mine = checksAsked;
  editWaiting = false;
  checkAfterTyping.cancel();
  verdictIsStale();
  if (currentReport !== null) {
    staleMarks.checking();
  }
  resultFile.expect(input.stem());
  reportDownloads.forget();
  relationDownloads.forget();
  if (status.box.classList.contains('stopped')) {
    setStatus('idle', '', '');
  }
  const problem = await input.problem();
  if (mine === checksAsked) {
    checkSent = mine;
    checkStartedAt = performance.now();
    checker.check(problem);
  }
}
const checkAfterTyping = debounced(checkNow, TYPING_PAUSE_MS);

input = createProblemInput(
  {examples: byId('example'), fileInput: byId('open-file'), note: byId('input-note')},
  editor, BUNDLED_EXAMPLES, (/** @type {boolean} */ immediately) => {
    // What is shown no longer belongs to the text from this moment on.
    verdictIsStale();
    byId('result-file').dataset.state = 'stale';
    if (currentReport !== null) {
      staleMarks.checking();
    }
    if (immediately) {
      checkNow();
    } else {
      editWaiting = true;
      checkAfterTyping();
    }
  });

status.stop.addEventListener('click', () => {
  const elapsed = status.time.textContent;
  checker.stop();
  // An edit still waiting for its check is stopped with the rest, and so is a check still taking
  // its text out of the editor: nothing starts by itself.
  checkAfterTyping.cancel();
  checksAsked += 1;
  editWaiting = false;
  if (byId('verdict').dataset.state !== 'done') {
    if (earlyVerdictShown) {
      explanation.showVerdict(/** @type {boolean} */ (earlyVerdict), 'Stopped before the dependencies were explained.');
    } else {
      explanation.showMessage('Stopped: no verdict for this problem.', 'stopped');
    }
    byId('verdict').dataset.state = 'stopped';
    if (currentReport !== null) {
      staleMarks.stopped();
    }
  }
  if (byId('result-file').dataset.state !== 'done') {
    resultFile.showMessage('Stopped before the result file was written.', 'stopped');
  }
  setStatus('stopped', `Stopped after ${elapsed}. Edit the problem, or check it again.`, '');
  status.again.focus();
});
status.again.addEventListener('click', () => {
  // The button goes away with the check it starts; the editor is where the user goes on.
  editor.view.focus();
  checkNow();
});

input.loadExample(DEFAULT_EXAMPLE);
