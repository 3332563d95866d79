// @ts-check
// Quick fixes: a warning whose hint is a corrected text carries the correction that writes it
// into the file, as fdpreserve-explain --fix writes it, at each of its places. Applied in the
// editor as one edit of the user's, which undo takes back whole.

/** @typedef {import('./cut_report.js').Diagnostic} Diagnostic */
/** @typedef {import('./cut_report.js').Correction} Correction */

/**
 * The corrections of `diagnostic`, at every place that the page holds, in file order: none when
 * its hint is not a corrected text.
 * @param {Diagnostic} diagnostic
 * @returns {Correction[]}
 */
export function correctionsOf(diagnostic) {
  const places = Array.isArray(diagnostic.places) ? diagnostic.places : [diagnostic];
  /** @type {Correction[]} */
  const corrections = [];
  for (const place of places) {
    if (place.correction !== undefined) {
      corrections.push(place.correction);
    }
  }
  return corrections;
}

/**
 * The UTF-8 bytes and UTF-16 code units of the character at `offset` of `text`: a surrogate pair
 * is one character of four bytes, a lone surrogate is encoded as U+FFFD.
 * @param {string} text
 * @param {number} offset
 * @returns {[number, number]}
 */
function characterAt(text, offset) {
  const code = text.charCodeAt(offset);
  if (code < 0x80) {
    return [1, 1];
  }
  if (code < 0x800) {
    return [2, 1];
  }
  const next = offset + 1 < text.length ? text.charCodeAt(offset + 1) : 0;
  return code >= 0xd800 && code < 0xdc00 && next >= 0xdc00 && next < 0xe000 ? [4, 2] : [3, 1];
}

/**
 * The editor's changes that apply `corrections` (byte offsets in the UTF-8 of the text whose
 * lines are `lines`, joined by line feeds, as the page checks it) to that text: positions in
 * UTF-16 code units, in order, none overlapping one before it (as --fix leaves such a correction
 * out, so that no byte is rewritten twice).
 * @param {Iterable<string>} lines  the text's lines, in order
 * @param {Correction[]} corrections
 * @returns {{from: number, to: number, insert: string}[]}
 */
export function changesOf(lines, corrections) {
  const sorted = [...corrections].sort((a, b) => a.begin - b.begin || a.end - b.end);
  // Every offset to convert, ascending; the walk over the text converts them in one pass.
  const offsets = [...new Set(sorted.flatMap((correction) => [correction.begin, correction.end]))].sort((a, b) => a - b);
  /** @type {Map<number, number>} */
  const position = new Map();
  let next = 0;
  let bytes = 0;
  let units = 0;
  for (const line of lines) {
    if (next >= offsets.length) {
      break;
    }
    for (let i = 0; i <= line.length && next < offsets.length;) {
      while (next < offsets.length && offsets[next] <= bytes) {
        position.set(offsets[next], units);
        next += 1;
      }
      // i === line.length stands for the line feed after the line.
      const [byteCount, unitCount] = i < line.length ? characterAt(line, i) : [1, 1];
      bytes += byteCount;
      units += unitCount;
      i += unitCount;
    }
  }
  // Offsets past the text (a correction that ends with the file's last line end) stand at its end.
  for (; next < offsets.length; ++next) {
    position.set(offsets[next], Math.max(0, units - 1));
  }
  /** @type {{from: number, to: number, insert: string}[]} */
  const changes = [];
  let end = -1;
  for (const correction of sorted) {
    if (correction.begin < end) {
      continue;
    }
    end = correction.end;
    changes.push({from: /** @type {number} */ (position.get(correction.begin)),
                  to: /** @type {number} */ (position.get(correction.end)), insert: correction.text});
  }
  return changes;
}
