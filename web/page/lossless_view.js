// @ts-check
// The other half of the question: whether joining the schemes' projections gives back exactly
// the relation, with the report's proof. Lossless: the chase steps that lead to a row of a's.
// Lossy: the final tableau, a relation that satisfies every dependency while the join of its
// projections holds the row of a's that it does not. For two schemes, the textbook's short reason
// where the report gives it.

import {el, replaceContent} from './dom.js';
import {dependencyNode, nameNode, nameSetNode} from './names.js';
import {plural} from './words.js';

// The tableau is drawn as a table up to this size; beyond, it is said in words.
const TABLEAU_NAMES = 40;
const TABLEAU_ROWS = 100;
// Rows described in words; the rest are counted, as are the steps past those the worker sends.
const DESCRIBED_ROWS = 50;
// Names listed for one described row.
const LISTED_NAMES = 24;

/** @typedef {import('./cut_report.js').ReportAccess['report']} ShownReport */
/** @typedef {import('./cut_report.js').Lossless} Lossless */
/** @typedef {import('./cut_report.js').TableauRow} TableauRow */
/** @typedef {import('./cut_report.js').Names} Names */

// A row of the tableau by the line of its scheme, which a cut report always holds (cut_report.js).
const rowLabel = (/** @type {ShownReport['schemes']} */ schemes, /** @type {number} */ row) =>
  'line ' + /** @type {import('./cut_report.js').Scheme} */ (schemes[row]).line;

// The textbook's reason for two schemes, as the report gives it: present only where it applies.
/**
 * @param {ShownReport} report
 * @param {Lossless} lossless
 */
function shortReason(report, lossless) {
  const reason = lossless.two_schemes;
  if (reason === undefined || report.schemes.length !== 2) {
    return null;
  }
  const [lineOne, lineTwo] = report.schemes.map((_, i) => rowLabel(report.schemes, i));
  if (reason.determines === 'first_rest' || reason.determines === 'second_rest') {
    const first = reason.determines === 'first_rest';
    return el('p', {class: 'short-reason'}, 'Two schemes: their common names ', nameSetNode(reason.common),
              ' determine ', nameSetNode(first ? reason.first_rest : reason.second_rest),
              ', what only the scheme of ', first ? lineOne : lineTwo, ' holds, so the join is lossless.');
  }
  return el('p', {class: 'short-reason'}, 'Two schemes: their common names ', nameSetNode(reason.common),
            ' determine neither ', nameSetNode(reason.first_rest), ' (only on ', lineOne, ') nor ',
            nameSetNode(reason.second_rest), ' (only on ', lineTwo, '), so the join is lossy.');
}

/**
 * @param {ShownReport} report
 * @param {Lossless} lossless  a lossless one, which names its final row
 */
function chaseSteps(report, lossless) {
  const listed = lossless.steps || [];
  const stepCount = lossless.step_count ?? listed.length;
  return [
    el('p', {}, `The chase: a row per scheme, a in its own columns. ${plural(stepCount, 'step makes', 'steps make')} `,
       'rows that agree on a dependency\'s left side agree on its right side, until the row of ',
       rowLabel(report.schemes, /** @type {number} */ (lossless.row)), ' holds a in every column.'),
    listed.length === 0 ? null : el('div', {class: 'grid-scroll', tabindex: 0, role: 'region', 'aria-label': 'Chase steps'},
      el('table', {class: 'chase-steps'},
         el('thead', {}, el('tr', {}, ['Step', 'Dependency', 'Rows', 'Made equal'].map(
           (heading) => el('th', {scope: 'col'}, heading)))),
         el('tbody', {}, listed.map((step, i) => {
           const dependency = report.dependencies[step.dependency];
           return el('tr', {},
                     el('td', {}, i + 1),
                     el('td', {}, dependency ? [el('span', {class: 'line-number'}, 'line ' + dependency.line), ' ',
                                                dependencyNode(dependency)] : ''),
                     el('td', {}, step.rows.map((row) => rowLabel(report.schemes, row)).join(' and ')),
                     el('td', {}, nameSetNode(step.names)));
         })))),
    stepCount > listed.length ? el('p', {class: 'note'}, `… and ${stepCount - listed.length} more steps.`) : null,
  ];
}

// The symbol of `name` in a row of the final tableau: a, b with the class it shares, or · for a
// symbol of its own.
/**
 * @param {TableauRow} row
 * @param {Set<string>} a
 * @param {string} name
 */
function cellOf(row, a, name) {
  if (a.has(name)) {
    return {text: 'a', kind: 'a'};
  }
  const shared = row.shared && Object.hasOwn(row.shared, name) ? row.shared[name] : undefined;
  return shared === undefined ? {text: '·', kind: 'own'} : {text: 'b' + shared, kind: 'b'};
}

// `names`: the problem's names in name order, or null when there are too many to send.
/**
 * @param {ShownReport} report
 * @param {Lossless} lossless
 * @param {string[] | null} names
 * @param {number} nameCount
 */
