// The worker behind the page: it runs after the module's code (createFdpreserveModule) in one
// script, answers each job with the JSON report or the result file, and never touches the page.
// A job is {job, kind: 'explanation' | 'result-file', bytes: Uint8Array}, or {..., text: string}
// or {..., texts: [string]} (slices of one text), whose bytes are its UTF-8. Whatever grows with the problem is done here, so that the page's own
// thread only draws: the JSON report is parsed, the problem's names sorted, and the report cut to
// what the page draws at once; the page asks for the rest of a cut list as it needs it, by
// questions that carry the check's job (cut_report.js holds both sides of that contract).
/* global createFdpreserveModule, FDPRESERVE_WASM_GZIP_BASE64 */

import {namesInOrder} from './page/names.js';
import {answerQuestion, reportForPage} from './page/cut_report.js';

// The module's WebAssembly, which the page carries gzipped as base64 in the global
// FDPRESERVE_WASM_GZIP_BASE64 beside the module's code (build_page.mjs), unpacked.
async function wasmBinary(packedBase64) {
  const packed = Uint8Array.from(atob(packedBase64), (character) => character.charCodeAt(0));
  const unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Response(unpacked).arrayBuffer();
}

// Without the packed bytes (the tests under node) the module finds its WebAssembly itself.
const modulePromise = typeof FDPRESERVE_WASM_GZIP_BASE64 === 'string'
  ? wasmBinary(FDPRESERVE_WASM_GZIP_BASE64).then((binary) => createFdpreserveModule({wasmBinary: binary}))
  : createFdpreserveModule();
const utf8 = new TextEncoder();
// The last report explained, its check's job and the problem's bytes (cut_report.js: HeldReport),
// for the parts that the page asks for later. A fresh worker has none, and says so when asked.
let held = null;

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

function explain(module, job, kind, bytes) {
  held = null;
  const json = module.explanationJson(bytes);
  const report = JSON.parse(json);
  held = {report, job, bytes};
  const names = namesInOrder([...report.schemes.map((scheme) => scheme.names),
                              ...report.dependencies.flatMap((dependency) => [dependency.lhs, dependency.rhs])]);
  // The report's text goes as a Blob, which crosses to the page by reference: a copy of megabytes
  // of text would hold the page's thread.
  self.postMessage({job, kind, json: new Blob([json], {type: 'application/json'}), ...reportForPage(report, names)});
}

self.onmessage = (event) => {
  const {job, kind, ask} = event.data;
  if (ask !== undefined) {
    modulePromise.then((module) => self.postMessage(answerQuestion(event.data, held, module)),
                       () => self.postMessage(answerQuestion(event.data, null, null)));
    return;
  }
  const bytes = event.data.bytes || utf8.encode(event.data.text ?? event.data.texts.join(''));
  modulePromise.then(
    (module) => {
      try {
        if (kind === 'explanation') {
          explain(module, job, kind, bytes);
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
