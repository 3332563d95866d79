// The other half of the question: whether joining the schemes' projections gives back exactly
// the relation, with the report's proof. Lossless: the chase steps that lead to a row of a's.
// Lossy: the final tableau, a relation that satisfies every dependency while the join of its
// projections holds the row of a's that it does not. For two schemes, the textbook's short reason.

import {el} from './dom.js';
import {dependencyNode, nameNode, nameSetNode} from './names.js';
import {plural} from './words.js';

// The tableau is drawn as a table up to this size; beyond, it is said in words.
const TABLEAU_NAMES = 40;
const TABLEAU_ROWS = 100;
// Rows described in words; the rest are counted, as are the steps past those the worker sends.
const DESCRIBED_ROWS = 50;
// Names listed for one described row.
const LISTED_NAMES = 24;
// The short reason for two schemes takes a closure over the dependencies; past this many it is
// left out rather than hold the page.
const SHORT_REASON_DEPENDENCIES = 5000;

const rowLabel = (schemes, row) => 'line ' + schemes[row].line;

// The closure of `start` under every dependency of the report.
function closure(start, dependencies) {
  const reached = new Set(start);
  for (let grew = true; grew;) {
    grew = false;
    for (const {lhs, rhs} of dependencies) {
      if (lhs.every((name) => reached.has(name)) && rhs.some((name) => !reached.has(name))) {
        rhs.forEach((name) => reached.add(name));
        grew = true;
      }
    }
  }
  return reached;
}

// For two schemes R1 and R2: lossless exactly when their common names determine R1 − R2 or
// R2 − R1.
function shortReason(report, names) {
  if (names === null || report.schemes.length !== 2 || report.dependencies.length > SHORT_REASON_DEPENDENCIES) {
    return null;
  }
  const [first, second] = report.schemes.map((scheme) => new Set(scheme.names));
  const inOrder = (set) => names.filter((name) => set.has(name));
  const common = inOrder(new Set([...first].filter((name) => second.has(name))));
  const reached = closure(common, report.dependencies);
  const firstOnly = inOrder(new Set([...first].filter((name) => !second.has(name))));
  const secondOnly = inOrder(new Set([...second].filter((name) => !first.has(name))));
  const [lineOne, lineTwo] = report.schemes.map((scheme) => 'line ' + scheme.line);
  const determined = [[firstOnly, lineOne], [secondOnly, lineTwo]].find(([rest]) => rest.every((name) => reached.has(name)));
  if (determined) {
    return el('p', {class: 'short-reason'}, 'Two schemes: their common names ', nameSetNode(common),
              ' determine ', nameSetNode(determined[0]), ', what only the scheme of ', determined[1],
              ' holds, so the join is lossless.');
  }
  return el('p', {class: 'short-reason'}, 'Two schemes: their common names ', nameSetNode(common),
            ' determine neither ', nameSetNode(firstOnly), ' (only on ', lineOne, ') nor ',
            nameSetNode(secondOnly), ' (only on ', lineTwo, '), so the join is lossy.');
}

function chaseSteps(report, lossless) {
  const listed = lossless.steps || [];
  const stepCount = lossless.step_count ?? listed.length;
  return [
    el('p', {}, `The chase: a row per scheme, a in its own columns. ${plural(stepCount, 'step', 'steps')} `,
       'make rows that agree on a dependency\'s left side agree on its right side, until the row of ',
       rowLabel(report.schemes, lossless.row), ' holds a in every column.'),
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
function cellOf(row, a, name) {
  if (a.has(name)) {
    return {text: 'a', kind: 'a'};
  }
  const shared = row.shared && Object.hasOwn(row.shared, name) ? row.shared[name] : undefined;
  return shared === undefined ? {text: '·', kind: 'own'} : {text: 'b' + shared, kind: 'b'};
}

// `names`: the problem's names in name order, or null when there are too many to send.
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
  const listed = (set) => (set.length <= LISTED_NAMES ? nameSetNode(set)
    : [nameSetNode(set.slice(0, LISTED_NAMES)), ` and ${set.length - LISTED_NAMES} more`]);
  const lacking = (row) => {
    if (row.a.length < nameCount - row.a.length) {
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
export function createLosslessView(section, heading, body) {
  return {
    // `names`: every name of the problem in name order, or null when there are too many to send;
    // `nameCount`: how many.
    show(report, names, nameCount) {
      const lossless = report ? report.lossless : undefined;
      section.hidden = lossless === undefined;
      if (lossless === undefined) {
        body.replaceChildren();
        return;
      }
      heading.textContent = lossless.lossless ? 'Lossless join' : 'Lossy join';
      const uncovered = lossless.uncovered || [];
      const answer = lossless.lossless
        ? el('p', {class: 'answer good'}, '✓ Joining the schemes\' projections gives back exactly the relation.')
        : el('p', {class: 'answer bad'}, '✗ Joining the schemes\' projections can give rows that the relation does not hold.');
      body.replaceChildren(...[
        answer,
        shortReason(report, names),
        uncovered.length > 0
          ? el('p', {}, 'No scheme holds ', nameSetNode(uncovered), ': no row of the join can hold a there, ',
               'so the join is lossy whatever the dependencies.') : null,
        ...(lossless.lossless ? chaseSteps(report, lossless) : [
          el('p', {}, 'The final tableau satisfies every dependency, yet no row holds a in every column, while ',
             'the join of its projections holds the row of a\'s.'),
          tableau(report, lossless, names, nameCount)]),
      ].flat().filter((node) => node !== null));
    },
  };
}
