// The result file as fdpreserve writes it, shown as text and offered for download.

import {downloadFile} from './dom.js';
import {escapedText} from './names.js';

// The result file is shown this many bytes at a time (to the end of a line), each more at the
// user's asking: a pre of megabytes holds the page for seconds while it is laid out. The download
// has it all.
const SHOWN_BYTES_AT_A_TIME = 32 * 1024;
const LINE_FEED = 0x0a;

// `elements`: text (the pre), note, more (a button), downloadResult.
export function createResultFileView(elements) {
  let resultBytes = null;
  let shownBytes = 0;
  let fileStem = 'problem';

  elements.downloadResult.addEventListener('click', () => {
    downloadFile(resultBytes, fileStem + '.result.txt', 'text/plain');
  });

  function sayHowMuch() {
    const whole = shownBytes >= resultBytes.length;
    elements.note.textContent = whole ? ''
      : `The result file has ${resultBytes.length} bytes; the first ${shownBytes} are shown, the download holds them all.`;
    elements.more.hidden = whole;
  }

  // Where the slice from `start` ends: at the end of a line, unless the line runs on for more than
  // another slice (a line of fifty thousand names is one slice of it), then before a character.
  function sliceEnd(start) {
    const lineEnd = resultBytes.indexOf(LINE_FEED, start + SHOWN_BYTES_AT_A_TIME);
    let end = lineEnd < 0 ? resultBytes.length : lineEnd + 1;
    if (end - start > 2 * SHOWN_BYTES_AT_A_TIME) {
      end = start + SHOWN_BYTES_AT_A_TIME;
      // Back to the first byte of a UTF-8 character, so that each slice decodes on its own.
      for (let back = 0; back < 3 && (resultBytes[end] & 0xc0) === 0x80; ++back) {
        end -= 1;
      }
    }
    return end;
  }

  // Shows the next slice of the result file, up to the end of a line.
  function showMore() {
    const end = sliceEnd(shownBytes);
    // Bytes that are not UTF-8 show as U+FFFD here, and the characters that the command line
    // escapes in names as \xHH; the download keeps the bytes as they are.
    elements.text.append(escapedText(new TextDecoder().decode(resultBytes.subarray(shownBytes, end)), true));
    shownBytes = end;
    sayHowMuch();
  }
  elements.more.addEventListener('click', showMore);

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
      shownBytes = 0;
      elements.text.replaceChildren();
      showMore();
      elements.downloadResult.disabled = false;
      setState('done');
    },

    // No result file for the current problem: stopped, or the check failed.
    showMessage(message, state) {
      resultBytes = null;
      elements.text.textContent = '';
      elements.note.textContent = message;
      elements.more.hidden = true;
      elements.downloadResult.disabled = true;
      setState(state);
    },
  };
}
