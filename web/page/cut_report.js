// @ts-check
// The contract between the worker and the page's views, in one place: what the worker sends for a
// report, and how the views reach what it left out.
//
// A report of ordinary size goes whole. A large one is cut, since taking a message of hundreds of
// thousands of objects holds the page's thread for seconds, and drawing them longer: each list
// past its bound goes as its first part and its length, and the worker keeps the whole report
// until its next check. The views reach a cut list only through a ReportAccess
// (createReportAccess): schemeAt(i) for what came, schemesIn(from, to) for a page, which asks the
// worker. A worker that holds no report of that check (it was stopped or failed, and replaced)
// answers with an error, and the access fails with its message: it never asks twice.

/**
 * A place of a diagnostic: 1-based line, byte columns, end_column past the range.
 * @typedef {{line: number, column: number, end_column: number}} Place
 */
/**
 * A diagnostic of the report (docs/explain.md). `places` holds every place of a slip made at
 * several, the diagnostic's own first; in a cut report at most SENT_PLACES of them, with
 * `place_count` saying how many there are.
 * @typedef {Place & {kind: string, message: string, hint?: string, places?: Place[], place_count?: number}} Diagnostic
 */
/**
 * A scheme of the report: its line, its names, and what the report works out for it.
 * @typedef {{line: number, names: string[], projection?: object[], keys?: string[][], normal_form?: string,
 *            violation?: object, worked_out?: boolean}} Scheme
 */
/**
 * The chase's answer. A cut report lists the first SENT_STEPS steps (`step_count` says how many),
 * the first SENT_TABLEAU_ROWS rows of the final tableau (`tableau_rows`) and the first
 * SENT_NAMES_IN_A_SET uncovered names (`uncovered_count`).
 * @typedef {{lossless: boolean, row?: number, steps?: {dependency: number, rows: number[], names: string[]}[],
 *            step_count?: number, tableau?: object[], tableau_rows?: number, uncovered?: string[],
 *            uncovered_count?: number, two_schemes?: object}} Lossless
 */
/**
 * The JSON report as the library writes it (docs/report.schema.json), parsed.
 * @typedef {{verdict: string, schemes: Scheme[], dependencies: any[], lossless?: Lossless,
 *            diagnostics?: Diagnostic[]}} Report
 */
/**
 * The report as the page receives it. When cut: `schemes` is an object {index: scheme} holding
 * the first FIRST_SCHEMES schemes and every scheme that anything sent refers to (a step of a
 * dependency, a row of the passes, a chase step's rows, the chase's final row), with
 * `scheme_count` and `schemes_accounted` (whether any scheme, sent or not, has an account);
 * `diagnostics` holds the first SENT_DIAGNOSTICS, with `diagnostic_count`; `diagnostic_places`
 * counts the places of all of them.
 * @typedef {Omit<Report, 'schemes'> & {schemes: Scheme[] | Object<string, Scheme>, scheme_count?: number,
 *            schemes_accounted?: boolean, diagnostic_count?: number, diagnostic_places?: number}} PageReport
 */
/**
 * The worker's answer to a check: the report's text for the download (a Blob, which crosses by
 * reference), the report as cut, and the problem's names in name order (null past SENT_NAMES).
 * @typedef {{job: number, kind: 'explanation', json: Blob | string, report: PageReport, names: string[] | null,
 *            nameCount: number}} ExplanationAnswer
 */
/**
 * A check that failed: `error` says why, in words.
 * @typedef {{job: number, kind: string, error: string}} FailedAnswer
 */
/**
 * A question to the worker about the report of check `job`: items [from, to) of one of its lists.
 * The answer is {ask, items} or {ask, error}.
 * @typedef {{ask: number, job: number, list: 'schemes' | 'diagnostics', from: number, to: number}} Question
 * @typedef {{ask: number, items: object[]} | {ask: number, error: string}} Reply
 */

// A report with at most this many schemes keeps them all.
const WHOLE_SCHEMES = 2000;
// The first schemes always sent: the lists that show the schemes start with them.
export const FIRST_SCHEMES = 200;
// Chase steps, tableau rows and uncovered names sent; the views list no more.
export const SENT_STEPS = 200;
export const SENT_TABLEAU_ROWS = 100;
export const SENT_NAMES_IN_A_SET = 200;
// Names sent; beyond, only their count.
const SENT_NAMES = 5000;
// Diagnostics sent, and places of one diagnostic: the editor marks no more than SENT_PLACES in all
// (editor.js), so these bound both the message and the marks.
export const SENT_DIAGNOSTICS = 2000;
export const SENT_PLACES = 2000;

