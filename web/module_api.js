// The module's face to JavaScript, appended to the code Emscripten writes: problem bytes in (a
// Uint8Array, so that bytes that are not UTF-8 survive), the result file's bytes or the JSON
// report's text out. The same two calls serve the page's workers and the tests under node.

// Copies `bytes` into the module's memory, calls `exported` on them and returns a copy of the
// answer's bytes.
function fdpreserveCall(exported, bytes) {
  var input = _malloc(Math.max(bytes.length, 1));
  try {
    HEAPU8.set(bytes, input);
    var answer = exported(input, bytes.length);
    // Read HEAPU8 only now: a call that grew the memory has replaced it.
    return HEAPU8.slice(answer, answer + _fdpreserveAnswerSize());
  } finally {
    _free(input);
  }
}

// The result file of the problem, exactly as `fdpreserve PROBLEM RESULT` writes it.
Module['resultFile'] = function (bytes) {
  return fdpreserveCall(_fdpreserveResultFile, bytes);
};

// The JSON report of the problem, as text.
Module['explanationJson'] = function (bytes) {
  return new TextDecoder().decode(fdpreserveCall(_fdpreserveExplanationJson, bytes));
};
