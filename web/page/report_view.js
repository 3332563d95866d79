// The report as the page's thread receives it from the worker: whole for a problem of ordinary
// size, and otherwise cut to what the page draws at once, since taking a message of hundreds of
// thousands of objects holds that thread for seconds. What is left out of a large report: the
// schemes that no view shows at first (the page asks the worker for a page of them when it shows
// it), the chase steps and tableau rows past those listed, and the names of a problem of very many
// names (the views then count them). The schemes sent travel as {index: scheme} and become an
// array with holes again on the page's side (schemesFromWorker).

// A report with at most this many schemes goes whole.
const WHOLE_SCHEMES = 2000;
// The first schemes always sent: the lists that show the schemes start with them.
export const FIRST_SCHEMES = 200;
// Chase steps and tableau rows sent; the views list no more.
export const SENT_STEPS = 200;
export const SENT_TABLEAU_ROWS = 100;
// Names sent; beyond, only their count.
const SENT_NAMES = 5000;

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
  (cut.steps || []).forEach((step) => step.rows.forEach(keep));
  if (cut.row !== undefined) {
    keep(cut.row);
  }
  return cut;
}

// `report`: the parsed JSON report; `names`: its names in name order. Returns the message's
// {report, names, nameCount}, names being null past SENT_NAMES.
export function reportForPage(report, names) {
  const message = {report, names: names.length <= SENT_NAMES ? names : null, nameCount: names.length};
  if (report.schemes.length <= WHOLE_SCHEMES) {
    return message;
  }
  const schemes = {};
  const keep = (index) => {
    if (index >= 0 && index < report.schemes.length) {
      schemes[index] = report.schemes[index];
    }
  };
  for (let index = 0; index < FIRST_SCHEMES; ++index) {
    keep(index);
  }
  for (const dependency of report.dependencies) {
    (dependency.steps || []).forEach((step) => keep(step.scheme));
    (dependency.trace || []).forEach((row) => keep(row.scheme));
  }
  const lossless = cutLossless(report.lossless, keep);
  message.report = {
    ...report, schemes, scheme_count: report.schemes.length, ...(lossless === undefined ? {} : {lossless}),
    schemes_accounted: report.schemes.some((scheme) => ['projection', 'keys', 'normal_form', 'worked_out'].some(
      (field) => scheme[field] !== undefined)),
  };
  return message;
}

// The report's schemes as an array, on the page's side: as sent, or with holes where a large
// report left them out.
export function schemesFromWorker(report) {
  if (Array.isArray(report.schemes)) {
    return report.schemes;
  }
  // Only the length: the elements come as they are set, without a table of all the holes.
  const schemes = [];
  schemes.length = report.scheme_count;
  for (const [index, scheme] of Object.entries(report.schemes)) {
    schemes[Number(index)] = scheme;
  }
  return schemes;
}
