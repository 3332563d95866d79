// @ts-check
// The contract between the worker and the page's views, in one place: what the worker sends for a
// report, and how the views reach what it left out.
//
// A report of ordinary size goes whole. A large one is cut, since taking a message of hundreds of
// thousands of objects holds the page's thread for seconds, and drawing them longer: each list
// past its bound goes as its first part and its length, and the worker keeps the whole report
// until its next check. The views reach a cut list only through a ReportAccess
// (createReportAccess): schemeAt(i) for what came, schemesIn(from, to) for a page, which asks the
// worker. The dependencies are cut so too, but their lines and which of them are lost come whole,
// as two typed arrays (a copy of their bytes, not of an object each): the verdict counts the lost
// ones, the lost-only filter pages through them and the editor's cursor finds its dependency
// without asking; dependenciesAt(indices) asks for the objects of a page. The passes of one dependency, and the steps of a closure among them, are never sent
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
 * What a dependency is to a list that names it by index: its line and its sides.
 * @typedef {{line: number, lhs: Names, rhs: Names}} NamedDependency
 */
/**
 * The passes of one dependency, as the worker answers for them: the rows, whether they are all
 * (a trace stops after 1,000 rows), and the line and names of every scheme that a row names.
 * @typedef {{trace: TraceRow[], trace_complete: boolean, schemes: Object<string, {line: number, names: Names}>}} Passes
 */
/**
 * A closure step by step, as the textbook computes it by hand: each step a dependency (its index
 * in the report's dependencies) that fired and what it added; `dependencies` holds each of them,
 * by index, since a cut report may have left them in the worker.
 * @typedef {{of: Names, closure: Names, steps: {dependency: number, adds: Names}[],
 *            dependencies: Object<string, NamedDependency>}} ClosureSteps
 */
/**
 * A scheme of the report: its line, its names, and what the report works out for it.
 * @typedef {{line: number, names: string[], projection?: Sides[], keys?: string[][], normal_form?: string,
 *            violation?: Sides, worked_out?: boolean}} Scheme
 */
/**
 * A row of the chase's final tableau: the names where it holds a, and the number of the symbol
 * that it shares with another row, by name.
 * @typedef {{a: Names, shared?: Object<string, number>}} TableauRow
 */
/**
 * The textbook's reason for two schemes: which rest their common names determine.
 * @typedef {{common: Names, first_rest: Names, second_rest: Names,
 *            determines: 'first_rest' | 'second_rest' | 'neither'}} TwoSchemes
 */