/**
 * `diagnostic` with at most SENT_PLACES places (and `place_count` when it had more).
 * @param {Diagnostic} diagnostic
 * @returns {Diagnostic}
 */
function diagnosticForPage(diagnostic) {
  if (!Array.isArray(diagnostic.places) || diagnostic.places.length <= SENT_PLACES) {
    return diagnostic;
  }
  return {...diagnostic, places: diagnostic.places.slice(0, SENT_PLACES), place_count: diagnostic.places.length};
}

/**
 * @param {Lossless | undefined} lossless
 * @param {(index: number) => void} keep  keeps the scheme of a row
 * @returns {Lossless | undefined}
 */
function cutLossless(lossless, keep) {
  if (lossless === undefined) {
    return undefined;
  }
  const cut = {...lossless};
  if (Array.isArray(lossless.steps) && lossless.steps.length > SENT_STEPS) {
    cut.steps = lossless.steps.slice(0, SENT_STEPS);
    cut.step_count = lossless.steps.length;
  }
  if (Array.isArray(lossless.tableau) && lossless.tableau.length > SENT_TABLEAU_ROWS) {
    cut.tableau = lossless.tableau.slice(0, SENT_TABLEAU_ROWS);
    cut.tableau_rows = lossless.tableau.length;
  }
  if (Array.isArray(lossless.uncovered) && lossless.uncovered.length > SENT_NAMES_IN_A_SET) {
    cut.uncovered = lossless.uncovered.slice(0, SENT_NAMES_IN_A_SET);
    cut.uncovered_count = lossless.uncovered.length;
  }
  (cut.steps || []).forEach((step) => step.rows.forEach(keep));
  if (cut.row !== undefined) {
    keep(cut.row);
  }
  return cut;
}

/**
 * The worker's side: `report` cut for the page. Returns the answer's {report, names, nameCount}.
 * @param {Report} report  the parsed JSON report
 * @param {string[]} names  its names in name order
 * @returns {{report: PageReport, names: string[] | null, nameCount: number}}
 */
export function reportForPage(report, names) {
  /** @type {PageReport} */
  const cut = {...report};
  const diagnostics = report.diagnostics || [];
  if (diagnostics.length > SENT_DIAGNOSTICS || diagnostics.some((d) => (d.places || []).length > SENT_PLACES)) {
    cut.diagnostics = diagnostics.slice(0, SENT_DIAGNOSTICS).map(diagnosticForPage);
    cut.diagnostic_count = diagnostics.length;
    cut.diagnostic_places = diagnostics.reduce((sum, d) => sum + (d.places ? d.places.length : 1), 0);
  }
  // Keeps scheme `index` in a cut report; a whole one has them all.
  /** @type {(index: number) => void} */
  let keep = () => {};
  if (report.schemes.length > WHOLE_SCHEMES) {
    /** @type {Object<string, Scheme>} */
    const schemes = {};
    keep = (index) => {
      if (index >= 0 && index < report.schemes.length) {
        schemes[index] = report.schemes[index];
      }
    };
    for (let index = 0; index < FIRST_SCHEMES; ++index) {
      keep(index);
    }
    for (const dependency of report.dependencies) {
      (dependency.steps || []).forEach((/** @type {{scheme: number}} */ step) => keep(step.scheme));
      (dependency.trace || []).forEach((/** @type {{scheme: number}} */ row) => keep(row.scheme));
    }
    cut.schemes = schemes;
    cut.scheme_count = report.schemes.length;
    cut.schemes_accounted = report.schemes.some((scheme) => ['projection', 'keys', 'normal_form', 'worked_out'].some(
      (field) => scheme[/** @type {keyof Scheme} */ (field)] !== undefined));
  }
  if (report.lossless !== undefined) {
    cut.lossless = cutLossless(report.lossless, keep);
  }
  return {report: cut, names: names.length <= SENT_NAMES ? names : null, nameCount: names.length};
}

/**
 * The worker's side: the answer to `question` from the report of check `job` that it holds
 * (null when it holds none, as a fresh worker).
 * @param {Question} question
 * @param {Report | null} report
 * @param {number} job
 * @returns {Reply}
 */
export function answerQuestion(question, report, job) {
  const {ask, list, from, to} = question;
  if (report === null || job !== question.job) {
    return {ask, error: 'the report is no longer at hand (its check was stopped or replaced); check the problem again'};
  }
  if (list === 'schemes') {
    return {ask, items: report.schemes.slice(from, to)};
  }
  if (list === 'diagnostics') {
    return {ask, items: (report.diagnostics || []).slice(from, to).map(diagnosticForPage)};
  }
  return {ask, error: 'no list called ' + list};
}

