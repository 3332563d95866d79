// writeLosslessJson: the lossless-join answer of a problem as the JSON report's "lossless" field.
#pragma once

#include <ostream>

#include "problem/problem.h"
#include "reasoning/lossless_join.h"

namespace fdpreserve {

// Writes `,\n  "lossless": {...}`: the field that follows "dependencies" in the JSON report, with
// its members in this order, one array item per line:
//   "lossless": true or false;
//   "uncovered": the names that no scheme holds, [] when none;
//   lossless only: "steps": [{"dependency", "rows": [first, second], "names"}, ...] (indexes into
//     "dependencies" and "schemes"; the rhs names whose symbols the step makes one), and "row",
//     the row (a scheme's index) that ends with a for every name;
//   lossy only: "tableau": a row per scheme in the order of "schemes", {"a": the names where it
//     holds a, "shared": {name: class number, ...} for the names whose symbol another row shares};
//     every other cell holds a symbol of its own.
// Names are in name order, each written by appendJsonString.
void writeLosslessJson(const Problem& problem, const LosslessJoin& answer, std::ostream& out);

// Decides the problem's lossless join and writes it as above.
void writeLosslessJson(const Problem& problem, std::ostream& out);

}  // namespace fdpreserve
