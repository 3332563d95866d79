// @ts-check
// Each scheme on its own: the dependencies that hold in it (a minimal cover of the projection),
// its candidate keys and its normal form with the dependency that shows a violation. A page of
// schemes at a time, so that a problem of many schemes costs no more than one page.

import {el, replaceContent} from './dom.js';
import {dependencyNode, nameSetNode} from './names.js';
import {createPager, drawPage} from './pager.js';
import {plural} from './words.js';

const SCHEMES_PER_PAGE = 50;

/** @typedef {import('./cut_report.js').Scheme} Scheme */
/** @typedef {import('./cut_report.js').ReportAccess} ReportAccess */

// Whether the report says anything of each scheme beyond its names.
/** @param {Scheme} scheme */
function hasAccount(scheme) {
  return ['projection', 'keys', 'normal_form', 'worked_out'].some(
    (field) => scheme[/** @type {keyof Scheme} */ (field)] !== undefined);
}

/** @param {string} form */
function normalFormText(form) {
  // The report's "none": below 3NF, as fdpreserve-explain's text says it.
  return form === 'none' ? 'not 3NF' : form;
}

/**
 * @param {Scheme} scheme
 * @param {(line: number) => void} onGoToLine
 */
function schemeAccount(scheme, onGoToLine) {
  const heading = el('h3', {class: 'scheme-heading'},
                     el('button', {type: 'button', class: 'line-link', onclick: () => onGoToLine(scheme.line),
                                   'aria-label': `Show line ${scheme.line} in the problem`}, 'line ' + scheme.line),
                     ' ', nameSetNode(scheme.names),
                     scheme.normal_form ? el('span', {class: 'badge form-' + scheme.normal_form.toLowerCase()},
                                             normalFormText(scheme.normal_form)) : null);
  if (scheme.worked_out === false) {
    return el('li', {class: 'scheme'}, heading,
              el('p', {class: 'note'}, `Not worked out: ${plural(scheme.names.length, 'name', 'names')}, past what the `,
                 'report works out for one scheme.'));
  }
  const parts = [heading];
  if (Array.isArray(scheme.projection)) {
    parts.push(scheme.projection.length === 0
      ? el('p', {}, 'No dependency holds inside it but the trivial ones.')
      : el('div', {}, el('span', {class: 'label'}, 'Holds inside it: '),
           el('ul', {class: 'projection'}, scheme.projection.map((dependency) => el('li', {}, dependencyNode(dependency))))));
  }
  if (Array.isArray(scheme.keys)) {
    parts.push(el('p', {}, el('span', {class: 'label'}, plural(scheme.keys.length, 'key', 'keys') + ': '),
                  scheme.keys.flatMap((key, i) => (i === 0 ? [nameSetNode(key)] : [', ', nameSetNode(key)]))));
  }
  if (scheme.violation) {
    parts.push(el('p', {}, el('span', {class: 'label'}, 'Not in BCNF: '), dependencyNode(scheme.violation),
                  ', whose left side ', nameSetNode(scheme.violation.lhs), ' is not a key of the scheme.'));
  }
  return el('li', {class: 'scheme'}, parts);
}

// `elements`: section, list, pager, previous, next, position. `onGoToLine(line)` is told
// that the user asked to see a scheme's line in the problem.
/**
 * @param {{section: HTMLElement, list: HTMLElement, pager: HTMLElement, previous: HTMLButtonElement,
 *          next: HTMLButtonElement, position: HTMLElement}} elements
 * @param {(line: number) => void} onGoToLine
 */
export function createSchemesView(elements, onGoToLine) {
  // The report as the views reach it (cut_report.js), or null.
  /** @type {ReportAccess | null} */
  let access = null;
  const pager = createPager(elements, SCHEMES_PER_PAGE, render);

  // Draws the page of schemes in view; those that a large report left in the worker are asked
  // for once, and a failure to get them is said in their place.
  function render() {
    // Drawn only while a report with accounts is shown, the section hidden without.
    const shown = /** @type {ReportAccess} */ (access);
    const {first, last} = pager.show(shown.schemeCount);
    const draw = (/** @type {Scheme[]} */ schemes) => replaceContent(elements.list, schemes.map((scheme) => schemeAccount(scheme, onGoToLine)));
    drawPage(elements.list, Array.from({length: last - first}, (_, i) => shown.schemeAt(first + i)),
             () => shown.schemesIn(first, last), () => access === shown && pager.range().first === first, draw, 'schemes');
  }

  return {
    // `newAccess`: the report as the views reach it (cut_report.js), or null for none.
    /** @param {ReportAccess | null} newAccess */
    show(newAccess) {
      const report = newAccess === null ? null : newAccess.report;
      // A report that does not say whether its schemes have accounts is whole: it holds every one.
      const accounted = report !== null && (report.schemes_accounted ?? /** @type {Scheme[]} */ (report.schemes).some(hasAccount));
      elements.section.hidden = !accounted;
      access = newAccess;
      if (accounted) {
        pager.show(/** @type {ReportAccess} */ (access).schemeCount, 0);
        render();
      } else {
        elements.list.replaceChildren();
        elements.pager.hidden = true;
      }
    },
  };
}
