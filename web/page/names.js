// Attribute names as the JSON report gives them: strings in which a lone surrogate U+DC80..U+DCFF
// stands for a byte outside well-formed UTF-8. The report lists every set in name order, which is
// byte order; the page sorts the names of the whole problem the same way.

const ESCAPED_BYTE_LOW = 0xdc80;
const ESCAPED_BYTE_HIGH = 0xdcff;
const utf8Encoder = new TextEncoder();

// The bytes of `name` in the problem file.
function nameBytes(name) {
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
function compareNameBytes(a, b) {
  const common = Math.min(a.length, b.length);
  for (let i = 0; i < common; ++i) {
    if (a[i] !== b[i]) {
      return a[i] - b[i];
    }
  }
  return a.length - b.length;
}

// The distinct names of `lists` (arrays of names) in name order.
function namesInOrder(lists) {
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

// Whether `code` is a code point of INVISIBLE_CODE_POINT_RANGES (invisible_code_points.js).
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

// The pieces of a name as fdpreserve-explain's text report shows it, each {text, escape}: an
// escape is one byte as \xHH. The same rule as the command line's, on the same table: the
// backslash, every invisible character (controls, format characters, line and paragraph
// separators, default ignorables, noncharacters) and every byte that is not UTF-8 show as the
// \xHH of their bytes. The empty name is "" and the name made of two quotes \x22\x22, so that it
// never reads as the empty one.
function shownNamePieces(name) {
  const escapeOf = (byte) => ({text: '\\x' + byte.toString(16).padStart(2, '0'), escape: true});
  if (name === '') {
    return [{text: '""', escape: false}];
  }
  if (name === '""') {
    return [escapeOf(0x22), escapeOf(0x22)];
  }
  const pieces = [];
  let plain = '';
  const escape = (bytes) => {
    if (plain !== '') {
      pieces.push({text: plain, escape: false});
      plain = '';
    }
    bytes.forEach((byte) => pieces.push(escapeOf(byte)));
  };
  for (const character of name) {
    const code = character.codePointAt(0);
    if (code >= ESCAPED_BYTE_LOW && code <= ESCAPED_BYTE_HIGH) {
      escape([code - 0xdc00]);
    } else if (code === BACKSLASH || isInvisibleCodePoint(code)) {
      escape(utf8Encoder.encode(character));
    } else {
      plain += character;
    }
  }
  if (plain !== '') {
    pieces.push({text: plain, escape: false});
  }
  return pieces;
}

// A name as shown on the page: shownNamePieces, each escape in a span of its own.
function nameNode(name) {
  if (name === '') {
    return el('span', {class: 'name empty', title: 'the empty name'}, '""');
  }
  return el('span', {class: 'name'}, shownNamePieces(name).map(
    (piece) => (piece.escape ? el('span', {class: 'byte'}, piece.text) : piece.text)));
}

// A set of names as {A, B}.
function nameSetNode(names) {
  const parts = ['{'];
  names.forEach((name, i) => parts.push(i === 0 ? '' : ', ', nameNode(name)));
  parts.push('}');
  return el('span', {class: 'name-set'}, parts);
}

// A dependency as A, B → C.
function dependencyNode(dependency) {
  const side = (names) => names.flatMap((name, i) => (i === 0 ? [nameNode(name)] : [', ', nameNode(name)]));
  return el('span', {class: 'dependency-text'}, side(dependency.lhs), ' → ', side(dependency.rhs));
}