/**
 * One of a cut report's lists on the page's side: the items that came, and the others from the
 * worker a range at a time.
 * @template T
 */
class CutList {
  /**
   * @param {(T | undefined)[]} items  what came, undefined where the worker kept an item
   * @param {(from: number, to: number) => Promise<T[]>} fetch  asks the worker for [from, to)
   */
  constructor(items, fetch) {
    this.items = items;
    this.fetch = fetch;
    /** @type {Error | null} */
    this.failure = null;
  }

  get length() {
    return this.items.length;
  }

  /** @param {number} index @returns {T | undefined} */
  itemAt(index) {
    return this.items[index];
  }

  /**
   * Items [from, to), from the worker where they did not come. Rejects with the worker's message
   * when it cannot answer; after that, at once and without asking again.
   * @param {number} from
   * @param {number} to
   * @returns {Promise<T[]>}
   */
  async itemsIn(from, to) {
    const end = Math.min(to, this.length);
    // Array.from, not slice: a hole reads as undefined.
    const here = Array.from({length: Math.max(0, end - from)}, (_, i) => this.items[from + i]);
    if (here.every((item) => item !== undefined)) {
      return /** @type {T[]} */ (here);
    }
    if (this.failure !== null) {
      throw this.failure;
    }
    let fetched;
    try {
      fetched = await this.fetch(from, end);
    } catch (error) {
      this.failure = error instanceof Error ? error : new Error(String(error));
      throw this.failure;
    }
    if (!Array.isArray(fetched) || fetched.length !== end - from) {
      this.failure = new Error(`the worker sent ${Array.isArray(fetched) ? fetched.length : 'no'} items for ${end - from}`);
      throw this.failure;
    }
    fetched.forEach((item, i) => {
      this.items[from + i] = item;
    });
    return fetched;
  }
}

/**
 * `items` (an array, or the object {index: item} of a cut list) as an array of `count` items,
 * with holes where the worker kept them.
 * @template T
 * @param {T[] | Object<string, T>} items
 * @param {number} count
 * @returns {(T | undefined)[]}
 */
function arrayWithHoles(items, count) {
  if (Array.isArray(items) && items.length >= count) {
    return items;
  }
  // Only the length: the elements come as they are set, without a table of all the holes.
  /** @type {(T | undefined)[]} */
  const array = [];
  array.length = count;
  for (const [index, item] of Object.entries(items)) {
    array[Number(index)] = item;
  }
  return array;
}

/**
 * The page's side: how the views reach a report, cut or whole.
 * @typedef {{report: Report & {schemes: (Scheme | undefined)[]}, schemeCount: number, diagnosticCount: number,
 *            placeCount: number, schemeAt: (index: number) => Scheme | undefined,
 *            diagnosticAt: (index: number) => Diagnostic | undefined,
 *            schemesIn: (from: number, to: number) => Promise<Scheme[]>,
 *            diagnosticsIn: (from: number, to: number) => Promise<Diagnostic[]>}} ReportAccess
 */

/**
 * `report` as the page's views reach it. `ask(list, from, to)` asks the worker that sent it for a
 * range of one of its lists, and rejects with the worker's message when it cannot answer.
 * `report.schemes` becomes an array with holes where a cut report left schemes out: the views
 * index it only for the schemes that the cut keeps (those that what was sent refers to).
 * @param {PageReport} pageReport
 * @param {(list: 'schemes' | 'diagnostics', from: number, to: number) => Promise<any[]>} ask
 * @returns {ReportAccess}
 */
export function createReportAccess(pageReport, ask) {
  const sentDiagnostics = pageReport.diagnostics || [];
  const schemes = new CutList(arrayWithHoles(pageReport.schemes, pageReport.scheme_count ?? pageReport.schemes.length ?? 0),
                              (from, to) => ask('schemes', from, to));
  const diagnostics = new CutList(arrayWithHoles(sentDiagnostics, pageReport.diagnostic_count ?? sentDiagnostics.length),
                                  (from, to) => ask('diagnostics', from, to));
  return {
    report: {...pageReport, schemes: schemes.items, diagnostics: sentDiagnostics},
    schemeCount: schemes.length,
    diagnosticCount: diagnostics.length,
    placeCount: pageReport.diagnostic_places ?? sentDiagnostics.reduce((sum, d) => sum + (d.places ? d.places.length : 1), 0),
    schemeAt: (index) => schemes.itemAt(index),
    diagnosticAt: (index) => diagnostics.itemAt(index),
    schemesIn: (from, to) => schemes.itemsIn(from, to),
    diagnosticsIn: (from, to) => diagnostics.itemsIn(from, to),
  };
}
