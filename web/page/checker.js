// The checks run in two workers, so the page never waits for the library: one writes the JSON
// report (whose verdict the user wants first), the other the result file, which can take seconds
// on a hard problem. A call into WebAssembly cannot be interrupted, so a worker that is still busy
// when a newer problem comes, or when the user stops it, is ended and replaced by a fresh one.

const CHECK_KINDS = ['explanation', 'result-file'];

// `workerSource` is the text of the worker (the module and web/worker.js). `onAnswer({kind, json |
// bytes | error})` gets each answer for the latest problem only; `onStatus({busy, elapsedMs})` is
// told which kinds are still running, at least every tenth of a second while one is.
export function createChecker(workerSource, onAnswer, onStatus) {
  // A blob made from the page's own text: workers load from it over http and from file:// alike.
  const workerUrl = URL.createObjectURL(new Blob([workerSource], {type: 'text/javascript'}));
  const lanes = CHECK_KINDS.map((kind) => ({kind, worker: null, job: 0, busy: false}));
  let latestJob = 0;
  // Questions to the explanation's worker about its last report, by number: {resolve, reject}. A
  // worker that is replaced takes its report with it: its unanswered questions fail.
  const questions = new Map();
  let lastQuestion = 0;
  let startedAt = 0;
  let ticker = 0;

  function spawn(lane) {
    lane.worker = new Worker(workerUrl);
    lane.worker.onmessage = (event) => {
      if (event.data.ask !== undefined) {
        const question = questions.get(event.data.ask);
        questions.delete(event.data.ask);
        if (question && event.data.error !== undefined) {
          question.reject(new Error(event.data.error));
        } else if (question) {
          question.resolve(event.data.items);
        }
        return;
      }
      finish(lane, event.data);
    };
    lane.worker.onerror = (event) => {
      event.preventDefault();
      finish(lane, {job: lane.job, kind: lane.kind, error: event.message || 'the worker failed'});
    };
  }

  function replace(lane) {
    lane.worker.terminate();
    lane.busy = false;
    if (lane === lanes[0]) {
      for (const question of questions.values()) {
        question.reject(new Error('the report is no longer at hand (its worker was stopped); check the problem again'));
      }
      questions.clear();
    }
    spawn(lane);
  }

  function finish(lane, answer) {
    if (answer.job !== lane.job || !lane.busy) {
      return;  // an answer to a problem that has been replaced since
    }
    lane.busy = false;
    if (answer.error !== undefined) {
      replace(lane);  // the module may be left in any state after a failed call
    }
    onAnswer(answer);
    report();
  }

  function busyKinds() {
    return lanes.filter((lane) => lane.busy).map((lane) => lane.kind);
  }

  function report() {
    const busy = busyKinds();
    if (busy.length === 0) {
      clearInterval(ticker);
      ticker = 0;
    }
    onStatus({busy, elapsedMs: performance.now() - startedAt});
  }

  lanes.forEach(spawn);

  return {
    // Checks `problem`, {bytes} (a Uint8Array) or {text} (checked as its UTF-8, which the workers
    // make), dropping whatever is still running for an older problem.
    check(problem) {
      latestJob += 1;
      startedAt = performance.now();
      for (const lane of lanes) {
        if (lane.busy) {
          replace(lane);
        }
        lane.job = latestJob;
        lane.busy = true;
        lane.worker.postMessage({job: latestJob, kind: lane.kind, ...problem});
      }
      if (ticker === 0) {
        ticker = setInterval(report, 100);
      }
      report();
    },

    // Asks the explanation's worker for items [from, to) of `list` ('schemes' or 'diagnostics') of
    // the report of check `job` (cut_report.js); resolves to them, or rejects with the worker's
    // reason, or when that worker is replaced first.
    ask(job, list, from, to) {
      lastQuestion += 1;
      const ask = lastQuestion;
      return new Promise((resolve, reject) => {
        questions.set(ask, {resolve, reject});
        lanes[0].worker.postMessage({ask, job, list, from, to});
      });
    },

    // Ends the running checks.
    stop() {
      lanes.filter((lane) => lane.busy).forEach(replace);
      report();
    },
  };
}
