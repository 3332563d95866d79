// The worker behind the page: it runs after the module's code (createFdpreserveModule) in one
// script, answers each job with the JSON report or the result file, and never touches the page.
// A job is {job, kind: 'explanation' | 'result-file', bytes: Uint8Array}. Whatever grows with the
// problem is done here, so that the page's own thread only draws: the JSON report is parsed and
// the problem's names sorted before the answer goes to the page.
/* global createFdpreserveModule */

import {namesInOrder} from './page/names.js';

const modulePromise = createFdpreserveModule();

// What went wrong in a call, in words for the page. The library throws nothing but
// std::bad_alloc; with C++ exceptions left uncaught it reaches JavaScript as a bare number.
function describeFailure(error) {
  if (typeof error === 'number') {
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
          const json = module.explanationJson(bytes);
          const report = JSON.parse(json);
          const names = namesInOrder([...report.schemes.map((scheme) => scheme.names),
                                      ...report.dependencies.flatMap((dependency) => [dependency.lhs, dependency.rhs])]);
          self.postMessage({job, kind, json, report, names});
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
