// Prints the module's answer for a problem file: its JSON report, or with --result-file the result
// file, --normalize the relation's JSON report, --emit-3nf or --emit-bcnf the problem file of a
// proposal. node explain_problem.js MODULE PROBLEM [OPTION]. The page test compares the page's
// answers with them.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const [modulePath, problemPath, kind] = process.argv.slice(2);
require(path.resolve(modulePath))().then((fdpreserve) => {
  const bytes = fs.readFileSync(problemPath);
  const answers = {
    '--result-file': () => fdpreserve.resultFile(bytes),
    '--normalize': () => fdpreserve.normalizationJson(bytes),
    '--emit-3nf': () => fdpreserve.proposalProblem(bytes, '3nf'),
    '--emit-bcnf': () => fdpreserve.proposalProblem(bytes, 'bcnf'),
  };
  process.stdout.write(kind in answers ? answers[kind]() : fdpreserve.explanationJson(bytes));
});
