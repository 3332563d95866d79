// @ts-check
// The textbook's passes for the dependency in focus, as fdpreserve-explain --trace prints them:
// result := X; for each scheme Ri in turn, result := result ∪ ((result ∩ Ri)+ ∩ Ri), until a pass
// adds nothing. A row per scheme of every pass, the result after each pass, and on request the
// steps by which a row's closure grows. The report leaves the passes out; they are asked of the
// worker for the one dependency in focus (cut_report.js), and for a large report only when the
// user asks, since a problem of many schemes makes them long.

import {el, replaceContent} from './dom.js';
import {dependencyNode, nameSetNode, namesInOrder} from './names.js';

/** @typedef {import('./cut_report.js').ReportAccess} ReportAccess */
/** @typedef {import('./cut_report.js').Dependency} Dependency */
/** @typedef {import('./cut_report.js').Passes} Passes */
/** @typedef {import('./cut_report.js').ClosureSteps} ClosureSteps */

/**
 * "{A, B}", or "nothing" for an empty set that a row adds, as the command line says it.
 * @param {string[]} names
 */
function addsNode(names) {
  return names.length === 0 ? 'nothing' : nameSetNode(names);
}

/**
 * @param {{line: number, names: string[]} | undefined} scheme
 */
function schemeCell(scheme) {
  return scheme === undefined ? '' : el('span', {}, el('span', {class: 'line-number'}, 'line ' + scheme.line), ' ',
                                        nameSetNode(scheme.names));
}

/**
 * The table of `passes` for `dependency`; `onClosure(row)` is told that the user asked for the
 * steps of row `row`'s closure.
 * @param {Dependency} dependency
 * @param {Passes} passes
 * @param {(row: number) => void} onClosure
 */
function passesTable(dependency, passes, onClosure) {
  /** @type {HTMLElement[]} */
  const rows = [];
  let result = dependency.lhs;
  passes.trace.forEach((row, i) => {
    rows.push(el('tr', {}, el('td', {}, row.pass), el('td', {}, schemeCell(passes.schemes[row.scheme])),
                 el('td', {}, nameSetNode(row.shared)),
                 el('td', {}, el('button', {type: 'button', class: 'closure-link', onclick: () => onClosure(i)},
                                 nameSetNode(row.closure), el('span', {class: 'visually-hidden'}, ': its steps'))),
                 el('td', {}, addsNode(row.adds))));
    result = namesInOrder([result, row.adds]);
    const next = passes.trace[i + 1];
    const passEnds = next === undefined || next.pass !== row.pass;
    if (passEnds && (passes.trace_complete || next !== undefined)) {
      rows.push(el('tr', {class: 'pass-result'},
                   el('td', {colspan: 5}, `result after pass ${row.pass}: `, nameSetNode(result))));
    }
  });
  return [
    el('p', {}, 'The passes for line ' + dependency.line + ', ', dependencyNode(dependency), ', from result = ',
       nameSetNode(dependency.lhs), ': for each scheme in turn, result := result ∪ ((result ∩ scheme)⁺ ∩ scheme), ',
       'until a pass adds nothing. A closure shows its steps when chosen.'),
    el('div', {class: 'grid-scroll', tabindex: 0, role: 'region', 'aria-label': 'Passes'},
       el('table', {class: 'passes'},
          el('thead', {}, el('tr', {}, ['Pass', 'Scheme', 'result ∩ scheme', 'Closure', 'Adds'].map(
            (heading) => el('th', {scope: 'col'}, heading)))),
          el('tbody', {}, rows))),
    passes.trace_complete ? null
      : el('p', {class: 'note'}, `The trace stops after ${passes.trace.length} rows; the passes go on beyond them.`),
  ];
}

/**
 * The closure's steps as fdpreserve-normalize --closure says them.
 * @param {ClosureSteps} steps
 */
function closureSteps(steps) {
  const dependencies = steps.dependencies;
  return [
    el('p', {}, 'The closure of ', nameSetNode(steps.of), ', step by step:'),
    el('ol', {class: 'closure-steps'},
       el('li', {}, 'start with ', nameSetNode(steps.of)),
       steps.steps.map((step) => el('li', {}, 'line ' + dependencies[step.dependency].line + ', ',
                                    dependencyNode(dependencies[step.dependency]), ', adds ', nameSetNode(step.adds))),
       el('li', {}, 'nothing more: ', nameSetNode(steps.of), '⁺ = ', nameSetNode(steps.closure))),
  ];
}

/**
 * `elements`: section (hidden without dependencies) and body.
 * @param {{section: HTMLElement, body: HTMLElement}} elements
 */
export function createTraceView(elements) {
  /** @type {ReportAccess | null} */
  let access = null;
  /** @type {Dependency | null} */
  let focused = null;

  /**
   * @param {string} text
   * @param {string} state
   */
  function say(text, state) {
    elements.body.replaceChildren(el('p', {class: 'note ' + state}, text));
  }

  /**
   * Asks for the passes of `dependency`, the report's dependency `index`, and draws them, unless
   * the focus has moved on meanwhile.
   * @param {ReportAccess} shown
   * @param {Dependency} dependency
   * @param {number} index
   */
  function ask(shown, dependency, index) {
    const stillShown = () => access === shown && focused === dependency;
    say('Working out the passes…', 'pending');
    shown.passesOf(index).then((passes) => {
      if (!stillShown()) {
        return;
      }
      const closure = el('div', {class: 'closure', 'aria-live': 'polite'});
      const onClosure = (/** @type {number} */ row) => {
        closure.replaceChildren(el('p', {class: 'note pending'}, 'Working out the closure…'));
        shown.closureSteps(index, row).then((steps) => {
          if (stillShown()) {
            replaceContent(closure, closureSteps(steps));
          }
        }, (/** @type {Error} */ error) => {
          if (stillShown()) {
            closure.replaceChildren(el('p', {class: 'note failed'}, 'The closure could not be worked out: ' + error.message + '.'));
          }
        });
      };
      replaceContent(elements.body, [...passesTable(dependency, passes, onClosure), closure]);
    }, (/** @type {Error} */ error) => {
      if (stillShown()) {
        say('The passes could not be worked out: ' + error.message + '.', 'failed');
      }
    });
  }

  return {
    /**
     * `newAccess`: the report as the views reach it, or null for none.
     * @param {ReportAccess | null} newAccess
     */
    show(newAccess) {
      access = newAccess;
      focused = null;
      elements.section.hidden = access === null || access.report.dependencies.length === 0;
      elements.body.replaceChildren();
    },

    /**
     * The passes of `dependency`, the one in focus (null for none), the report's dependency
     * `index`: asked at once for a report of ordinary size, by a button for a large one.
     * @param {Dependency | null} dependency
     * @param {number} index
     */
    focus(dependency, index) {
      focused = dependency;
      const shown = access;
      if (shown === null || dependency === null) {
        elements.body.replaceChildren();
        return;
      }
      if (!shown.cut || Array.isArray(dependency.trace)) {
        ask(shown, dependency, index);
        return;
      }
      elements.body.replaceChildren(
        el('p', {}, 'The passes for line ' + dependency.line + ', ', dependencyNode(dependency),
           ', go over every scheme of this large problem. '),
        el('button', {type: 'button', onclick: () => ask(shown, dependency, index)}, 'Work out the passes'));
    },
  };
}
