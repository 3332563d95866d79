// Prints the module's JSON report of a problem file: node explain_problem.js MODULE PROBLEM.
// The page test compares the page's lost dependencies with it.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const [modulePath, problemPath] = process.argv.slice(2);
require(path.resolve(modulePath))().then((fdpreserve) => {
  process.stdout.write(fdpreserve.explanationJson(fs.readFileSync(problemPath)));
});
