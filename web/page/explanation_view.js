// @ts-check
// The verdict and the explanation of every dependency, drawn from the JSON report alone. Long
// problems are shown a page of dependencies at a time, and a dependency's explanation is built
// only when it is opened, so thousands of them cost no more than one page.

import {el, replaceContent} from './dom.js';
import {dependencyNode, nameNode, nameSetNode, namesInOrder} from './names.js';
import {DEPENDENCIES_PER_PAGE} from './cut_report.js';
import {createPager, drawPage} from './pager.js';
import {plural} from './words.js';

// Up to this many names the counterexample is a table with a column per name; beyond, in words.
const COUNTEREXAMPLE_TABLE_NAMES = 40;

/** @typedef {import('./cut_report.js').Dependency} Dependency */
/** @typedef {import('./cut_report.js').Scheme} Scheme */
/** @typedef {import('./cut_report.js').Names} Names */
/** @typedef {import('./cut_report.js').ReportAccess} ReportAccess */
// The report's schemes as the views index them: a cut report holds those that its dependencies'
// steps name (cut_report.js).
/** @typedef {(Scheme | undefined)[]} SchemeList */

/** @param {Scheme} scheme */
export function schemeNode(scheme) {
  return el('span', {}, el('span', {class: 'line-number'}, 'line ' + scheme.line), ' ',
            nameSetNode(scheme.names));
}

// Every name the schemes reach for `dependency`: what the report says for a lost one, the left
// side and what the steps add for a preserved one.
/**
 * @param {Dependency} dependency
 * @returns {Names}
 */
export function reachedNames(dependency) {
  if (!dependency.preserved) {
    return /** @type {Names} */ (dependency.reached);  // a lost one's, always in the report
  }
  return namesInOrder([dependency.lhs, ...dependency.steps.map((step) => step.adds)]);
}

// Two rows that agree exactly on the reached names: 0 and 0 where they agree, 0 and 1 where they
// differ, as fdpreserve-explain draws them (a and b are the chase's symbols). `allNames`: the problem's names in name order,
// or null when there are too many to send; `nameCount`: how many.
/**
 * @param {Dependency} dependency  a lost one
 * @param {string[] | null} allNames
 * @param {number} nameCount
 */
function counterexample(dependency, allNames, nameCount) {
  const reached = new Set(dependency.reached);
  const missing = new Set(dependency.missing);
  if (allNames === null || nameCount > COUNTEREXAMPLE_TABLE_NAMES) {
    return el('p', {}, 'One row is 0 for every name, the other 0 for ', nameSetNode(reachedNames(dependency)),
              ' and 1 for the ', plural(nameCount - reached.size, 'other name', 'other names'), '.');
  }
  const names = allNames;
  const cellClass = (/** @type {string} */ name) => (missing.has(name) ? 'missing' : reached.has(name) ? 'reached' : null);
  const row = (/** @type {string} */ label, /** @type {(name: string) => string} */ valueOf) => el(
    'tr', {}, el('th', {scope: 'row'}, label), names.map((name) => el('td', {class: cellClass(name)}, valueOf(name))));
  return el('div', {class: 'grid-scroll', tabindex: 0, role: 'region', 'aria-label': 'Counterexample'},
            el('table', {class: 'counterexample'},
               el('thead', {}, el('tr', {}, el('th', {scope: 'col'}, 'row'),
                                  names.map((name) => el('th', {scope: 'col', class: cellClass(name)},
                                                            nameNode(name))))),
               el('tbody', {}, row('t₁', () => '0'), row('t₂', (name) => (reached.has(name) ? '0' : '1')))));
}

// The repair's normal form as fdpreserve-explain says it, when the report has it: "; that scheme
// is in BCNF", or which form it misses and the dependency that shows it.
/** @param {Dependency} dependency  a lost one */
function repairNormalForm(dependency) {
  const form = dependency.repair_normal_form;
  if (form === undefined) {
    return [];
  }
  if (form === null) {
    return [`; that scheme is not worked out: ${plural(/** @type {Names} */ (dependency.repair).length, 'name', 'names')}`];
  }
  if (form === 'BCNF') {
    return ['; that scheme is in BCNF'];
  }
  const violation = dependency.repair_violation;
  return [form === '3NF' ? '; that scheme is not in BCNF' : '; that scheme is not in 3NF',
          violation ? [': ', dependencyNode(violation)] : []];
}

