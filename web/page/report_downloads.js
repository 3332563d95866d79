// @ts-check
// The reports offered for download in the command line's formats, each byte for byte what the
// program writes for the problem in a file of the name that the page gives it (problem_input.js):
// the check's report as fdpreserve-explain --json, --format markdown and --format latex write it,
// and the relation's as fdpreserve-normalize does. The check's JSON report comes with the check;
// the worker writes the others when they are asked for, which can take seconds on a large
// problem.

import {downloadFile} from './dom.js';

/** @typedef {import('./cut_report.js').ReportAccess} ReportAccess */
/** @typedef {import('./cut_report.js').Download} Download */
/** @typedef {'json' | 'markdown' | 'latex'} Format */
/**
 * The problem's file as the page names it: `file`, the name that heads a Markdown or LaTeX
 * report, and `stem`, which the downloads are named after.
 * @typedef {{file: string, stem: string}} ProblemName
 */

/** @type {Record<Format, {extension: string, words: string, type: string}>} */
const FORMATS = {
  json: {extension: 'json', words: 'JSON', type: 'application/json'},
  markdown: {extension: 'md', words: 'Markdown', type: 'text/markdown'},
  latex: {extension: 'tex', words: 'LaTeX', type: 'application/x-tex'},
};

/**
 * The download buttons of one report: `kind` 'explanation' (the check's, downloaded as
 * STEM.report.EXT) or 'relation' (STEM.relation.EXT). `note` says what is being written and what
 * failed.
 * @param {Partial<Record<Format, HTMLButtonElement>>} buttons
 * @param {HTMLElement} note
 * @param {'explanation' | 'relation'} kind
 */
export function createReportDownloads(buttons, note, kind) {
  /** @type {ReportAccess | null} */
  let access = null;
  /** @type {ProblemName} */
  let name = {file: 'problem.txt', stem: 'problem'};
  /** @type {Blob | string | null} */
  let json = null;

  /** @param {boolean} enabled */
  function enable(enabled) {
    for (const button of Object.values(buttons)) {
      button.disabled = !enabled;
    }
  }

  /** @param {Format} format */
  async function download(format) {
    const shown = access;
    if (shown === null) {
      return;
    }
    const {extension, words, type} = FORMATS[format];
    const fileName = `${name.stem}.${kind === 'explanation' ? 'report' : 'relation'}.${extension}`;
    let data = kind === 'explanation' && format === 'json' ? json : null;
    if (data === null) {
      note.textContent = `Writing the ${words} report…`;
      const asked = /** @type {Download} */ ({download: kind, format, fileName: name.file});
      try {
        data = await shown.download(asked);
      } catch (error) {
        if (access === shown) {
          note.textContent = `The ${words} report could not be written: ${error instanceof Error ? error.message : error}.`;
        }
        return;
      }
    }
    // A report that comes after a newer problem is that problem's no longer: it is not offered.
    if (access === shown) {
      note.textContent = '';
      downloadFile(data, fileName, type);
    }
  }

  for (const [format, button] of Object.entries(buttons)) {
    button.addEventListener('click', () => download(/** @type {Format} */ (format)));
  }

  return {
    /**
     * The report of the problem named `problemName` is shown: its downloads are offered, the JSON
     * report of a check as `reportJson` (its text, as the worker sent it).
     * @param {ReportAccess} newAccess
     * @param {ProblemName} problemName
     * @param {Blob | string | null} reportJson
     */
    show(newAccess, problemName, reportJson = null) {
      access = newAccess;
      name = problemName;
      json = reportJson;
      note.textContent = '';
      enable(true);
    },

    // No report of the text in the editor: nothing is offered.
    forget() {
      access = null;
      json = null;
      note.textContent = '';
      enable(false);
    },
  };
}
