// Where the problem comes from: the editor, a bundled example, or a file opened or dropped. A
// file's own bytes are checked as long as the editor shows it unchanged, because the editor
// cannot hold every file exactly: it turns a carriage return into a line feed and shows bytes
// that are not UTF-8 as U+FFFD.

import {el} from './dom.js';
import {plural} from './words.js';

const utf8 = new TextEncoder();

function sameBytes(a, b) {
  return a.length === b.length && a.every((byte, i) => byte === b[i]);
}

// `elements`: examples (the select), fileInput, note; `editor`: the problem's editor
// (editor.js). `examples`: [{name, text}]. `onChange(immediately)` is called after every change
// of the problem; typing asks for a delay.
export function createProblemInput(elements, editor, examples, onChange) {
  let opened = null;  // {name, bytes, shownText}: a file whose bytes the editor cannot hold
  let stem = 'problem';

  elements.examples.append(el('option', {value: ''}, 'Your own problem'),
                           ...examples.map((example) => el('option', {value: example.name}, example.name)));

  function loadExample(name) {
    const example = examples.find((candidate) => candidate.name === name);
    if (!example) {
      return;
    }
    opened = null;
    stem = example.name;
    editor.replaceText(example.text);
    elements.examples.value = example.name;
    elements.note.textContent = '';
    onChange(true);
  }

  function loadBytes(name, bytes) {
    editor.replaceText(new TextDecoder().decode(bytes));
    const shownText = editor.text();
    const exact = sameBytes(utf8.encode(shownText), bytes);
    opened = exact ? null : {name, bytes, shownText};
    stem = name.replace(/\.[^.]*$/, '') || 'problem';
    elements.examples.value = '';
    elements.note.textContent = exact ? `Opened ${name} (${plural(bytes.length, 'byte', 'bytes')}).`
      : `Opened ${name}. It holds bytes the editor cannot show exactly (carriage returns or bytes that ` +
        'are not UTF-8): the check uses the file\'s own bytes until you edit the text.';
    onChange(true);
  }

  function openFile(file) {
    file.arrayBuffer().then(
      (buffer) => loadBytes(file.name, new Uint8Array(buffer)),
      (error) => {
        elements.note.textContent = `Could not read ${file.name}: ${error.message}`;
      });
  }

  elements.examples.addEventListener('change', () => loadExample(elements.examples.value));
  elements.fileInput.addEventListener('change', () => {
    if (elements.fileInput.files.length > 0) {
      openFile(elements.fileInput.files[0]);
    }
    // Opening the same file again after editing it should read it again.
    elements.fileInput.value = '';
  });

  // Called by the editor after every edit of the user's.
  function edited() {
    const text = editor.text();
    if (opened && text !== opened.shownText) {
      opened = null;
      elements.note.textContent = 'Edited: the check now uses the text as shown.';
    }
    const example = examples.find((candidate) => candidate.name === elements.examples.value);
    if (example && example.text !== text) {
      elements.examples.value = '';
    }
    onChange(false);
  }

  // A file dropped anywhere on the page opens it, instead of the browser leaving the page for it.
  const carriesFiles = (event) => event.dataTransfer && [...event.dataTransfer.types].includes('Files');
  document.addEventListener('dragover', (event) => {
    if (carriesFiles(event)) {
      event.preventDefault();
      document.body.classList.add('dragging');
    }
  });
  document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) {
      document.body.classList.remove('dragging');
    }
  });
  // Caught on the way down, before the editor would insert the file's text as an edit.
  document.addEventListener('drop', (event) => {
    document.body.classList.remove('dragging');
    if (carriesFiles(event)) {
      event.preventDefault();
      event.stopPropagation();
      if (event.dataTransfer.files.length > 0) {
        openFile(event.dataTransfer.files[0]);
      }
    }
  }, true);

  return {
    loadExample,
    edited,

    // Whether the check's bytes are the editor's text: false while an opened file's own bytes,
    // which the editor cannot hold, are checked.
    showsExactBytes() {
      return opened === null;
    },

    // The problem as bytes: the opened file's own, or the editor's text in UTF-8.
    bytes() {
      return opened ? opened.bytes : utf8.encode(editor.text());
    },

    // A name for downloads: the example's or the file's, without its extension.
    stem() {
      return stem;
    },
  };
}
