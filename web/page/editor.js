// The problem's editor: CodeMirror with line numbers, the report's diagnostics underlined at
// their columns with a gutter marker, their message on hover and, where the hint is a corrected
// text, the quick fix that writes it in; and a mark on the line that the report points at. The
// page never changes the text by itself: only the user (a quick fix among the user's edits), an
// example or an opened file does.

import {Annotation, EditorState, StateEffect, StateField, Text} from '@codemirror/state';
import {
  Decoration, EditorView, drawSelection, highlightActiveLine, highlightActiveLineGutter, highlightSpecialChars,
  keymap, lineNumbers,
} from '@codemirror/view';
import {defaultKeymap, history, historyKeymap, insertNewline} from '@codemirror/commands';
import {lintGutter, setDiagnostics} from '@codemirror/lint';
import {SENT_PLACES} from './cut_report.js';
import {el} from './dom.js';
import {escapedText} from './names.js';
import {changesOf, correctionsOf} from './quick_fix.js';

// A text longer than this is taken into the editor, and out of it for a check, a slice of about
// this many characters at a time, each in a task of its own: the whole of a large problem at once
// holds the page for seconds.
const SLICE_CHARACTERS = 256 * 1024;

// The editor marks at most this many places of the report's diagnostics: as many as a cut report
// sends (cut_report.js).
const MARKED_PLACES = SENT_PLACES;
// Up to this many marks are drawn at once; more in a task of their own.
const MARKED_AT_ONCE = 100;

// Lets the page draw and take input before the next slice of work.
const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

// `text` as the editor's document, built a slice at a time. Each slice ends before a line feed (and
// before the carriage return of a CR LF), so that the next begins with the line break and joins
// the two at the right place. Resolves to null when `stillWanted()` turns false.
async function documentInSlices(text, stillWanted) {
  let doc = null;
  for (let start = 0; start < text.length;) {
    let end = text.indexOf('\n', start + SLICE_CHARACTERS);
    if (end < 0) {
      end = text.length;
    } else if (text[end - 1] === '\r') {
      end -= 1;
    }
    const slice = Text.of(text.slice(start, end).split(/\r\n?|\n/));
    doc = doc === null ? slice : doc.append(slice);
    start = end;
    await nextTask();
    if (!stillWanted()) {
      return null;
    }
  }
  return doc ?? Text.empty;
}

// Marks a change that the page makes (an example, an opened file), as opposed to an edit.
const replacedByPage = Annotation.define();

const markLine = StateEffect.define();
// The line that a click in the report went to, marked until the text changes or another is chosen.
const markedLine = StateField.define({
  create: () => Decoration.none,
  update(marks, transaction) {
    let updated = transaction.docChanged ? Decoration.none : marks;
    for (const effect of transaction.effects) {
      if (effect.is(markLine)) {
        const line = transaction.state.doc.line(effect.value);
        updated = Decoration.set([Decoration.line({class: 'cm-marked-line'}).range(line.from)]);
      }
    }
    return updated;
  },
  provide: (field) => EditorView.decorations.from(field),
});

// Offsets in `text` (a line) of 1-based byte columns, counting UTF-8 bytes; past the end of the
// line, the end. It walks on from the column asked for last, since the places of one line come
// in order: a slip at fifty thousand places of one long line costs one walk, not one each.
class ByteColumns {
  constructor(text) {
    this.text = text;
    this.bytes = 1;
    this.offset = 0;
  }

  offsetOf(column) {
    if (column < this.bytes) {
      this.bytes = 1;
      this.offset = 0;
    }
    const text = this.text;
    while (this.bytes < column && this.offset < text.length) {
      const code = text.codePointAt(this.offset);
      this.bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
      this.offset += code < 0x10000 ? 1 : 2;
    }
    return this.offset;
  }
}

function diagnosticMessage(diagnostic) {
  return () => el('div', {class: 'diagnostic-message'},
                  el('span', {}, escapedText(diagnostic.message), ' ', el('span', {class: 'kind'}, '[' + diagnostic.kind + ']')),
                  diagnostic.hint ? el('div', {class: 'diagnostic-hint'}, 'Hint: ' + escapedText(diagnostic.hint)) : null);
}

// The report's diagnostics (1-based lines, byte columns, end_column past the range) as the
// editor's: a range inside the document, at least one character wide where the line has one, at
// every place of a slip made at several, up to MARKED_PLACES places in all (the first in the
// report's order): the lint extension draws and sorts every mark it is given, and tens of
// thousands of them hold the page for seconds. `onFix(diagnostic)` is told that the user chose the
// quick fix of a diagnostic that has one.
function editorDiagnostics(doc, diagnostics, onFix) {
  const marks = [];
  let lineNumber = 0;
  let line = null;
  let columns = null;
  for (const diagnostic of diagnostics) {
    const message = escapedText(diagnostic.message);
    const renderMessage = diagnosticMessage(diagnostic);
    const actions = correctionsOf(diagnostic).length === 0 ? undefined
      : [{name: 'Apply the hint', apply: () => onFix(diagnostic)}];
    for (const place of diagnostic.places || [diagnostic]) {
      if (marks.length >= MARKED_PLACES) {
        return marks;
      }
      if (place.line < 1 || place.line > doc.lines) {
        continue;
      }
      if (place.line !== lineNumber) {
        lineNumber = place.line;
        line = doc.line(lineNumber);
        columns = new ByteColumns(line.text);
      }
      const from = line.from + columns.offsetOf(place.column || 1);
      let to = line.from + columns.offsetOf(place.end_column || place.column || 1);
      if (to <= from) {
        to = Math.min(from + 1, line.to);
      }
      marks.push({from, to, severity: 'warning', source: diagnostic.kind, message, renderMessage, actions});
    }
  }
  return marks;
}

