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

// A name as shown: control bytes and bytes that are not UTF-8 as \xHH, the empty name as "".
function nameNode(name) {
  if (name === '') {
    return el('span', {class: 'name empty', title: 'the empty name'}, '""');
  }
  const node = el('span', {class: 'name'});
  let plain = '';
  for (const character of name) {
    const code = character.codePointAt(0);
    const escaped = code >= ESCAPED_BYTE_LOW && code <= ESCAPED_BYTE_HIGH ? code - 0xdc00
      : code < 0x20 || code === 0x7f ? code : -1;
    if (escaped < 0) {
      plain += character;
      continue;
    }
    node.append(plain, el('span', {class: 'byte'}, '\\x' + escaped.toString(16).padStart(2, '0')));
    plain = '';
  }
  node.append(plain);
  return node;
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
