// @ts-check
// The contract between the worker and the page's views, in one place: what the worker sends for a
// report, and how the views reach what it left out.
//
// A report of ordinary size goes whole. A large one is cut, since taking a message of hundreds of
// thousands of objects holds the page's thread for seconds, and drawing them longer: each list
// past its bound goes as its first part and its length, and the worker keeps the whole report
// until its next check. The views reach a cut list only through a ReportAccess
// (createReportAccess): schemeAt(i) for what came, schemesIn(from, to) for a page, which asks the
// worker. The passes of one dependency, and the steps of a closure among them, are never sent
// with the report: the access asks the worker for them (passesOf, closureSteps), which works them
// out from the problem's bytes that it keeps beside the report; so are the relation's report
// (fdpreserve-normalize's, cut as relationForPage says), the problem file of one of its
// proposals and the reports to download in the command line's formats, only when the page asks for
// them. A worker that holds no report of
// that check (it was stopped or failed, and replaced) answers with an error, and the access fails
// with its message: it never asks twice.

/**
 * What a hint that is a corrected text writes into the file: the bytes [begin, end), counted from
 * the file's start, replaced by `text`.
 * @typedef {{begin: number, end: number, text: string}} Correction
 */
/**
 * A place of a diagnostic: 1-based line, byte columns, end_column past the range, and its
 * correction where it has one.
 * @typedef {{line: number, column: number, end_column: number, correction?: Correction}} Place
 */
/**
 * A diagnostic of the report (docs/explain.md). `places` holds every place of a slip made at
 * several, the diagnostic's own first; in a cut report at most SENT_PLACES of them, with
 * `place_count` saying how many there are.
 * @typedef {Place & {kind: string, message: string, hint?: string, places?: Place[], place_count?: number}} Diagnostic
 */
/**
 * A set of names, in name order, as the report lists every set.
 * @typedef {string[]} Names
 */
/**
 * One scheme of one pass of the textbook's test: result ∩ scheme (`shared`), its closure under
 * every dependency, and the names of the scheme in it that the result lacks (`adds`).
 * @typedef {{pass: number, scheme: number, shared: Names, closure: Names, adds: Names}} TraceRow
 */
/**
 * A step of a derivation: the scheme, what the reached set held inside it, what it adds.
 * @typedef {{scheme: number, from: Names, adds: Names}} Step
 */
/**
 * A dependency of the report. A preserved one has the steps that derive it; a lost one what the
 * schemes reach, what is missing, and the repair. `trace` only in a report with the passes.
 * @typedef {{line: number, lhs: Names, rhs: Names, preserved: boolean, steps: Step[], reached?: Names,
 *            missing?: Names, repair?: Names, repair_normal_form?: string | null,
 *            repair_violation?: {lhs: Names, rhs: Names}, trace?: TraceRow[], trace_complete?: boolean}} Dependency
 */
/**
 * The passes of one dependency, as the worker answers for them: the rows, whether they are all
 * (a trace stops after 1,000 rows), and the line and names of every scheme that a row names.
 * @typedef {{trace: TraceRow[], trace_complete: boolean, schemes: Object<string, {line: number, names: Names}>}} Passes
 */
/**
 * A closure step by step, as the textbook computes it by hand: each step a dependency (its index
 * in the report's dependencies) that fired and what it added.
 * @typedef {{of: Names, closure: Names, steps: {dependency: number, adds: Names}[]}} ClosureSteps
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
 * @typedef {{verdict: string, schemes: Scheme[], dependencies: Dependency[], lossless?: Lossless,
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
 * The result file of a check, its exact bytes.
 * @typedef {{job: number, kind: 'result-file', bytes: Uint8Array}} ResultFileAnswer
 */
/**
 * Every answer of a worker to a check.
 * @typedef {ExplanationAnswer | ResultFileAnswer | FailedAnswer} CheckAnswer
 */
/**
 * Two sides of a dependency of the relation's report.
 * @typedef {{lhs: Names, rhs: Names}} Sides
 */
/**
 * What the relation's report says of a proposal: whether its join is lossless, whether it
 * preserves F, and the weakest normal form of its schemes ("BCNF", "3NF", "none"; null when one
 * was past the budget).
 * @typedef {{lossless: boolean, preserving: boolean, normal_form: string | null}} ProposalCheck
 */
/**
 * A step of the minimal cover, the textbook's way: `action` "split", "extraneous", "redundant" or
 * "merge"; `dependency` indexes the report's dependencies; `closure` for extraneous and redundant.
 * The report says each closure once, in the cover's `closures`, and a step its index there
 * (ReportCoverStep); the page's steps hold the closure itself.
 * @typedef {{action: string, dependency: number, lhs: Names, rhs: Names, names: Names, closure?: Names}} CoverStep
 * @typedef {{action: string, dependency: number, lhs: Names, rhs: Names, names: Names, closure?: number}} ReportCoverStep
 */