function tableau(report, lossless, names, nameCount) {
  const sent = lossless.tableau || [];
  const rowCount = lossless.tableau_rows ?? sent.length;
  if (names !== null && nameCount <= TABLEAU_NAMES && rowCount <= TABLEAU_ROWS) {
    const rows = sent;
    const sets = rows.map((row) => new Set(row.a));
    // The sentence stands above the table rather than in a caption, which would scroll with a wide
    // table in its box.
    return [el('p', {}, 'The final tableau: a row per scheme, a column per name.'),
            el('div', {class: 'grid-scroll', tabindex: 0, role: 'region', 'aria-label': 'Final tableau'},
              el('table', {class: 'tableau'},
                 el('thead', {}, el('tr', {}, el('th', {scope: 'col'}, 'Row'),
                                    names.map((name) => el('th', {scope: 'col'}, nameNode(name))))),
                 el('tbody', {}, rows.map((row, i) => el(
                   'tr', {}, el('th', {scope: 'row'}, rowLabel(report.schemes, i)),
                   names.map((name) => {
                     const cell = cellOf(row, sets[i], name);
                     return el('td', {class: 'cell-' + cell.kind}, cell.text);
                   }))))))];
  }
  const described = sent.slice(0, DESCRIBED_ROWS);
  // As the command line says it: the shorter of what a row lacks and "all but" what it holds, and
  // at most LISTED_NAMES of them, so that rows of thousands of columns stay a few lines each.
  const listed = (/** @type {Names} */ set) => (set.length <= LISTED_NAMES ? nameSetNode(set)
    : [nameSetNode(set.slice(0, LISTED_NAMES)), ` and ${set.length - LISTED_NAMES} more`]);
  const lacking = (/** @type {TableauRow} */ row) => {
    if (row.a.length * 2 <= nameCount) {
      return ['all but ', listed(row.a)];
    }
    if (names === null) {
      return plural(nameCount - row.a.length, 'name', 'names');
    }
    const a = new Set(row.a);
    return listed(names.filter((name) => !a.has(name)));
  };
  return [
    el('p', {}, `The final tableau has ${plural(rowCount, 'row', 'rows')} and ${plural(nameCount, 'column', 'columns')}: `,
       'too many to draw. Each row lacks a in these columns:'),
    el('ul', {class: 'tableau-rows'}, described.map((row, i) => el('li', {}, rowLabel(report.schemes, i), ': ', lacking(row)))),
    rowCount > described.length ? el('p', {class: 'note'}, `… and ${rowCount - described.length} more rows.`) : null,
  ];
}

// `section` is shown only when the report answers the question; `heading` says the answer.
/**
 * @param {HTMLElement} section
 * @param {HTMLElement} heading
 * @param {HTMLElement} body
 */
export function createLosslessView(section, heading, body) {
  return {
    // `names`: every name of the problem in name order, or null when there are too many to send;
    // `nameCount`: how many.
    /**
     * @param {ShownReport | null} report
     * @param {string[] | null} names
     * @param {number} nameCount
     */
    show(report, names, nameCount) {
      // An empty text has no join to speak of: its verdict says that there is nothing to check.
      const empty = report && report.dependencies.length === 0 && (report.scheme_count ?? report.schemes.length) === 0;
      const lossless = report && !empty ? report.lossless : undefined;
      section.hidden = lossless === undefined;
      if (lossless === undefined) {
        body.replaceChildren();
        return;
      }
      heading.textContent = lossless.lossless ? 'Lossless join' : 'Lossy join';
      const shown = /** @type {ShownReport} */ (report);  // the report that holds `lossless`
      const uncovered = lossless.uncovered || [];
      // Set when the report holds more uncovered names than it sent.
      const uncoveredCount = /** @type {number} */ (lossless.uncovered_count);
      const answer = lossless.lossless
        ? el('p', {class: 'answer good'}, '✓ Joining the schemes\' projections gives back exactly the relation.')
        : el('p', {class: 'answer bad'}, '✗ Joining the schemes\' projections can give rows that the relation does not hold.');
      replaceContent(body, [
        answer,
        shortReason(shown, lossless),
        uncovered.length > 0
          ? el('p', {}, 'No scheme holds ', nameSetNode(uncovered),
               uncoveredCount > uncovered.length ? ` and ${uncoveredCount - uncovered.length} more names` : '',
               ': no row of the join can hold a there, so the join is lossy whatever the dependencies.') : null,
        ...(lossless.lossless ? chaseSteps(shown, lossless) : (shown.scheme_count ?? shown.schemes.length) === 0 ? [
          el('p', {}, 'There is no scheme, so no row to hold a for every name.')] : [
          el('p', {}, 'The final tableau satisfies every dependency, yet no row holds a in every column, while ',
             'the join of its projections holds the row of a\'s.'),
          tableau(shown, lossless, names, nameCount)]),
      ].flat().filter((node) => node !== null));
    },
  };
}
