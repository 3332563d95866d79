// @ts-check
// The report's diagnostics as a list above the verdict: where the problem file probably says
// something else than its writer meant, each item with its line (a button that shows the line in
// the editor), its kind, its message and its hint, and a button that applies the hint where it is a
// corrected text (quick_fix.js). None changes the verdict. A page of them at a time: a file can
// hold a slip on every one of a hundred thousand lines.

import {el, replaceContent} from './dom.js';
import {escapedText} from './names.js';
import {createPager, drawPage} from './pager.js';
import {correctionsOf} from './quick_fix.js';
import {plural} from './words.js';

const DIAGNOSTICS_PER_PAGE = 100;
// How many other places of a slip are named before the rest are only counted, as on the command line.
const NAMED_PLACES = 8;

/** @typedef {import('./cut_report.js').Diagnostic} Diagnostic */
/** @typedef {import('./cut_report.js').ReportAccess} ReportAccess */

/**
 * The other places of a slip made at several, as fdpreserve-explain folds them under one warning:
 * "also at 1:6, 2:3 and 5 more places", or null for a slip made once.
 * @param {Diagnostic} diagnostic
 * @returns {string | null}
 */
export function otherPlaces(diagnostic) {
  const places = (diagnostic.places || []).slice(1);
  const count = (diagnostic.place_count ?? places.length + 1) - 1;
  if (count <= 0) {
    return null;
  }
  const named = places.slice(0, NAMED_PLACES).map((place) => `${place.line}:${place.column}`);
  const rest = count - named.length;
  if (rest > 0) {
    return `also at ${named.join(', ')} and ${rest} more ${rest === 1 ? 'place' : 'places'}`;
  }
  return 'also at ' + (named.length === 1 ? named[0] : named.slice(0, -1).join(', ') + ' and ' + named[named.length - 1]);
}

/**
 * @param {Diagnostic} diagnostic
 * @param {boolean} exact
 * @param {(line: number) => void} onGoToLine
 * @param {(diagnostic: Diagnostic) => void} onFix
 */
function diagnosticItem(diagnostic, exact, onGoToLine, onFix) {
  const places = otherPlaces(diagnostic);
  return el(
    'li', {class: 'diagnostic', 'data-line': diagnostic.line, 'data-kind': diagnostic.kind},
    el('button', {type: 'button', class: 'line-link', disabled: !exact,
                  'aria-label': `Show line ${diagnostic.line}:${diagnostic.column} in the problem`,
                  onclick: () => onGoToLine(diagnostic.line)},
       `line ${diagnostic.line}:${diagnostic.column}`),
    ' ', el('span', {class: 'diagnostic-text'}, escapedText(diagnostic.message)), ' ',
    el('code', {class: 'kind'}, diagnostic.kind),
    places !== null ? el('div', {class: 'diagnostic-places'}, places) : null,
    diagnostic.hint ? el('div', {class: 'diagnostic-hint'}, 'Hint: ' + escapedText(diagnostic.hint)) : null,
    // Over bytes that the editor does not hold, the corrections' offsets are the file's: no fix.
    correctionsOf(diagnostic).length > 0
      ? el('button', {type: 'button', class: 'quick-fix', disabled: !exact, onclick: () => onFix(diagnostic),
                      'aria-label': `Apply the hint of line ${diagnostic.line}:${diagnostic.column}`}, 'Apply the hint')
      : null);
}

// `elements`: list (the ol), heading (names it), note (says what the editor marks), pager,
// previous, next, position. `onGoToLine(line)` is told that the user asked to see a diagnostic's
// line in the problem, `onFix(diagnostic)` that the user asked for its quick fix.
/**
 * @param {{list: HTMLElement, heading: HTMLElement, note: HTMLElement, pager: HTMLElement, previous: HTMLButtonElement,
 *          next: HTMLButtonElement, position: HTMLElement}} elements
 * @param {(line: number) => void} onGoToLine
 * @param {(diagnostic: Diagnostic) => void} onFix
 */
export function createDiagnosticsView(elements, onGoToLine, onFix) {
  /** @type {ReportAccess | null} */
  let access = null;
  let exact = false;
  const pager = createPager(elements, DIAGNOSTICS_PER_PAGE, render);

  function render() {
    const shown = access;
    if (shown === null) {
      return;
    }
    const {first, last} = pager.show(shown.diagnosticCount);
    const draw = (/** @type {Diagnostic[]} */ diagnostics) => replaceContent(
      elements.list, diagnostics.map((diagnostic) => diagnosticItem(diagnostic, exact, onGoToLine, onFix)));
    drawPage(elements.list, Array.from({length: last - first}, (_, i) => shown.diagnosticAt(first + i)),
             () => shown.diagnosticsIn(first, last), () => access === shown && pager.range().first === first, draw, 'warnings');
  }

  return {
    // `newAccess`: the report as the views reach it (cut_report.js), or null for none. `isExact`:
    // whether the editor shows the checked bytes, so that its lines are the file's. `marked`: how
    // many places the editor marks.
    /**
     * @param {ReportAccess | null} newAccess
     * @param {boolean} isExact
     * @param {number} marked
     */
    show(newAccess, isExact, marked) {
      access = newAccess;
      exact = isExact;
      const count = access === null ? 0 : access.diagnosticCount;
      elements.heading.hidden = count === 0;
      elements.list.hidden = count === 0;
      elements.heading.textContent = plural(count, 'warning', 'warnings') + ' about the problem text';
      const places = access === null ? 0 : access.placeCount;
      elements.note.hidden = !(exact && count > 0 && marked < places);
      elements.note.textContent = `The editor marks the first ${marked} of the ${places} places that they point at.`;
      if (count === 0) {
        elements.list.replaceChildren();
        elements.pager.hidden = true;
        return;
      }
      pager.show(count, 0);
      render();
    },
  };
}
