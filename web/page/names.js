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

// Characters that show nothing yet change what a line looks like, as the command line's
// `printable` lists them: the soft hyphen, the zero-width characters and marks, the bidirectional
// embeddings, overrides and isolates (which can make a line read backwards), the line and
// paragraph separators, the byte-order mark, the interlinear annotation controls and the tags.
function isInvisibleFormat(code) {
  return code === 0xad || code === 0x61c || code === 0x180e || (code >= 0x200b && code <= 0x200f) ||
    (code >= 0x2028 && code <= 0x202e) || (code >= 0x2060 && code <= 0x2064) ||
    (code >= 0x2066 && code <= 0x206f) || code === 0xfeff || (code >= 0xfff9 && code <= 0xfffb) ||
    code === 0xe0001 || (code >= 0xe0020 && code <= 0xe007f);
}

// `name` cut into the parts the page shows: {text} as it is, or {escape: '\\xHH...'} for a
// character the command line escapes (C0 and C1 controls, DEL, invisible and direction-changing
// characters, byte by byte) and for a byte that is not UTF-8. The one rule every view shows names
// with.
export function escapedNameParts(name) {
  const parts = [];
  let plain = '';
  for (const character of name) {
    const code = character.codePointAt(0);
    let bytes = null;
    if (code >= ESCAPED_BYTE_LOW && code <= ESCAPED_BYTE_HIGH) {
      bytes = [code - 0xdc00];
    } else if (code < 0x20 || (code >= 0x7f && code <= 0x9f) || isInvisibleFormat(code)) {
      bytes = [...utf8Encoder.encode(character)];
    }
    if (bytes === null) {
      plain += character;
      continue;
    }
    if (plain !== '') {
      parts.push({text: plain});
      plain = '';
    }
    parts.push({escape: bytes.map((byte) => '\\x' + byte.toString(16).padStart(2, '0')).join('')});
  }
  if (plain !== '') {
    parts.push({text: plain});
  }
  return parts;
}

// Any text from the problem (a name, a message that quotes one) as plain text, escaped as names
// are shown.
export function escapedText(text) {
  return escapedNameParts(text).map((part) => part.text ?? part.escape).join('');
}

// A name as plain text, escaped as shown: for labels and attributes.
export function nameText(name) {
  return name === '' ? '""' : escapedText(name);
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
