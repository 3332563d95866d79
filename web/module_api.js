// The module's face to JavaScript, appended to the code Emscripten writes: problem bytes in (a
// Uint8Array, so that bytes that are not UTF-8 survive), the result file's bytes or the JSON
// report's text out. The same calls serve the page's workers and the tests under node.

// What a call throws when the module's memory has no room for the bytes it is given: _malloc
// answers 0 once the memory cannot grow. The worker reports it as it reports std::bad_alloc, as
// running out of memory.
function fdpreserveOutOfMemory(size) {
  var error = new Error('no room for ' + size + ' bytes in the module\'s memory');
  error.name = 'OutOfMemoryError';
  return error;
}

// Copies `bytes` into the module's memory, calls `exported` on them (and the numbers of the array `more`)
// and returns a copy of the answer's bytes.
function fdpreserveCall(exported, bytes, more) {
  var size = Math.max(bytes.length, 1);
  var input = _malloc(size);
  if (input === 0) {
    throw fdpreserveOutOfMemory(size);
  }
  try {
    HEAPU8.set(bytes, input);
    var answer = exported.apply(null, [input, bytes.length].concat(more || []));
    // Read HEAPU8 only now: a call that grew the memory has replaced it.
    return HEAPU8.slice(answer, answer + _fdpreserveAnswerSize());
  } finally {
    _free(input);
  }
}

// A document call: the file's name (UTF-8) and the problem's bytes go in one after the other, with
// the name's length and the markup (0 Markdown, 1 LaTeX).
function fdpreserveDocument(exported, bytes, fileName, markup) {
  var name = new TextEncoder().encode(fileName);
  var both = new Uint8Array(name.length + bytes.length);
  both.set(name);
  both.set(bytes, name.length);
  return fdpreserveCall(exported, both, [name.length, markup === 'latex' ? 1 : 0]);
}

// The result file of the problem, exactly as `fdpreserve PROBLEM RESULT` writes it.
Module['resultFile'] = function (bytes) {
  return fdpreserveCall(_fdpreserveResultFile, bytes);
};

// The JSON report of the problem, as text.
Module['explanationJson'] = function (bytes) {
  return new TextDecoder().decode(fdpreserveCall(_fdpreserveExplanationJson, bytes));
};

// The passes of the textbook's test for dependency `index` (from 0) of the problem, as JSON text:
// {"dependency", "trace", "trace_complete"}, or {} when it has no such dependency.
Module['traceJson'] = function (bytes, index) {
  return new TextDecoder().decode(fdpreserveCall(_fdpreserveTraceJson, bytes, [index]));
};

// The closure in row `row` of those passes with its steps, as JSON text: {"of", "closure",
// "steps"}, or {} when they have no such row.
Module['closureStepsJson'] = function (bytes, index, row) {
  return new TextDecoder().decode(fdpreserveCall(_fdpreserveClosureStepsJson, bytes, [index, row]));
};

// The relation's report of the problem (every name of it R, its dependencies F), as JSON text:
// what `fdpreserve-normalize --json` writes for it.
Module['normalizationJson'] = function (bytes) {
  return new TextDecoder().decode(fdpreserveCall(_fdpreserveNormalizationJson, bytes));
};

// The 3NF synthesis ('3nf') or the BCNF decomposition ('bcnf') of the problem's relation as a
// problem file, as text: what `fdpreserve-normalize --emit 3nf` (or bcnf) prints.
Module['proposalProblem'] = function (bytes, proposal) {
  return new TextDecoder().decode(fdpreserveCall(_fdpreserveProposalProblem, bytes, [proposal === 'bcnf' ? 1 : 0]));
};

// The report as a document in `markup` ('markdown' or 'latex'), as bytes: what `fdpreserve-explain
// --format markdown` (or latex) writes for the problem in a file given to it as `fileName`, the
// name that heads the report.
Module['explanationDocument'] = function (bytes, fileName, markup) {
  return fdpreserveDocument(_fdpreserveExplanationDocument, bytes, fileName, markup);
};

// The relation's report as a document in `markup`, as bytes: what `fdpreserve-normalize --format
// markdown` (or latex) writes for the problem in a file given to it as `fileName`.
Module['normalizationDocument'] = function (bytes, fileName, markup) {
  return fdpreserveDocument(_fdpreserveNormalizationDocument, bytes, fileName, markup);
};

// The bytes of a name or path as fdpreserve-explain shows it in its text report and messages
// (printable ASCII, \xHH escapes and visible UTF-8): what the page's names are held to.
Module['printable'] = function (bytes) {
  return fdpreserveCall(_fdpreservePrintable, bytes);
};