/**
 * A lost dependency's explanation; the report gives it what is reached and missing and the repair.
 * @param {Dependency} dependency
 * @param {SchemeList} schemes
 * @param {string[] | null} allNames
 * @param {number} nameCount
 */
function lostExplanation(dependency, schemes, allNames, nameCount) {
  const missing = /** @type {Names} */ (dependency.missing);
  return [
    el('p', {}, 'From ', nameSetNode(dependency.lhs), ' the schemes reach ',
       nameSetNode(reachedNames(dependency)), '. Missing: ', nameSetNode(missing), '.'),
    ...(Array.isArray(dependency.steps) && dependency.steps.length > 0 ? stepsTable(dependency, schemes) : []),
    el('p', {class: 'repair'}, 'Repair: adding the scheme ', nameSetNode(/** @type {Names} */ (dependency.repair)),
       ' to the decomposition would preserve it', repairNormalForm(dependency), '.'),
    el('h3', {}, 'Counterexample'),
    el('p', {}, 'Two rows that agree on the reached names and differ on every other name satisfy every ',
       'dependency that holds inside the schemes, yet break ', dependencyNode(dependency),
       ': they agree on its left side and differ on ', nameSetNode(missing), '.'),
    counterexample(dependency, allNames, nameCount),
  ];
}

// The steps by which the reached set grows from the left side, a scheme at a time.
/**
 * @param {Dependency} dependency
 * @param {SchemeList} schemes  holding every scheme of the steps
 */
function stepsTable(dependency, schemes) {
  // The sentence stands above the table rather than in a caption, which would scroll with a wide
  // table in its box.
  return [
    el('p', {}, 'The reached set grows from ', nameSetNode(dependency.lhs),
       ' through the schemes, each adding the names it holds in the closure of what the reached set ',
       'holds inside it.'),
    el('div', {class: 'grid-scroll', tabindex: 0, role: 'region', 'aria-label': 'Derivation'}, el(
      'table', {class: 'derivation'},
      el('thead', {}, el('tr', {}, ['Step', 'Scheme', 'Reached inside it', 'Adds'].map(
        (heading) => el('th', {scope: 'col'}, heading)))),
      el('tbody', {}, dependency.steps.map((step, i) => el(
        'tr', {}, el('td', {}, i + 1), el('td', {}, schemeNode(/** @type {Scheme} */ (schemes[step.scheme]))),
        el('td', {}, nameSetNode(step.from)), el('td', {}, nameSetNode(step.adds))))))),
  ];
}

/**
 * @param {Dependency} dependency  a preserved one
 * @param {SchemeList} schemes
 */
function derivation(dependency, schemes) {
  if (dependency.steps.length === 0) {
    return [el('p', {}, 'Its right side lies in its left side: it holds in every relation, ',
               'whatever the schemes.')];
  }
  return [
    ...stepsTable(dependency, schemes),
    el('p', {}, 'Reached ', nameSetNode(reachedNames(dependency)), ', which holds the right side ',
       nameSetNode(dependency.rhs), '.'),
  ];
}

// `elements`: verdict, list, lostOnly, pager, previous, next, position. `onFocus(dependency,
// index)` is told which dependency the user looks at (null and -1 when there is none);
// `onGoToLine(line)` that the user asked to see a dependency's line in the problem.
/**
 * @param {{verdict: HTMLElement, list: HTMLElement, lostOnly: HTMLInputElement, pager: HTMLElement,
 *          previous: HTMLButtonElement, next: HTMLButtonElement, position: HTMLElement}} elements
 * @param {{onFocus: (dependency: Dependency | null, index: number) => void, onGoToLine: (line: number) => void}} callbacks
 */
