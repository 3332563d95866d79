// Attribute names as the JSON report gives them: strings in which a lone surrogate U+DC80..U+DCFF
// stands for a byte outside well-formed UTF-8. The report lists every set in name order, which is
// byte order; the page sorts the names of the whole problem the same way.

import {el} from './dom.js';

const ESCAPED_BYTE_LOW = 0xdc80;
const ESCAPED_BYTE_HIGH = 0xdcff;
const utf8Encoder = new TextEncoder();

// The bytes of `name` in the problem file.
export function nameBytes(name) {
  const bytes = [];
  for (const character of name) {
    const code = character.codePointAt(0);
    if (code >= ESCAPED_BYTE_LOW && code <= ESCAPED_BYTE_HIGH) {
      bytes.push(code - 0xdc00);
    } else {
      for (const byte of utf8Encoder.encode(character)) {
        bytes.push(byte);
      }
    }
  }
  return bytes;
}

// Byte order: bytes compare unsigned, a name comes before every longer name that begins with it.
export function compareNameBytes(a, b) {
  const common = Math.min(a.length, b.length);
  for (let i = 0; i < common; ++i) {
    if (a[i] !== b[i]) {
      return a[i] - b[i];
    }
  }
  return a.length - b.length;
}

// The distinct names of `lists` (arrays of names) in name order.
export function namesInOrder(lists) {
  const distinct = new Set();
  for (const list of lists) {
    for (const name of list) {
      distinct.add(name);
    }
  }
  return [...distinct]
    .map((name) => ({name, bytes: nameBytes(name)}))
    .sort((a, b) => compareNameBytes(a.bytes, b.bytes))
    .map((entry) => entry.name);
}

// What the page shows escaped, as the command line's `printable` does: C0 and C1 controls and DEL;
// characters that show nothing yet change what a line looks like (the soft hyphen, the zero-width
// characters and marks, the bidirectional embeddings, overrides and isolates, which can make a
// line read backwards, the line and paragraph separators, the byte-order mark, the interlinear
// annotation controls and the tag characters); and a byte that is not UTF-8, which the report
// gives as a lone surrogate.
// eslint-disable-next-line no-control-regex -- the control characters are what it finds
const ESCAPED = /[\0-\x1f\x7f-\x9f\xad\u061c\u180e\u200b-\u200f\u2028-\u202e\u2060-\u2064\u2066-\u206f\ufeff\ufff9-\ufffb\u{e0001}\u{e0020}-\u{e007f}\udc80-\udcff]/u;
const ESCAPED_ALL = new RegExp(ESCAPED.source, 'gu');
const ESCAPED_BUT_LINE_FEEDS = new RegExp(ESCAPED.source.replace('\\0-\\x1f', '\\0-\\x09\\x0b-\\x1f'), 'gu');

// `character` as \xHH, a byte at a time.
function escapeCharacter(character) {
  const code = character.codePointAt(0);
  const bytes = code >= ESCAPED_BYTE_LOW && code <= ESCAPED_BYTE_HIGH ? [code - 0xdc00] : utf8Encoder.encode(character);
  return Array.from(bytes, (byte) => '\\x' + byte.toString(16).padStart(2, '0')).join('');
}

// `name` cut into the parts the page shows: {text} as it is, or {escape: '\\xHH...'} for what the
// command line escapes. The one rule every view shows names and other text of the problem with.
export function escapedNameParts(name) {
  const parts = [];
  let start = 0;
  for (const match of name.matchAll(ESCAPED_ALL)) {
    if (match.index > start) {
      parts.push({text: name.slice(start, match.index)});
    }
    parts.push({escape: escapeCharacter(match[0])});
    start = match.index + match[0].length;
  }
  if (start < name.length) {
    parts.push({text: name.slice(start)});
  }
  return parts;
}

// Any text from the problem (a name, a message that quotes one) as plain text, escaped as names
// are shown; with `keepLineFeeds`, the line feeds of a whole file stay.
export function escapedText(text, keepLineFeeds = false) {
  return text.replace(keepLineFeeds ? ESCAPED_BUT_LINE_FEEDS : ESCAPED_ALL, escapeCharacter);
}

// A name as shown: escaped as above, the empty name as "".
export function nameNode(name) {
  if (name === '') {
    return el('span', {class: 'name empty', title: 'the empty name'}, '""');
  }
  return el('span', {class: 'name'}, escapedNameParts(name).map(
    (part) => (part.text !== undefined ? part.text : el('span', {class: 'byte'}, part.escape))));
}

// A set of names as {A, B}.
export function nameSetNode(names) {
  const parts = ['{'];
  names.forEach((name, i) => parts.push(i === 0 ? '' : ', ', nameNode(name)));
  parts.push('}');
  return el('span', {class: 'name-set'}, parts);
}

// A dependency as A, B → C.
export function dependencyNode(dependency) {
  const side = (names) => names.flatMap((name, i) => (i === 0 ? [nameNode(name)] : [', ', nameNode(name)]));
  return el('span', {class: 'dependency-text'}, side(dependency.lhs), ' → ', side(dependency.rhs));
}