/**
 * The relation's report, as fdpreserve-normalize --json writes it (docs/normalize.md), parsed; as
 * sent to the page, each list past SENT_RELATION_ITEMS cut to its first ones, with its length in
 * `counts` under the list's path ("cover.steps", ...), and neither `dependencies` (the check's
 * report has the same, in the same order) nor `closures`, which the page does not show; its
 * cover's steps hold their closures (RelationReport), the report's name them (ToolRelationReport).
 * @typedef {{format_version: number, relation: Names, dependencies?: {line: number, lhs: Names, rhs: Names}[],
 *            closures?: {of: Names, closure: Names}[], keys: {worked_out: boolean, keys: Names[], prime: Names},
 *            cover: {minimal: Sides[], canonical: Sides[], steps: CoverStep[]},
 *            normal_form: {form: string, certain: boolean, violation?: Sides},
 *            synthesis: {schemes: {names: Names, from: number[], key: boolean}[], checked: ProposalCheck},
 *            decomposition: {schemes: {names: Names}[], splits: {scheme: Names, violation: Sides, into: Names[],
 *                            violates: boolean, dropped: Names[]}[], lost: number[], exact: boolean,
 *                            worked_out: boolean, checked: ProposalCheck},
 *            counts?: Object<string, number>}} RelationReport
 * @typedef {Omit<RelationReport, 'cover'> & {cover: {minimal: Sides[], canonical: Sides[], closures: Names[],
 *            steps: ReportCoverStep[]}}} ToolRelationReport
 */
/**
 * A report to download, in a format of the command line's: the check's report as
 * fdpreserve-explain --format markdown or latex writes it (its JSON comes with the check), or the
 * relation's as fdpreserve-normalize --json, --format markdown or latex writes it, each for the
 * problem in a file given to it as `fileName`, which a Markdown or LaTeX report is headed by.
 * @typedef {{download: 'explanation', format: 'markdown' | 'latex', fileName: string}
 *           | {download: 'relation', format: 'json' | 'markdown' | 'latex', fileName: string}} Download
 */
/**
 * What the page asks the worker about a report: items [from, to) of one of its lists, the passes
 * of dependency `passes` (its index), the steps of the closure in row `row` of the passes of
 * dependency `closure`, the relation's report, the problem file of its proposal `proposal`
 * (the 3NF synthesis or the BCNF decomposition, as fdpreserve-normalize --emit writes it), or a
 * report to download (a Blob of its bytes).
 * @typedef {{list: 'schemes' | 'diagnostics', from: number, to: number} | {passes: number}
 *           | {closure: number, row: number} | {relation: true} | {proposal: '3nf' | 'bcnf'} | Download} Query
 */
/**
 * A question to the worker about the report of check `job`, numbered by `ask`. The reply is
 * {ask, answer} (the items of a list, Passes or ClosureSteps) or {ask, error}.
 * @typedef {Query & {ask: number, job: number}} Question
 * @typedef {{ask: number, answer: any} | {ask: number, error: string}} Reply
 */
/**
 * What the worker keeps of its last check for the questions: the report, its check's job, the
 * problem's bytes, and the relation's report as the module wrote it, once asked for.
 * @typedef {{report: Report, job: number, bytes: Uint8Array, relationJson?: string}} HeldReport
 */
/**
 * The module's calls that answer questions (web/module_api.js).
 * @typedef {{traceJson: (bytes: Uint8Array, index: number) => string,
 *            closureStepsJson: (bytes: Uint8Array, index: number, row: number) => string,
 *            normalizationJson: (bytes: Uint8Array) => string,
 *            proposalProblem: (bytes: Uint8Array, proposal: '3nf' | 'bcnf') => string,
 *            explanationDocument: (bytes: Uint8Array, fileName: string, markup: 'markdown' | 'latex') => Uint8Array<ArrayBuffer>,
 *            normalizationDocument: (bytes: Uint8Array, fileName: string, markup: 'markdown' | 'latex') => Uint8Array<ArrayBuffer>}} QuestionModule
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
// Items of each list of the relation's report sent; the view says how many more there are.
export const SENT_RELATION_ITEMS = 500;

/**
 * The worker's side: the relation's report `relation` cut for the page (RelationReport).
 * @param {ToolRelationReport} relation
 * @returns {RelationReport}
 */
