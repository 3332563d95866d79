// Prints the module's answer for a problem file: its JSON report, or with --result-file the result
// file. node explain_problem.js MODULE PROBLEM [--result-file]. The page test compares the page's
// answers with them.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const [modulePath, problemPath, kind] = process.argv.slice(2);
require(path.resolve(modulePath))().then((fdpreserve) => {
  const bytes = fs.readFileSync(problemPath);
  process.stdout.write(kind === '--result-file' ? fdpreserve.resultFile(bytes) : fdpreserve.explanationJson(bytes));
});