export function createExplanationView(elements, {onFocus, onGoToLine}) {
  // The report as the views reach it (cut_report.js): a large one's dependencies come a page at a
  // time from the worker, their lines and which are lost at once. Null until the first is shown,
  // and after clear(): nothing below but show() runs then (the lost-only box checks it).
  /** @type {ReportAccess | null} */
  let access = null;
  /** @type {ReportAccess['report'] | null} */
  let report = null;
  /** @type {string[] | null} */
  let allNames = null;
  let nameCount = 0;
  /** @type {number | null} */
  let focusedLine = null;
  const pager = createPager(elements, DEPENDENCIES_PER_PAGE, () => renderList());

  // The visible list (every dependency, or the lost ones alone): its length, the index of its
  // item `position` among the report's dependencies, and the position of index `index` (-1 when
  // it is not in the list).
  const lostOnly = () => elements.lostOnly.checked;
  const visibleCount = () => (lostOnly() ? (/** @type {ReportAccess} */ (access)).lostDependencies.length : (/** @type {ReportAccess} */ (access)).dependencyCount);
  const indexAt = (/** @type {number} */ position) => (lostOnly() ? (/** @type {ReportAccess} */ (access)).lostDependencies[position] : position);
  const positionOf = (/** @type {number} */ index) => (lostOnly() ? (/** @type {ReportAccess} */ (access)).lostDependencies.indexOf(index) : index);

  function markFocus() {
    for (const item of /** @type {HTMLCollectionOf<HTMLElement>} */ (elements.list.children)) {
      item.classList.toggle('in-focus', Number(item.dataset.line) === focusedLine);
    }
  }

  /**
   * @param {Dependency} dependency
   * @param {number} index
   */
  function setFocus(dependency, index) {
    if (dependency.line === focusedLine) {
      return;  // focusin and click both come with one click
    }
    focusedLine = dependency.line;
    markFocus();
    onFocus(dependency, index);
  }

  /**
   * @param {Dependency} dependency
   * @param {number} index
   */
  function dependencyItem(dependency, index) {
    const schemes = /** @type {ReportAccess['report']} */ (report).schemes;
    const state = dependency.preserved ? 'preserved' : 'lost';
    const body = el('div', {class: 'body'});
    const details = el('details', {},
                       el('summary', {}, dependencyNode(dependency), el('span', {class: 'badge'}, state)),
                       body);
    const build = () => {
      if (details.open && body.childElementCount === 0) {
        body.append(...(dependency.preserved ? derivation(dependency, schemes)
          : lostExplanation(dependency, schemes, allNames, nameCount)).filter((node) => node !== null));
      }
    };
    details.addEventListener('toggle', build);
    details.open = !dependency.preserved;
    build();
    // The line is a button of its own beside the summary: a control inside a summary is one that
    // the keyboard and screen readers cannot reach as such.
    const goTo = el('button', {type: 'button', class: 'line-link', 'aria-label': `Show line ${dependency.line} in the problem`,
                               onclick: () => onGoToLine(dependency.line)}, 'line ' + dependency.line);
    return el('li', {class: 'dependency ' + state, 'data-line': dependency.line,
                     onfocusin: () => setFocus(dependency, index), onclick: () => setFocus(dependency, index)},
              goTo, details);
  }

  // Draws the page in view; the dependencies of it that a large report left in the worker are
  // asked for, and a failure to get them is said in their place.
  function renderList() {
    const shown = /** @type {ReportAccess} */ (access);
    const count = visibleCount();
    const {first, last} = pager.show(count);
    if (count === 0) {
      elements.list.replaceChildren(el('li', {class: 'note'}, shown.dependencyCount === 0
        ? 'The problem has no dependencies.' : 'No dependency is lost.'));
      return;
    }
    const indices = Array.from({length: last - first}, (_, i) => indexAt(first + i));
    const filter = lostOnly();
    const draw = (/** @type {Dependency[]} */ dependencies) => {
      replaceContent(elements.list, dependencies.map((dependency, i) => dependencyItem(dependency, indices[i])));
      markFocus();
    };
    drawPage(elements.list, indices.map((index) => shown.dependencyAt(index)), () => shown.dependenciesAt(indices),
             () => access === shown && pager.range().first === first && lostOnly() === filter, draw, 'dependencies');
  }

  // Shows the page of the visible list that holds dependency `index`, if any.
  /** @param {number} index */
  function turnTo(index) {
    pager.show(visibleCount(), pager.pageOf(index < 0 ? 0 : positionOf(index)));
  }

  // Tells onFocus of dependency `index`, once it is at hand, unless the focus moved on meanwhile.
  /** @param {number} index */
  function focusOn(index) {
    const shown = /** @type {ReportAccess} */ (access);
    const dependency = index < 0 ? null : shown.dependencyAt(index);
    if (dependency !== undefined) {
      onFocus(dependency, index);
      return;
    }
    const line = focusedLine;
    shown.dependenciesAt([index]).then(([fetched]) => {
      if (access === shown && focusedLine === line) {
        onFocus(fetched, index);
      }
    }, () => {});  // the list says that its page could not be fetched
  }

  function renderVerdict() {
    const shown = /** @type {ReportAccess} */ (access);
    const total = shown.dependencyCount;
    const lost = shown.lostDependencies.length;
    if (total === 0 && shown.schemeCount === 0) {
      // fdpreserve-explain's warning for it says the same.
      elements.verdict.className = 'verdict empty';
      delete elements.verdict.dataset.verdict;
      elements.verdict.replaceChildren(el('span', {class: 'verdict-word'}, 'Nothing to check'),
                                       el('span', {class: 'verdict-detail'}, 'The text holds no schemes and no dependencies.'));
      return;
    }
    const preserved = shown.report.verdict === 'preserved';
    let detail;
    if (!preserved) {
      detail = `Lost: ${lost} of ${plural(total, 'dependency', 'dependencies')}.`;
    } else if (total === 0) {
      detail = 'There are no dependencies to preserve.';
    } else {
      detail = `All ${plural(total, 'dependency follows', 'dependencies follow')} from what holds ` +
        `inside the ${plural(shown.schemeCount, 'scheme', 'schemes')}.`;
    }
    showVerdictWord(preserved, detail);
  }

  /**
   * @param {boolean} preserved
   * @param {string} detail
   */
  function showVerdictWord(preserved, detail) {
    elements.verdict.className = 'verdict ' + (preserved ? 'preserved' : 'lost');
    elements.verdict.dataset.verdict = preserved ? 'preserved' : 'not preserved';
    elements.verdict.replaceChildren(
      el('span', {class: 'verdict-word'}, preserved ? '✓ Dependencies preserved' : '✗ Dependencies not preserved'),
      el('span', {class: 'verdict-detail'}, detail));
  }

  elements.lostOnly.addEventListener('change', () => {
    if (access) {
      pager.show(visibleCount(), 0);
      renderList();
    }
  });

  return {
    // `newAccess`: the report as the views reach it (cut_report.js). `names`: every name of the
    // problem in name order, or null when there are too many to send; `count`: how many.
    /**
     * @param {ReportAccess} newAccess
     * @param {string[] | null} names
     * @param {number} count
     */
    show(newAccess, names, count) {
      access = newAccess;
      report = newAccess.report;
      allNames = names;
      nameCount = count;
      renderVerdict();
      // A new problem starts on its first lost dependency, else its first one: a line of the
      // problem before may mean another dependency now, or none.
      const lost = newAccess.lostDependencies;
      const focus = lost.length > 0 ? lost[0] : newAccess.dependencyCount > 0 ? 0 : -1;
      focusedLine = focus < 0 ? null : newAccess.dependencyAt(focus)?.line ?? null;
      turnTo(focus);
      renderList();
      focusOn(focus);
    },

    // Puts the dependency on `line` of the problem in focus, if there is one, and shows it.
    /** @param {number} line */
    focusLine(line) {
      const index = access ? access.indexOfLine(line) : -1;
      if (index < 0 || line === focusedLine) {
        return;
      }
      if (positionOf(index) < 0) {
        elements.lostOnly.checked = false;
      }
      turnTo(index);
      focusedLine = line;
      renderList();
      focusOn(index);
    },

    // The verdict alone, before its explanation: the result file's worker knows it first on a
    // large problem. `preserved`: its answer; `detail` says what is still under way.
    showVerdict: showVerdictWord,

    // Says in the verdict's place why there is none (checking, stopped, failed).
    /**
     * @param {string} message
     * @param {string} state
     */
    showMessage(message, state) {
      elements.verdict.className = 'verdict ' + state;
      delete elements.verdict.dataset.verdict;
      elements.verdict.replaceChildren(message);
    },

    // Forgets the report: no list, no line of an older problem to go to.
    clear() {
      access = null;
      report = null;
      focusedLine = null;
      elements.list.replaceChildren();
      elements.pager.hidden = true;
    },
  };
}