export function relationForPage(relation) {
  /** @type {Object<string, number>} */
  const counts = {};
  /**
   * @template T
   * @param {string} path
   * @param {T[]} list
   * @returns {T[]}
   */
  const cut = (path, list) => {
    if (list.length <= SENT_RELATION_ITEMS) {
      return list;
    }
    counts[path] = list.length;
    return list.slice(0, SENT_RELATION_ITEMS);
  };
  const {cover, synthesis, decomposition} = relation;
  return {
    format_version: relation.format_version,
    relation: cut('relation', relation.relation),
    keys: {...relation.keys, keys: cut('keys.keys', relation.keys.keys), prime: cut('keys.prime', relation.keys.prime)},
    cover: {minimal: cut('cover.minimal', cover.minimal), canonical: cut('cover.canonical', cover.canonical),
            steps: cut('cover.steps', cover.steps).map(({closure, ...step}) =>
              (closure === undefined ? step : {...step, closure: cover.closures[closure]}))},
    normal_form: relation.normal_form,
    synthesis: {...synthesis, schemes: cut('synthesis.schemes', synthesis.schemes)},
    decomposition: {...decomposition, schemes: cut('decomposition.schemes', decomposition.schemes),
                    splits: cut('decomposition.splits', decomposition.splits), lost: cut('decomposition.lost', decomposition.lost)},
    counts,
  };
}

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
 * The passes of dependency `index` from the module, with the line and names of each scheme that a
 * row names.
 * @param {QuestionModule} module
 * @param {HeldReport} held
 * @param {number} index
 * @returns {Passes}
 */
function passesFromModule(module, held, index) {
  const passes = JSON.parse(module.traceJson(held.bytes, index));
  if (!Array.isArray(passes.trace)) {
    throw new Error('the problem has no dependency ' + (index + 1));
  }
  /** @type {Object<string, {line: number, names: Names}>} */
  const schemes = {};
  for (const row of passes.trace) {
    const scheme = held.report.schemes[row.scheme];
    schemes[row.scheme] = {line: scheme.line, names: scheme.names};
  }
  return {trace: passes.trace, trace_complete: passes.trace_complete, schemes};
}

/**
 * The relation's report of the problem held, as fdpreserve-normalize --json writes it, worked out
 * once for the section and its download.
 * @param {QuestionModule} module
 * @param {HeldReport} held
 * @returns {string}
 */
function relationJsonOf(module, held) {
  if (held.relationJson === undefined) {
    held.relationJson = module.normalizationJson(held.bytes);
  }
  return held.relationJson;
}

/**
 * The bytes of the report that `download` asks for, as the module writes them.
 * @param {QuestionModule} module
 * @param {HeldReport} held
 * @param {Download} download
 * @returns {Blob}
 */
function downloadFromModule(module, held, download) {
  if (download.format === 'json') {
    return new Blob([relationJsonOf(module, held)], {type: 'application/json'});
  }
  const write = download.download === 'relation' ? module.normalizationDocument : module.explanationDocument;
  return new Blob([write(held.bytes, download.fileName, download.format)],
                  {type: download.format === 'latex' ? 'application/x-tex' : 'text/markdown'});
}

/**
 * The worker's side: the answer to `question` from the report that it holds (null when it holds
 * none, as a fresh worker), asking `module` for what the report does not hold.
 * @param {Question} question
 * @param {HeldReport | null} held
 * @param {QuestionModule} module
 * @returns {Reply}
 */
