// Attribute names as the JSON report gives them: strings in which a lone surrogate U+DC80..U+DCFF
// stands for a byte outside well-formed UTF-8. The report lists every set in name order, which is
// byte order; the page sorts the names of the whole problem the same way.

import {el} from './dom.js';
import {INVISIBLE_CODE_POINT_RANGES} from './invisible_code_points.js';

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

// Whether `code` is a code point of INVISIBLE_CODE_POINT_RANGES (invisible_code_points.js,
// generated from the same data as the command line's table).
function isInvisibleCodePoint(code) {
  let low = 0;
  let high = INVISIBLE_CODE_POINT_RANGES.length;
  while (low < high) {  // the first range that ends at or after `code`
    const middle = (low + high) >> 1;
    if (INVISIBLE_CODE_POINT_RANGES[middle][1] < code) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low < INVISIBLE_CODE_POINT_RANGES.length && INVISIBLE_CODE_POINT_RANGES[low][0] <= code;
}

const BACKSLASH = 0x5c;
const LINE_FEED = 0x0a;

// `character` as \xHH, a byte at a time; a lone surrogate stands for one byte.
function escapeCharacter(character) {
  const code = character.codePointAt(0);
  const bytes = code >= ESCAPED_BYTE_LOW && code <= ESCAPED_BYTE_HIGH ? [code - 0xdc00] : utf8Encoder.encode(character);
  return Array.from(bytes, (byte) => '\\x' + byte.toString(16).padStart(2, '0')).join('');
}

// Whether the page shows `code` as \xHH bytes in any text of the problem: every invisible
// character (controls, format characters, line and paragraph separators, default ignorables,
// noncharacters) and every byte that is not UTF-8.
function isEscaped(code) {
  return (code >= ESCAPED_BYTE_LOW && code <= ESCAPED_BYTE_HIGH) || isInvisibleCodePoint(code);
}

// The pieces of a name as fdpreserve-explain's text report shows it: {text} as it is, or
// {escape: '\\xHH...'}. The rule of the command line, on the same table: the backslash too, so
// that an escape never reads as a name spelled with one, and the name made of two quotes as
// \x22\x22, so that it never reads as the empty name "".
export function escapedNameParts(name) {
  if (name === '""') {
    return [{escape: '\\x22\\x22'}];
  }
  const parts = [];
  let plain = '';
  for (const character of name) {
    const code = character.codePointAt(0);
    if (code === BACKSLASH || isEscaped(code)) {
      if (plain !== '') {
        parts.push({text: plain});
        plain = '';
      }
      parts.push({escape: escapeCharacter(character)});
    } else {
      plain += character;
    }
  }
  if (plain !== '') {
    parts.push({text: plain});
  }
  return parts;
}

// Any other text from the problem (a message that quotes names, which the report has escaped
// already, or the result file's bytes) as plain text with every invisible character escaped; with
// `keepLineFeeds`, the line feeds of a whole file stay.
export function escapedText(text, keepLineFeeds = false) {
  let shown = '';
  for (const character of text) {
    const code = character.codePointAt(0);
    shown += isEscaped(code) && !(keepLineFeeds && code === LINE_FEED) ? escapeCharacter(character) : character;
  }
  return shown;
}

// A name as text, as nameNode shows it and fdpreserve-explain's text report prints it.
export function shownName(name) {
  return name === '' ? '""' : escapedNameParts(name).map((part) => part.text ?? part.escape).join('');
}

// A name as shown: escaped as above, the empty name as "".
export function nameNode(name) {
  if (name === '') {
    return el('span', {class: 'name empty', title: 'the empty name'}, '""');
  }
  return el('span', {class: 'name'}, escapedNameParts(name).map(
    (part) => (part.text !== undefined ? part.text : el('span', {class: 'byte'}, part.escape))));
}

// A list of names shows at most this many, and counts the rest: a dependency of fifty thousand
// names drawn whole holds the page for seconds, and nobody reads it.
const SHOWN_NAMES = 200;

// `names` separated by commas, the first SHOWN_NAMES of them.
function nameList(names) {
  const parts = [];
  const shown = Math.min(names.length, SHOWN_NAMES);
  for (let i = 0; i < shown; ++i) {
    parts.push(i === 0 ? '' : ', ', nameNode(names[i]));
  }
  if (names.length > shown) {
    parts.push(`, … and ${names.length - shown} more`);
  }
  return parts;
}

// A set of names as {A, B}.
export function nameSetNode(names) {
  return el('span', {class: 'name-set'}, '{', nameList(names), '}');
}

// A dependency as A, B → C.
export function dependencyNode(dependency) {
  return el('span', {class: 'dependency-text'}, nameList(dependency.lhs), ' → ', nameList(dependency.rhs));
}