/**
 * The chase's answer. A cut report lists the first SENT_STEPS steps (`step_count` says how many),
 * the first SENT_TABLEAU_ROWS rows of the final tableau (`tableau_rows`) and the first
 * SENT_NAMES_IN_A_SET uncovered names (`uncovered_count`).
 * @typedef {{lossless: boolean, row?: number, steps?: {dependency: number, rows: number[], names: string[]}[],
 *            step_count?: number, tableau?: TableauRow[], tableau_rows?: number, uncovered?: string[],
 *            uncovered_count?: number, two_schemes?: TwoSchemes}} Lossless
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
 * counts the places of all of them. `dependencies` past WHOLE_DEPENDENCIES is an object
 * {index: dependency} holding the first FIRST_DEPENDENCIES, the page of them that holds the first
 * lost one, the first page of the lost ones and those that a chase step names, with
 * `dependency_count`, every line (`dependency_lines`) and the indices of the lost ones in order
 * (`lost_dependencies`).
 * @typedef {Omit<Report, 'schemes' | 'dependencies'> & {schemes: Scheme[] | Object<string, Scheme>,
 *            dependencies: Dependency[] | Object<string, Dependency>, scheme_count?: number,
 *            schemes_accounted?: boolean, diagnostic_count?: number, diagnostic_places?: number,
 *            dependency_count?: number, dependency_lines?: Int32Array, lost_dependencies?: Int32Array}} PageReport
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
 * `named` holds, by index, the check's dependencies that the cover's steps and the decomposition's
 * lost list name, which a cut report may have left in the worker.
 * @typedef {{format_version: number, relation: Names, dependencies?: {line: number, lhs: Names, rhs: Names}[],
 *            closures?: {of: Names, closure: Names}[], keys: {worked_out: boolean, keys: Names[], prime: Names},
 *            cover: {minimal: Sides[], canonical: Sides[], steps: CoverStep[]},
 *            normal_form: {form: string, certain: boolean, violation?: Sides},
 *            synthesis: {schemes: {names: Names, from: number[], key: boolean}[], checked: ProposalCheck},
 *            decomposition: {schemes: {names: Names}[], splits: {scheme: Names, violation: Sides, into: Names[],
 *                            violates: boolean, dropped: Names[]}[], lost: number[], exact: boolean,
 *                            worked_out: boolean, checked: ProposalCheck},
 *            counts?: Object<string, number>, named?: Object<string, NamedDependency>}} RelationReport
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
 * What the page asks the worker about a report: items [from, to) of one of its lists, the
 * dependencies of the indices `at` (a page of the lost ones is no range), the passes
 * of dependency `passes` (its index), the steps of the closure in row `row` of the passes of
 * dependency `closure`, the relation's report, the problem file of its proposal `proposal`
 * (the 3NF synthesis or the BCNF decomposition, as fdpreserve-normalize --emit writes it), or a
 * report to download (a Blob of its bytes).
 * @typedef {{list: 'schemes' | 'diagnostics', from: number, to: number} | {list: 'dependencies', at: number[]} | {passes: number}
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

// A report with at most this many schemes keeps them all; so with dependencies.
const WHOLE_DEPENDENCIES = 2000;
const WHOLE_SCHEMES = 2000;
// The first schemes always sent: the lists that show the schemes start with them.
export const FIRST_SCHEMES = 200;
// The first dependencies always sent, and a page of them as the view lists them.
const FIRST_DEPENDENCIES = 200;
export const DEPENDENCIES_PER_PAGE = 50;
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
 * The worker's side: the relation's report `relation` cut for the page (RelationReport), with the
 * check's `dependencies` that it names.
 * @param {ToolRelationReport} relation
 * @param {Dependency[]} dependencies
 * @returns {RelationReport}
 */
