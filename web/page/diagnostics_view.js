// The report's diagnostics as a list above the verdict: where the problem file probably says
// something else than its writer meant, each item with its line (a button that shows the line in
// the editor), its kind, its message and its hint. None changes the verdict.

import {el} from './dom.js';
import {escapedText} from './names.js';
import {plural} from './words.js';

// `list` is the ol; `heading` names it. `onGoToLine(line)` is told that the user asked to see a
// diagnostic's line in the problem.
export function createDiagnosticsView(list, heading, onGoToLine) {
  return {
    // `diagnostics`: the report's list ([] or undefined when there is none). `exact`: whether the
    // editor shows the checked bytes, so that its lines are the file's.
    show(diagnostics, exact) {
      const shown = diagnostics || [];
      heading.hidden = shown.length === 0;
      list.hidden = shown.length === 0;
      heading.textContent = plural(shown.length, 'warning', 'warnings') + ' about the problem text';
      list.replaceChildren(...shown.map((diagnostic) => el(
        'li', {class: 'diagnostic', 'data-line': diagnostic.line, 'data-kind': diagnostic.kind},
        el('button', {type: 'button', class: 'line-link', disabled: !exact,
                      'aria-label': `Show line ${diagnostic.line}:${diagnostic.column} in the problem`,
                      onclick: () => onGoToLine(diagnostic.line)},
           `line ${diagnostic.line}:${diagnostic.column}`),
        ' ', el('span', {class: 'diagnostic-text'}, escapedText(diagnostic.message)), ' ',
        diagnostic.places ? el('span', {class: 'diagnostic-places'}, `(${diagnostic.places.length} places) `) : null,
        el('code', {class: 'kind'}, diagnostic.kind),
        diagnostic.hint ? el('div', {class: 'diagnostic-hint'}, 'Hint: ' + escapedText(diagnostic.hint)) : null)));
    },
  };
}
