// Where the problem comes from: the editor, a bundled example, or a file opened or dropped. A
// file's own bytes are checked as long as the editor shows it unchanged, because the editor
// cannot hold every file exactly: it turns a carriage return into a line feed and shows bytes
// that are not UTF-8 as U+FFFD.

import {el} from './dom.js';
import {plural} from './words.js';

const CARRIAGE_RETURN = 0x0d;

// The text of `bytes`, and whether the editor holds them exactly: UTF-8 (a byte-order mark kept as
// a character) without a carriage return.
function decode(bytes) {
  try {
    const text = new TextDecoder('utf-8', {fatal: true, ignoreBOM: true}).decode(bytes);
    return {text, exact: !bytes.includes(CARRIAGE_RETURN)};
  } catch {
    return {text: new TextDecoder('utf-8', {ignoreBOM: true}).decode(bytes), exact: false};
  }
}

// `elements`: examples (the select), fileInput, note; `editor`: the problem's editor
// (editor.js). `examples`: [{name, text}]. `onChange(immediately)` is called after every change
// of the problem; typing asks for a delay.
export function createProblemInput(elements, editor, examples, onChange) {
  // An opened file, checked with its own bytes until the first edit: {name, bytes, exact}, exact
  // when the editor holds them as they are. Checking them as they came spares a large file its
  // encoding again.
  let opened = null;
  // The name of the problem's file, as a program of the command line would be given it: the file
  // opened (edited or not), the example's file while it is the example, problem.txt for a text of
  // the user's own. A Markdown or LaTeX report is headed by it, and the downloads named after it.
  let fileName = 'problem.txt';
  let fromExample = false;

  elements.examples.append(el('option', {value: ''}, 'Your own problem'),
                           ...examples.map((example) => el('option', {value: example.name}, example.name)));

  function loadExample(name) {
    const example = examples.find((candidate) => candidate.name === name);
    if (!example) {
      return;
    }
    opened = null;
    filling = null;  // an example is short: in place at once
    fileName = example.name + '.txt';
    fromExample = true;
    editor.replaceText(example.text);
    elements.examples.value = example.name;
    elements.note.textContent = '';
    onChange(true);
  }

  // The editor's filling with an opened file's text, a slice at a time, or null when it holds the
  // text checked.
  let filling = null;

  // The file is checked at once, while the editor takes its text: the verdict of a large file
  // need not wait for the editor. The report waits for it (afterShown), as its lines are the
  // text's lines.
  async function loadBytes(name, bytes) {
    const {text, exact} = decode(bytes);
    const file = {name, bytes, exact};
    opened = file;
    fileName = name;
    fromExample = false;
    elements.examples.value = '';
    const fill = editor.replaceText(text);
    filling = fill;
    onChange(true);
    const inPlace = await fill;
    if (filling === fill) {
      filling = null;
    }
    if (!inPlace) {
      return;  // another file or an example came meanwhile
    }
    elements.note.textContent = exact ? `Opened ${name} (${plural(bytes.length, 'byte', 'bytes')}).`
      : `Opened ${name}. It holds bytes the editor cannot show exactly (carriage returns or bytes that ` +
        'are not UTF-8): the check uses the file\'s own bytes until you edit the text.';
    if (opened !== file) {
      // An edit of the text before it was replaced, whose check is of a text no longer shown.
      opened = file;
      onChange(true);
    }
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
    if (opened && !opened.exact) {
      elements.note.textContent = 'Edited: the check now uses the text as shown.';
    }
    opened = null;
    // Edited, the text is no longer the example's (nor, on a large problem, compared with it at
    // every key).
    elements.examples.value = '';
    if (fromExample) {
      fileName = 'problem.txt';
      fromExample = false;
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
      return opened === null || opened.exact;
    },

    // Resolves to the problem for the check: the opened file's own bytes, or the editor's text
    // (whose UTF-8 the workers make), a long one in slices.
    async problem() {
      if (opened) {
        return {bytes: opened.bytes};
      }
      return editor.isLarge() ? {texts: await editor.textInSlices()} : {text: editor.text()};
    },

    // Calls `callback` once the editor holds the text checked: at once, or when an opened file's
    // text is in place (never, when another replaces it first).
    afterShown(callback) {
      if (filling === null) {
        callback();
      } else {
        filling.then((inPlace) => inPlace && callback());
      }
    },

    // The name of the problem's file (see fileName above).
    fileName() {
      return fileName;
    },

    // A name for downloads: the problem file's, without its extension.
    stem() {
      return fileName.replace(/\.[^.]*$/, '') || 'problem';
    },
  };
}
