// @ts-check
// The checks run in two workers, so the page never waits for the library: one writes the JSON
// report (whose verdict the user wants first), the other the result file, which can take seconds
// on a hard problem. A call into WebAssembly cannot be interrupted, so a worker that is still busy
// when a newer problem comes, or when the user stops it, is ended and replaced by a fresh one.

const CHECK_KINDS = ['explanation', 'result-file'];
// A problem of more than this many bytes (or characters) gives the result file's worker a head
// start of at most HEAD_START_MS before the explanation's starts: on two cores the two slow each
// other down, and the verdict, which the result file gives first, is what the user waits for.
// The explanation of such a problem takes seconds; the result file of a small one may take
// longer than its explanation, which never waits for it.
const HEAD_START_BYTES = 1 << 20;
const HEAD_START_MS = 500;

/** @typedef {import('./cut_report.js').CheckAnswer} CheckAnswer */
/** @typedef {import('./cut_report.js').Query} Query */
/** @typedef {import('./cut_report.js').Reply} Reply */
/**
 * A worker and the check it runs: `job` numbers the check, `busy` while its answer is awaited.
 * @typedef {{kind: string, worker: Worker, job: number, busy: boolean}} Lane
 */
/**
 * What a check is given: the problem's bytes, or its text (or the slices of its text), whose
 * UTF-8 the worker makes.
 * @typedef {{bytes: Uint8Array} | {text: string} | {texts: string[]}} CheckedProblem
 */

// `workerSource` is the text of the worker (the module and web/worker.js). `onAnswer({kind, json |
// bytes | error})` gets each answer for the latest problem only; `onStatus({busy, elapsedMs})` is
// told which kinds are still running, at least every tenth of a second while one is.
/**
 * @param {string} workerSource
 * @param {(answer: CheckAnswer) => void} onAnswer
 * @param {(status: {busy: string[], elapsedMs: number}) => void} onStatus
 */
export function createChecker(workerSource, onAnswer, onStatus) {
  // A blob made from the page's own text: workers load from it over http and from file:// alike.
  const workerUrl = URL.createObjectURL(new Blob([workerSource], {type: 'text/javascript'}));
  /** @type {Lane[]} */
  const lanes = CHECK_KINDS.map((kind) => ({kind, worker: new Worker(workerUrl), job: 0, busy: false}));
  let latestJob = 0;
  // Questions to the explanation's worker about its last report, by number: {resolve, reject}. A
  // worker that is replaced takes its report with it: its unanswered questions fail.
  /** @type {Map<number, {resolve: (answer: any) => void, reject: (error: Error) => void}>} */
  const questions = new Map();
  let lastQuestion = 0;
  let startedAt = 0;
  /** @type {ReturnType<typeof setInterval> | 0} */
  let ticker = 0;
  // Starts the explanation of a problem whose result file has its head start, or does nothing.
  let startExplanation = () => {};

  // Listens to the lane's worker: questions answered, checks answered, the worker failed.
  /** @param {Lane} lane */
  function listen(lane) {
    lane.worker.onmessage = (/** @type {MessageEvent<CheckAnswer | Reply>} */ event) => {
      if ('ask' in event.data) {
        const reply = event.data;
        const question = questions.get(reply.ask);
        questions.delete(reply.ask);
        if (question && 'error' in reply) {
          question.reject(new Error(reply.error));
        } else if (question && 'answer' in reply) {
          question.resolve(reply.answer);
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

  /** @param {Lane} lane */
  function replace(lane) {
    lane.worker.terminate();
    lane.busy = false;
    if (lane === lanes[0]) {
      for (const question of questions.values()) {
        question.reject(new Error('the report is no longer at hand (its worker was stopped); check the problem again'));
      }
      questions.clear();
    }
    lane.worker = new Worker(workerUrl);
    listen(lane);
  }

  /**
   * @param {Lane} lane
   * @param {CheckAnswer} answer
   */
  function finish(lane, answer) {
    if (answer.job !== lane.job || !lane.busy) {
      return;  // an answer to a problem that has been replaced since
    }
    lane.busy = false;
    if (lane === lanes[1]) {
      startExplanation();
    }
    if ('error' in answer) {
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

  lanes.forEach(listen);

  return {
    // Checks `problem`, {bytes} (a Uint8Array) or {text} (checked as its UTF-8, which the workers
    // make), dropping whatever is still running for an older problem.
    /** @param {CheckedProblem} problem */
    check(problem) {
      latestJob += 1;
      startedAt = performance.now();
      startExplanation();  // an older problem's, whose worker is replaced next
      for (const lane of lanes) {
        // A question still being answered (the relation of a large problem can take seconds) is
        // about the report before: it gives way as a check does.
        if (lane.busy || (lane === lanes[0] && questions.size > 0)) {
          replace(lane);
        }
        lane.job = latestJob;
        lane.busy = true;
      }
      const [explanation, result] = lanes;
      const job = {job: latestJob, ...problem};
      result.worker.postMessage({...job, kind: result.kind});
      const {bytes, text, texts} = /** @type {{bytes?: Uint8Array, text?: string, texts?: string[]}} */ (problem);
      const size = texts ? texts.reduce((sum, slice) => sum + slice.length, 0) : (bytes ?? text ?? '').length;
      startExplanation = () => {
        clearTimeout(timer);
        startExplanation = () => {};
        if (explanation.busy && explanation.job === job.job) {
          explanation.worker.postMessage({...job, kind: explanation.kind});
        }
      };
      const timer = size > HEAD_START_BYTES ? setTimeout(() => startExplanation(), HEAD_START_MS) : 0;
      if (timer === 0) {
        startExplanation();
      }
      if (ticker === 0) {
        ticker = setInterval(report, 100);
      }
      report();
    },

    // Asks the explanation's worker `query` (cut_report.js: a range of a list, the passes of a
    // dependency, a closure's steps) about the report of check `job`; resolves to the answer, or
    // rejects with the worker's reason, or when that worker is replaced first.
    /**
     * @param {number} job
     * @param {Query} query
     * @returns {Promise<any>}
     */
    ask(job, query) {
      lastQuestion += 1;
      const ask = lastQuestion;
      return new Promise((resolve, reject) => {
        questions.set(ask, {resolve, reject});
        lanes[0].worker.postMessage({...query, ask, job});
      });
    },

    // Ends the running checks.
    stop() {
      lanes.filter((lane) => lane.busy).forEach(replace);
      report();
    },
  };
}