export function relationForPage(relation, dependencies) {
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
  const steps = cut('cover.steps', cover.steps);
  const lost = cut('decomposition.lost', decomposition.lost);
  return {
    format_version: relation.format_version,
    relation: cut('relation', relation.relation),
    keys: {...relation.keys, keys: cut('keys.keys', relation.keys.keys), prime: cut('keys.prime', relation.keys.prime)},
    cover: {minimal: cut('cover.minimal', cover.minimal), canonical: cut('cover.canonical', cover.canonical),
            steps: steps.map(({closure, ...step}) =>
              (closure === undefined ? step : {...step, closure: cover.closures[closure]}))},
    normal_form: relation.normal_form,
    synthesis: {...synthesis, schemes: cut('synthesis.schemes', synthesis.schemes)},
    decomposition: {...decomposition, schemes: cut('decomposition.schemes', decomposition.schemes),
                    splits: cut('decomposition.splits', decomposition.splits), lost},
    counts,
    named: namedDependencies(dependencies, [...steps.map((step) => step.dependency), ...lost]),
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
 * The dependencies that a cut report sends (PageReport): the first FIRST_DEPENDENCIES, the page
 * that holds the first lost one, the first page of the lost ones and those that a chase step
 * names, by index; with the count, every line and the indices of the lost ones.
 * @param {Dependency[]} dependencies
 * @param {Lossless | undefined} lossless  as cut: only its sent steps name dependencies
 * @returns {{dependencies: Object<string, Dependency>, dependency_count: number, dependency_lines: Int32Array,
 *            lost_dependencies: Int32Array}}
 */
function cutDependencies(dependencies, lossless) {
  /** @type {number[]} */
  const lost = [];
  dependencies.forEach((dependency, index) => {
    if (!dependency.preserved) {
      lost.push(index);
    }
  });
  /** @type {Object<string, Dependency>} */
  const sent = {};
  /** @param {number} index */
  const send = (index) => {
    if (index >= 0 && index < dependencies.length) {
      sent[index] = dependencies[index];
    }
  };
  for (let index = 0; index < FIRST_DEPENDENCIES; ++index) {
    send(index);
  }
  // The view opens on the first lost dependency, on its page of all of them or of the lost ones.
  if (lost.length > 0) {
    const page = Math.floor(lost[0] / DEPENDENCIES_PER_PAGE) * DEPENDENCIES_PER_PAGE;
    for (let index = page; index < page + DEPENDENCIES_PER_PAGE; ++index) {
      send(index);
    }
  }
  lost.slice(0, DEPENDENCIES_PER_PAGE).forEach(send);
  ((lossless && lossless.steps) || []).forEach((step) => send(step.dependency));
  return {dependencies: sent, dependency_count: dependencies.length,
          dependency_lines: Int32Array.from(dependencies, (dependency) => dependency.line),
          lost_dependencies: Int32Array.from(lost)};
}

/**
 * Keeps (`keep`) every scheme that `dependency` refers to: its steps' and its passes'.
 * @param {Dependency} dependency
 * @param {(index: number) => void} keep
 */
function keepSchemesOf(dependency, keep) {
  (dependency.steps || []).forEach((step) => keep(step.scheme));
  (dependency.trace || []).forEach((row) => keep(row.scheme));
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
  // A cut report's schemes: those that anything sent refers to (kept by `keep`) and the first ones.
  const schemesCut = report.schemes.length > WHOLE_SCHEMES;
  /** @type {Object<string, Scheme>} */
  const schemes = {};
  /** @type {(index: number) => void} */
  const keep = (index) => {
    if (schemesCut && index >= 0 && index < report.schemes.length) {
      schemes[index] = report.schemes[index];
    }
  };
  if (report.lossless !== undefined) {
    cut.lossless = cutLossless(report.lossless, keep);
  }
  let sentDependencies = report.dependencies;
  if (report.dependencies.length > WHOLE_DEPENDENCIES) {
    Object.assign(cut, cutDependencies(report.dependencies, cut.lossless));
    sentDependencies = Object.values(cut.dependencies);
  }
  if (schemesCut) {
    for (let index = 0; index < FIRST_SCHEMES; ++index) {
      keep(index);
    }
    sentDependencies.forEach((dependency) => keepSchemesOf(dependency, keep));
    cut.schemes = schemes;
    cut.scheme_count = report.schemes.length;
    cut.schemes_accounted = report.schemes.some((scheme) => ['projection', 'keys', 'normal_form', 'worked_out'].some(
      (field) => scheme[/** @type {keyof Scheme} */ (field)] !== undefined));
  }
  return {report: cut, names: names.length <= SENT_NAMES ? names : null, nameCount: names.length};
}

/**
 * The dependencies of the indices `at`, as the page asks for a page of them, with every scheme
 * that they refer to (Scheme, by index): a cut report may have left those in the worker too.
 * @typedef {{dependencies: Dependency[], schemes: Object<string, Scheme>}} DependencyPage
 */

/**
 * @param {Report} report
 * @param {number[]} at
 * @returns {DependencyPage}
 */
function dependencyPage(report, at) {
  /** @type {Object<string, Scheme>} */
  const schemes = {};
  const dependencies = at.map((index) => report.dependencies[index]);
  dependencies.forEach((dependency) => keepSchemesOf(dependency, (scheme) => {
    schemes[scheme] = report.schemes[scheme];
  }));
  return {dependencies, schemes};
}

/**
 * The dependencies of `indices`, by index, as a list that names them needs them.
 * @param {Dependency[]} dependencies
 * @param {number[]} indices
 * @returns {Object<string, NamedDependency>}
 */
function namedDependencies(dependencies, indices) {
  /** @type {Object<string, NamedDependency>} */
  const named = {};
  for (const index of indices) {
    const dependency = dependencies[index];
    if (dependency !== undefined) {
      named[index] = {line: dependency.line, lhs: dependency.lhs, rhs: dependency.rhs};
    }
  }
  return named;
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
    if ('list' in question && question.list === 'dependencies') {
      return {ask, answer: dependencyPage(held.report, question.at)};
    }
    if ('list' in question && question.list === 'diagnostics') {
      return {ask, answer: (held.report.diagnostics || []).slice(question.from, question.to).map(diagnosticForPage)};
    }
    if ('passes' in question) {
      return {ask, answer: passesFromModule(module, held, question.passes)};
    }
    if ('closure' in question) {
      const steps = JSON.parse(module.closureStepsJson(held.bytes, question.closure, question.row));
      if (!Array.isArray(steps.steps)) {
        return {ask, error: 'the passes have no such row'};
      }
      const fired = steps.steps.map((/** @type {{dependency: number}} */ step) => step.dependency);
      return {ask, answer: {...steps, dependencies: namedDependencies(held.report.dependencies, fired)}};
    }
    if ('relation' in question) {
      return {ask, answer: relationForPage(JSON.parse(relationJsonOf(module, held)), held.report.dependencies)};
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
 * worker a page at a time.
 * @template T
 */
class CutList {
  /**
   * @param {(T | undefined)[]} items  what came, undefined where the worker kept an item
   * @param {(indices: number[]) => Promise<T[]>} fetch  asks the worker for the items of `indices`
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
   * Items [from, to).
   * @param {number} from
   * @param {number} to
   * @returns {Promise<T[]>}
   */
  itemsIn(from, to) {
    return this.itemsAt(Array.from({length: Math.max(0, Math.min(to, this.length) - from)}, (_, i) => from + i));
  }

  /**
   * The items of `indices` (of the list's), from the worker where they did not come. Rejects with
   * the worker's message when it cannot answer; after that, at once and without asking again.
   * @param {number[]} indices
   * @returns {Promise<T[]>}
   */
  async itemsAt(indices) {
    const here = indices.map((index) => this.items[index]);
    if (here.every((item) => item !== undefined)) {
      return /** @type {T[]} */ (here);
    }
    if (this.failure !== null) {
      throw this.failure;
    }
    let fetched;
    try {
      fetched = await this.fetch(indices);
    } catch (error) {
      this.failure = error instanceof Error ? error : new Error(String(error));
      throw this.failure;
    }
    if (!Array.isArray(fetched) || fetched.length !== indices.length) {
      this.failure = new Error(`the worker sent ${Array.isArray(fetched) ? fetched.length : 'no'} items for ${indices.length}`);
      throw this.failure;
    }
    fetched.forEach((item, i) => {
      this.items[indices[i]] = item;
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
 * large enough to have been cut. `lostDependencies`: the indices of the lost dependencies, in
 * order; `indexOfLine(line)` the index of the dependency on `line`, or -1.
 * @typedef {{report: Omit<PageReport, 'schemes' | 'dependencies' | 'diagnostics'> & {schemes: (Scheme | undefined)[],
 *            dependencies: (Dependency | undefined)[], diagnostics: Diagnostic[]}, cut: boolean, schemeCount: number,
 *            diagnosticCount: number, placeCount: number, dependencyCount: number,
 *            lostDependencies: Int32Array | number[], indexOfLine: (line: number) => number,
 *            schemeAt: (index: number) => Scheme | undefined,
 *            diagnosticAt: (index: number) => Diagnostic | undefined,
 *            dependencyAt: (index: number) => Dependency | undefined,
 *            schemesIn: (from: number, to: number) => Promise<Scheme[]>,
 *            diagnosticsIn: (from: number, to: number) => Promise<Diagnostic[]>,
 *            dependenciesAt: (indices: number[]) => Promise<Dependency[]>,
 *            passesOf: (index: number) => Promise<Passes>,
 *            closureSteps: (index: number, row: number) => Promise<ClosureSteps>,
 *            relation: () => Promise<RelationReport>,
 *            proposal: (which: '3nf' | 'bcnf') => Promise<string>,
 *            download: (download: Download) => Promise<Blob>}} ReportAccess
 */

/**
 * The lines of a report's dependencies and the indices of the lost ones: as the worker sent them
 * for a cut report, else read off the dependencies, which a whole report holds all of.
 * @param {PageReport} pageReport
 * @returns {{lines: Int32Array | number[], lost: Int32Array | number[]}}
 */
function linesAndLost(pageReport) {
  if (pageReport.dependency_lines !== undefined && pageReport.lost_dependencies !== undefined) {
    return {lines: pageReport.dependency_lines, lost: pageReport.lost_dependencies};
  }
  const dependencies = /** @type {Dependency[]} */ (pageReport.dependencies);
  /** @type {number[]} */
  const lost = [];
  dependencies.forEach((dependency, index) => {
    if (!dependency.preserved) {
      lost.push(index);
    }
  });
  return {lines: dependencies.map((dependency) => dependency.line), lost};
}

/**
 * A list's items [from, to) as a question to the worker; `indices` run from `from` one by one.
 * @param {'schemes' | 'diagnostics'} list
 * @param {number[]} indices
 * @returns {Query}
 */
function rangeQuery(list, indices) {
  return {list, from: indices[0] ?? 0, to: (indices[indices.length - 1] ?? -1) + 1};
}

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
    (indices) => ask(rangeQuery('schemes', indices)));
  const diagnostics = new CutList(arrayWithHoles(sentDiagnostics, pageReport.diagnostic_count ?? sentDiagnostics.length),
                                  (indices) => ask(rangeQuery('diagnostics', indices)));
  const {lines, lost} = linesAndLost(pageReport);
  // A page of dependencies comes with the schemes that their steps name.
  const dependencies = new CutList(arrayWithHoles(pageReport.dependencies, lines.length), async (at) => {
    /** @type {DependencyPage} */
    const page = await ask({list: 'dependencies', at});
    for (const [index, scheme] of Object.entries(page.schemes)) {
      schemes.items[Number(index)] = scheme;
    }
    return page.dependencies;
  });
  /** @type {Map<number, number> | null} */
  let indexByLine = null;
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
    report: {...pageReport, schemes: schemes.items, dependencies: dependencies.items, diagnostics: sentDiagnostics},
    cut: pageReport.scheme_count !== undefined || pageReport.diagnostic_count !== undefined
      || pageReport.dependency_count !== undefined,
    schemeCount: schemes.length,
    diagnosticCount: diagnostics.length,
    dependencyCount: dependencies.length,
    lostDependencies: lost,
    // Made at the first question: only the editor's cursor asks, and a report may be shown unasked.
    indexOfLine: (line) => {
      if (indexByLine === null) {
        indexByLine = new Map();
        for (let index = lines.length - 1; index >= 0; --index) {
          indexByLine.set(lines[index], index);
        }
      }
      return indexByLine.get(line) ?? -1;
    },
    placeCount: pageReport.diagnostic_places ?? sentDiagnostics.reduce((sum, d) => sum + (d.places ? d.places.length : 1), 0),
    schemeAt: (index) => schemes.itemAt(index),
    diagnosticAt: (index) => diagnostics.itemAt(index),
    dependencyAt: (index) => dependencies.itemAt(index),
    schemesIn: (from, to) => schemes.itemsIn(from, to),
    diagnosticsIn: (from, to) => diagnostics.itemsIn(from, to),
    dependenciesAt: (indices) => dependencies.itemsAt(indices),
    passesOf: (index) => {
      const dependency = dependencies.itemAt(index);
      const held = dependency === undefined ? null : passesInReport(dependency, schemes.items);
      return held !== null ? Promise.resolve(held) : askPasses(String(index), {passes: index});
    },
    closureSteps: (index, row) => askClosure(index + ':' + row, {closure: index, row}),
    relation: () => askRelation('relation', {relation: true}),
    proposal: (which) => askProposal(which, {proposal: which}),
    download: (download) => askDownload(JSON.stringify(download), download),
  };
}