export function answerQuestion(question, held, module) {
  const {ask} = question;
  if (held === null || held.job !== question.job) {
    return {ask, error: 'the report is no longer at hand (its check was stopped or replaced); check the problem again'};
  }
  try {
    if ('list' in question && question.list === 'schemes') {
      return {ask, answer: held.report.schemes.slice(question.from, question.to)};
    }
    if ('list' in question && question.list === 'diagnostics') {
      return {ask, answer: (held.report.diagnostics || []).slice(question.from, question.to).map(diagnosticForPage)};
    }
    if ('passes' in question) {
      return {ask, answer: passesFromModule(module, held, question.passes)};
    }
    if ('closure' in question) {
      const steps = JSON.parse(module.closureStepsJson(held.bytes, question.closure, question.row));
      return Array.isArray(steps.steps) ? {ask, answer: steps} : {ask, error: 'the passes have no such row'};
    }
    if ('relation' in question) {
      return {ask, answer: relationForPage(JSON.parse(relationJsonOf(module, held)))};
    }
    if ('proposal' in question) {
      return {ask, answer: module.proposalProblem(held.bytes, question.proposal)};
    }
    if ('download' in question) {
      return {ask, answer: downloadFromModule(module, held, question)};
    }
  } catch (error) {
    return {ask, error: 'the worker could not answer: ' + String(error instanceof Error ? error.message : error)};
  }
  return {ask, error: 'no such question'};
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
 * @param {T[] | Record<string, T>} items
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
 * The page's side: how the views reach a report, cut or whole. `cut`: whether the report is
 * large enough to have been cut.
 * @typedef {{report: Omit<PageReport, 'schemes'> & {schemes: (Scheme | undefined)[]}, cut: boolean, schemeCount: number,
 *            diagnosticCount: number, placeCount: number, schemeAt: (index: number) => Scheme | undefined,
 *            diagnosticAt: (index: number) => Diagnostic | undefined,
 *            schemesIn: (from: number, to: number) => Promise<Scheme[]>,
 *            diagnosticsIn: (from: number, to: number) => Promise<Diagnostic[]>,
 *            passesOf: (index: number) => Promise<Passes>,
 *            closureSteps: (index: number, row: number) => Promise<ClosureSteps>,
 *            relation: () => Promise<RelationReport>,
 *            proposal: (which: '3nf' | 'bcnf') => Promise<string>,
 *            download: (download: Download) => Promise<Blob>}} ReportAccess
 */

/**
 * The passes that a report with them holds for `dependency`, in the worker's shape; null without.
 * @param {Dependency} dependency
 * @param {(Scheme | undefined)[]} schemes
 * @returns {Passes | null}
 */
function passesInReport(dependency, schemes) {
  if (!Array.isArray(dependency.trace)) {
    return null;
  }
  /** @type {Object<string, {line: number, names: Names}>} */
  const named = {};
  for (const row of dependency.trace) {
    const scheme = schemes[row.scheme];
    if (scheme !== undefined) {
      named[row.scheme] = {line: scheme.line, names: scheme.names};
    }
  }
  return {trace: dependency.trace, trace_complete: dependency.trace_complete !== false, schemes: named};
}

/**
 * `ask(query)`, remembered: the same question is asked once, and its answer, or its failure,
 * given again.
 * @template T
 * @param {(query: Query) => Promise<any>} ask
 * @returns {(key: string, query: Query) => Promise<T>}
 */
function askedOnce(ask) {
  /** @type {Map<string, Promise<T>>} */
  const asked = new Map();
  return (key, query) => {
    let answer = asked.get(key);
    if (answer === undefined) {
      answer = ask(query);
      asked.set(key, answer);
    }
    return answer;
  };
}

/**
 * `report` as the page's views reach it. `ask(query)` asks the worker that sent it (Query), and
 * rejects with the worker's message when it cannot answer.
 * `report.schemes` becomes an array with holes where a cut report left schemes out: the views
 * index it only for the schemes that the cut keeps (those that what was sent refers to).
 * @param {PageReport} pageReport
 * @param {(query: Query) => Promise<any>} ask
 * @returns {ReportAccess}
 */
export function createReportAccess(pageReport, ask) {
  const sentDiagnostics = pageReport.diagnostics || [];
  const schemes = new CutList(
    arrayWithHoles(pageReport.schemes, pageReport.scheme_count ?? (Array.isArray(pageReport.schemes) ? pageReport.schemes.length : 0)),
    (from, to) => ask({list: 'schemes', from, to}));
  const diagnostics = new CutList(arrayWithHoles(sentDiagnostics, pageReport.diagnostic_count ?? sentDiagnostics.length),
                                  (from, to) => ask({list: 'diagnostics', from, to}));
  /** @type {(key: string, query: Query) => Promise<Passes>} */
  const askPasses = askedOnce(ask);
  /** @type {(key: string, query: Query) => Promise<ClosureSteps>} */
  const askClosure = askedOnce(ask);
  /** @type {(key: string, query: Query) => Promise<RelationReport>} */
  const askRelation = askedOnce(ask);
  /** @type {(key: string, query: Query) => Promise<string>} */
  const askProposal = askedOnce(ask);
  /** @type {(key: string, query: Query) => Promise<Blob>} */
  const askDownload = askedOnce(ask);
  return {
    report: {...pageReport, schemes: schemes.items, diagnostics: sentDiagnostics},
    cut: pageReport.scheme_count !== undefined || pageReport.diagnostic_count !== undefined,
    schemeCount: schemes.length,
    diagnosticCount: diagnostics.length,
    placeCount: pageReport.diagnostic_places ?? sentDiagnostics.reduce((sum, d) => sum + (d.places ? d.places.length : 1), 0),
    schemeAt: (index) => schemes.itemAt(index),
    diagnosticAt: (index) => diagnostics.itemAt(index),
    schemesIn: (from, to) => schemes.itemsIn(from, to),
    diagnosticsIn: (from, to) => diagnostics.itemsIn(from, to),
    passesOf: (index) => {
      const held = passesInReport(pageReport.dependencies[index], schemes.items);
      return held !== null ? Promise.resolve(held) : askPasses(String(index), {passes: index});
    },
    closureSteps: (index, row) => askClosure(index + ':' + row, {closure: index, row}),
    relation: () => askRelation('relation', {relation: true}),
    proposal: (which) => askProposal(which, {proposal: which}),
    download: (download) => askDownload(JSON.stringify(download), download),
  };
}
