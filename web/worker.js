// The worker behind the page: it runs after the module's code (createFdpreserveModule) in one
// script, answers each job with the JSON report or the result file, and never touches the page.
// A job is {job, kind: 'explanation' | 'result-file', bytes: Uint8Array}.
'use strict';

const modulePromise = createFdpreserveModule();

// What went wrong in a call, in words for the page. The library throws nothing but
// std::bad_alloc; with C++ exceptions left uncaught it reaches JavaScript as a bare number. The
// module's bindings throw an OutOfMemoryError when the problem's bytes find no room.
function describeFailure(error) {
  if (typeof error === 'number' || (error && error.name === 'OutOfMemoryError')) {
    return 'the check ran out of memory';
  }
  if (error instanceof WebAssembly.RuntimeError || error instanceof RangeError) {
    return 'the check stopped: ' + error.message;
  }
  return String(error && error.message ? error.message : error);
}

self.onmessage = (event) => {
  const {job, kind, bytes} = event.data;
  modulePromise.then(
    (module) => {
      try {
        if (kind === 'explanation') {
          self.postMessage({job, kind, json: module.explanationJson(bytes)});
        } else {
          const result = module.resultFile(bytes);
          self.postMessage({job, kind, bytes: result}, [result.buffer]);
        }
      } catch (error) {
        self.postMessage({job, kind, error: describeFailure(error)});
      }
    },
    (error) => {
      self.postMessage({job, kind, error: 'the module did not load: ' + describeFailure(error)});
    });
};
