// The result file as fdpreserve writes it, shown as text and offered for download with the JSON
// report.

import {downloadFile} from './dom.js';
import {escapedText} from './names.js';

// Above this many bytes the page shows the start of the result file; the download has it all.
const SHOWN_RESULT_BYTES = 4 * 1024 * 1024;

// `elements`: text (the pre), note, downloadResult, downloadJson.
export function createResultFileView(elements) {
  let resultBytes = null;
  let reportJson = null;
  let fileStem = 'problem';

  elements.downloadResult.addEventListener('click', () => {
    downloadFile(resultBytes, fileStem + '.result.txt', 'text/plain');
  });
  elements.downloadJson.addEventListener('click', () => {
    downloadFile(reportJson, fileStem + '.report.json', 'application/json');
  });

  function setState(state) {
    elements.text.dataset.state = state;
  }

  return {
    // A new problem is on its way: what is shown belongs to an older one until it comes.
    expect(stem) {
      fileStem = stem;
      setState('stale');
    },

    showResult(bytes) {
      resultBytes = bytes;
      const shown = bytes.length > SHOWN_RESULT_BYTES ? bytes.subarray(0, SHOWN_RESULT_BYTES) : bytes;
      // Bytes that are not UTF-8 show as U+FFFD here, and the characters that the command line
      // escapes in names as \xHH; the download keeps the bytes as they are.
      elements.text.textContent = escapedText(new TextDecoder().decode(shown), true);
      elements.note.textContent = bytes.length > SHOWN_RESULT_BYTES
        ? `The result file has ${bytes.length} bytes; the first ${SHOWN_RESULT_BYTES} are shown, the download holds them all.`
        : '';
      elements.downloadResult.disabled = false;
      setState('done');
    },

    showJson(json) {
      reportJson = json;
      elements.downloadJson.disabled = false;
    },

    // No result file for the current problem: stopped, or the check failed.
    showMessage(message, state) {
      resultBytes = null;
      elements.text.textContent = '';
      elements.note.textContent = message;
      elements.downloadResult.disabled = true;
      setState(state);
    },

    forgetJson() {
      reportJson = null;
      elements.downloadJson.disabled = true;
    },
  };
}