// `parent` gets the editor; `labelId` and `noteId` name the elements that label and describe it.
// `onEdit()` follows every change by the user; `onCursorLine(line)` every move of the cursor to
// another line (1-based), by the user or by goToLine.
export function createProblemEditor(parent, {labelId, noteId, onEdit, onCursorLine}) {
  let cursorLine = 0;
  // Counts the page's replacements, so that one still being built gives way to a newer one; and
  // the calls of showDiagnostics, so that marks still waiting give way to newer ones.
  let replacements = 0;
  let markings = 0;
  const view = new EditorView({
    parent,
    state: EditorState.create({
      doc: '',
      extensions: [
        lineNumbers(),
        highlightActiveLineGutter(),
        highlightActiveLine(),
        // Control, invisible and direction-changing characters as a placeholder each, so that a
        // right-to-left override cannot turn the text around it.
        highlightSpecialChars({addSpecialChars: /[\u00ad\u061c\u180e\u200b-\u200f\u2028-\u202e\u2060-\u2064\u2066-\u206f\ufeff\ufff9-\ufffb]/}),
        drawSelection(),
        history(),
        // Enter starts a plain new line, as in a text field: a problem's blanks are part of its
        // names, so none is copied from the line above. Tab is left to the browser, so that the
        // keyboard can always leave the editor.
        keymap.of([{key: 'Enter', run: insertNewline}, ...defaultKeymap, ...historyKeymap]),
        lintGutter(),
        markedLine,
        EditorView.contentAttributes.of({
          'id': 'problem', 'aria-labelledby': labelId, 'aria-describedby': noteId, 'spellcheck': 'false',
          'autocapitalize': 'off', 'autocorrect': 'off',
        }),
        EditorView.updateListener.of((update) => {
          if (update.docChanged && !update.transactions.some((t) => t.annotation(replacedByPage))) {
            onEdit();
          }
          if (update.selectionSet || update.docChanged) {
            const line = update.state.doc.lineAt(update.state.selection.main.head).number;
            if (line !== cursorLine) {
              cursorLine = line;
              onCursorLine(line);
            }
          }
        }),
      ],
    }),
  });

  return {
    view,

    text() {
      return view.state.doc.toString();
    },

    // The editor's text in slices (their concatenation), each taken in a task of its own.
    async textInSlices() {
      const doc = view.state.doc;
      const slices = [];
      for (let start = 0; start < doc.length; start += SLICE_CHARACTERS) {
        slices.push(doc.sliceString(start, start + SLICE_CHARACTERS));
        if (start + SLICE_CHARACTERS < doc.length) {
          await nextTask();
        }
      }
      return slices;
    },

    // Whether the text is long enough to be taken a slice at a time.
    isLarge() {
      return view.state.doc.length > SLICE_CHARACTERS;
    },

    // Puts `text` in the editor in place of what it holds, as the page's own change; a long text
    // a slice at a time. Resolves to whether it is in place: false when a newer replacement came
    // first.
    async replaceText(text) {
      replacements += 1;
      const mine = replacements;
      const doc = text.length <= SLICE_CHARACTERS ? text : await documentInSlices(text, () => mine === replacements);
      if (doc === null) {
        return false;
      }
      view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: doc},
                     selection: {anchor: 0}, annotations: replacedByPage.of(true)});
      return true;
    },

    // `diagnostics`: the report's list, or [] to clear them. `onFix(diagnostic)` is told that the
    // user chose a diagnostic's quick fix in its tooltip. Returns how many places it marks.
    /**
     * @param {import('./cut_report.js').Diagnostic[]} diagnostics
     * @param {(diagnostic: import('./cut_report.js').Diagnostic) => void} [onFix]
     */
    showDiagnostics(diagnostics, onFix = () => {}) {
      const doc = view.state.doc;
      const marks = editorDiagnostics(doc, diagnostics, onFix);
      markings += 1;
      const mine = markings;
      const mark = () => {
        if (mine === markings && view.state.doc === doc) {
          view.dispatch(setDiagnostics(view.state, marks));
        }
      };
      // Hundreds of marks over a long text make the editor's update as long as drawing the rest
      // of the report: they come in a task of their own, unless a newer call or an edit came first.
      if (marks.length > MARKED_AT_ONCE) {
        setTimeout(mark, 0);
      } else {
        mark();
      }
      return marks.length;
    },

    // Writes the corrections of `diagnostic` (its quick fix) into the text, as one edit of the
    // user's: undo takes it back, and the text is checked again as after typing.
    applyFix(diagnostic) {
      const changes = changesOf(view.state.doc.iterLines(), correctionsOf(diagnostic));
      if (changes.length > 0) {
        view.dispatch({changes, userEvent: 'input.fix', scrollIntoView: true});
        view.focus();
      }
    },

    // Puts `text` in place of the editor's text as one edit of the user's: undo takes it back, and
    // the text is checked again as after typing.
    writeText(text) {
      view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: text}, selection: {anchor: 0},
                     userEvent: 'input.replace', scrollIntoView: true});
      view.focus();
    },

    // Moves the cursor to the start of line `number`, scrolls it into view, marks it and focuses
    // the editor.
    goToLine(number) {
      if (number < 1 || number > view.state.doc.lines) {
        return;
      }
      const line = view.state.doc.line(number);
      view.dispatch({selection: {anchor: line.from}, effects: [markLine.of(number),
        EditorView.scrollIntoView(line.from, {y: 'center'})]});
      view.focus();
    },
  };
}
