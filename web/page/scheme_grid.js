// The picture: the schemes against the names as a grid, a row per scheme and a column per name,
// with the names the dependency in focus reaches and misses marked. A grid stays readable up to a
// few dozen names; beyond that the page says so and shows the same facts as lists.

import {el} from './dom.js';
import {reachedNames} from './explanation_view.js';
import {dependencyNode, nameNode, nameSetNode, shownName} from './names.js';
import {plural} from './words.js';

const GRID_NAMES = 40;
const GRID_SCHEMES = 200;
// Schemes listed when the grid would be too wide; the rest are counted.
const LISTED_SCHEMES = 200;

function gridLegend() {
  return el('ul', {class: 'legend'},
            el('li', {}, el('span', {class: 'swatch reached', 'aria-hidden': 'true'}), '✓ reached'),
            el('li', {}, el('span', {class: 'swatch missing', 'aria-hidden': 'true'}), '✗ missing'),
            el('li', {}, '● the scheme holds the name'));
}

// The steps of a preserved dependency that use each scheme, as "step 1, 3", by scheme index.
function stepsBySchemeIndex(dependency) {
  const steps = new Map();
  if (dependency && Array.isArray(dependency.steps)) {
    dependency.steps.forEach((step, i) => {
      steps.set(step.scheme, [...(steps.get(step.scheme) || []), i + 1]);
    });
  }
  return steps;
}

// The line of a scheme as a button that shows it in the problem.
function lineButton(line, onGoToLine) {
  return el('button', {type: 'button', class: 'line-link', onclick: () => onGoToLine(line),
                       'aria-label': `Show line ${line} in the problem`}, 'line ' + line);
}

function grid(report, names, reached, missing, steps, onGoToLine) {
  const columnClass = (name) => (missing.has(name) ? 'missing' : reached.has(name) ? 'reached' : null);
  const marker = (name) => (missing.has(name) ? '✗ ' : reached.has(name) ? '✓ ' : '');
  // By the width of the name as shown, escapes included: \x202e is eight characters wide.
  const vertical = names.some((name) => [...shownName(name)].length > 3);
  const header = el('tr', {}, el('th', {scope: 'col'}, 'Scheme'), names.map((name) => el(
    'th', {scope: 'col', class: columnClass(name)},
    el('span', {class: vertical ? 'names-header' : null}, marker(name), nameNode(name)))));
  const rows = report.schemes.map((scheme, index) => {
    const holds = new Set(scheme.names);
    const used = steps.get(index);
    return el('tr', {},
              el('th', {scope: 'row'}, lineButton(scheme.line, onGoToLine),
                 used ? el('span', {class: 'step-tag'}, (used.length === 1 ? 'step ' : 'steps ') + used.join(', ')) : null),
              names.map((name) => el('td', {class: columnClass(name)}, holds.has(name)
                ? [el('span', {'aria-hidden': 'true'}, '●'), el('span', {class: 'visually-hidden'}, 'holds')]
                : null)));
  });
  return [el('p', {class: 'note'}, 'A row per scheme, by its line in the problem; a column per name.'),
          el('div', {class: 'grid-scroll', tabindex: 0, role: 'region', 'aria-label': 'Schemes against names'},
             el('table', {class: 'grid'}, el('thead', {}, header), el('tbody', {}, rows)))];
}

function lists(report, nameCount, reached, missing, onGoToLine) {
  const listed = report.schemes.slice(0, LISTED_SCHEMES);
  return [
    el('p', {}, `This problem has ${plural(nameCount, 'name', 'names')} and `,
       `${plural(report.schemes.length, 'scheme', 'schemes')}: too many for a readable grid, so here `,
       'are the same facts as lists.'),
    el('p', {}, '✓ Reached: ', nameSetNode(reached)),
    el('p', {}, '✗ Missing: ', nameSetNode(missing)),
    el('ul', {class: 'scheme-list'}, listed.map((scheme) => el('li', {}, lineButton(scheme.line, onGoToLine), ' ',
                                                               nameSetNode(scheme.names)))),
    report.schemes.length > listed.length
      ? el('p', {class: 'note'}, `… and ${report.schemes.length - listed.length} more schemes.`) : null,
  ];
}

// `container` gets the picture, `focusNote` says which dependency it shows; `onGoToLine(line)` is
// told that the user asked to see a scheme's line in the problem.
export function createSchemeGrid(container, focusNote, onGoToLine) {
  return {
    // `names`: the problem's names in name order, or null when there are too many to send;
    // `nameCount`: how many.
    show(report, names, nameCount, dependency) {
      if (!report) {
        focusNote.textContent = '';
        container.replaceChildren();
        return;
      }
      const reached = new Set(dependency ? reachedNames(dependency) : []);
      const missing = new Set(dependency && !dependency.preserved ? dependency.missing : []);
      focusNote.replaceChildren(...(dependency
        ? ['In focus: line ' + dependency.line + ', ', dependencyNode(dependency),
           dependency.preserved ? ' (preserved)' : ' (lost)', '. Choose another dependency in the list, or put the cursor on its line, to see it here.']
        : ['No dependency to show.']));
      if (report.schemes.length === 0) {
        container.replaceChildren(el('p', {}, 'The decomposition has no schemes.'));
        return;
      }
      const fits = names !== null && nameCount <= GRID_NAMES && report.schemes.length <= GRID_SCHEMES;
      container.replaceChildren(gridLegend(), ...(fits
        ? grid(report, names, reached, missing, stepsBySchemeIndex(dependency), onGoToLine)
        : lists(report, nameCount, dependency ? reachedNames(dependency) : [],
                dependency && !dependency.preserved ? dependency.missing : [], onGoToLine)));
    },
  };
}
