// The page's wiring: a change of the problem starts a check, the answers fill the views. Runs
// after the assembler's constants: BUNDLED_EXAMPLES, DEFAULT_EXAMPLE and WORKER_SOURCE.
//
// For tests and scripts: #problem is the editor, #verdict the verdict, #result-file the result
// file's text; each of the last two has data-state "stale" from the moment the problem changes
// until its answer is shown ("done"), or "stopped" or "failed". The body's data-checks counts
// the checks started.

// Typing waits this long for the next key before the problem is checked.
const TYPING_PAUSE_MS = 250;
// A check that takes longer than this shows its progress and the Stop button.
const SHOW_PROGRESS_AFTER_MS = 200;

const byId = (id) => document.getElementById(id);

const schemeGrid = createSchemeGrid(byId('picture'), byId('picture-focus'));
let currentReport = null;
const explanation = createExplanationView(
  {verdict: byId('verdict'), list: byId('dependencies'), lostOnly: byId('lost-only'),
   pager: byId('pager'), previous: byId('previous-page'), next: byId('next-page'),
   position: byId('page-position')},
  (dependency) => schemeGrid.show(currentReport, explanation.names(), dependency));
const resultFile = createResultFileView(
  {text: byId('result-file'), note: byId('result-note'), downloadResult: byId('download-result'),
   downloadJson: byId('download-json')});

const status = {box: byId('status'), text: byId('status-text'), time: byId('status-time'),
                stop: byId('stop'), again: byId('check-again')};
let firstVerdictShown = false;
// Set from an edit until its check starts: answers that come meanwhile are for an older text.
let editWaiting = false;

function showExplanation(json) {
  try {
    currentReport = JSON.parse(json);
  } catch (error) {
    explanation.showMessage('The report could not be read: ' + error.message, 'failed');
    byId('verdict').dataset.state = 'failed';
    return;
  }
  explanation.show(currentReport);
  resultFile.showJson(json);
  byId('verdict').dataset.state = 'done';
  if (!firstVerdictShown) {
    firstVerdictShown = true;
    performance.mark('fdpreserve-first-verdict');
  }
}

function onAnswer(answer) {
  if (editWaiting) {
    return;
  }
  if (answer.error !== undefined) {
    const message = 'The check failed: ' + answer.error + '.';
    if (answer.kind === 'explanation') {
      explanation.showMessage(message, 'failed');
      byId('verdict').dataset.state = 'failed';
    } else {
      resultFile.showMessage(message, 'failed');
    }
  } else if (answer.kind === 'explanation') {
    showExplanation(answer.json);
  } else {
    resultFile.showResult(answer.bytes);
  }
}

// The status box says what is under way, with its time and the Stop button; what Stop ended; or
// how long the last check took. It keeps its room when it says little, so that neither the
// verdict nor the Stop button jumps as checks come and go. `kind`: idle, busy or stopped.
function setStatus(kind, text, time) {
  status.box.className = 'status ' + kind;
  if (status.text.textContent !== text) {
    status.text.textContent = text;  // a live region: only real changes are announced
  }
  status.time.textContent = time;
  status.stop.hidden = kind !== 'busy';
  status.again.hidden = kind !== 'stopped';
}

function describeTime(milliseconds) {
  return milliseconds < 1000 ? Math.round(milliseconds) + ' ms' : (milliseconds / 1000).toFixed(1) + ' s';
}

function describeWork(busy) {
  if (busy.length === 2) {
    return 'Checking the problem…';
  }
  return busy[0] === 'explanation' ? 'Explaining the dependencies…' : 'Writing the result file…';
}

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
  if (byId('verdict').dataset.state === 'stale') {
    explanation.showMessage('Checking…', 'pending');
  }
  setStatus('busy', describeWork(busy), (elapsedMs / 1000).toFixed(1) + ' s');
}

const checker = createChecker(WORKER_SOURCE, onAnswer, onStatus);

function checkNow() {
  document.body.dataset.checks = Number(document.body.dataset.checks || 0) + 1;
  editWaiting = false;
  checkAfterTyping.cancel();
  byId('verdict').dataset.state = 'stale';
  resultFile.expect(input.stem());
  resultFile.forgetJson();
  if (status.box.classList.contains('stopped')) {
    setStatus('idle', '', '');
  }
  checker.check(input.bytes());
}
const checkAfterTyping = debounced(checkNow, TYPING_PAUSE_MS);

const input = createProblemInput(
  {editor: byId('problem'), examples: byId('example'), fileInput: byId('open-file'),
   note: byId('input-note')},
  BUNDLED_EXAMPLES, (immediately) => {
    // What is shown no longer belongs to the text from this moment on.
    byId('verdict').dataset.state = 'stale';
    byId('result-file').dataset.state = 'stale';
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
  // An edit still waiting for its check is stopped with the rest: nothing starts by itself.
  checkAfterTyping.cancel();
  editWaiting = false;
  if (byId('verdict').dataset.state !== 'done') {
    explanation.showMessage('Stopped: no verdict for this problem.', 'stopped');
    byId('verdict').dataset.state = 'stopped';
  }
  if (byId('result-file').dataset.state !== 'done') {
    resultFile.showMessage('Stopped before the result file was written.', 'stopped');
  }
  setStatus('stopped', `Stopped after ${elapsed}. Edit the problem, or check it again.`, '');
  status.again.focus();
});
status.again.addEventListener('click', () => {
  // The button goes away with the check it starts; the editor is where the user goes on.
  byId('problem').focus();
  checkNow();
});

input.loadExample(DEFAULT_EXAMPLE);
