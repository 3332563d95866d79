// writeLosslessJson: the lossless-join answer of a problem as the JSON report's "lossless" field.
#pragma once

#include <ostream>

#include "attributes/attribute_names.h"
#include "report/lossless_account.h"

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
//   "two_schemes", when the textbook's two-scheme reason applies (LosslessAccount::twoSchemes):
//     {"common", "first_rest", "second_rest": the schemes' common names and each one's rest,
//     "determines": "first_rest", "second_rest" or "neither"}, the rest that the common names
//     determine (the join is lossless exactly when it is not "neither").
// Names are in name order, each written by appendJsonString.
void writeLosslessJson(const AttributeNames& names, const LosslessAccount& account,
                       std::ostream& out);

}  // namespace fdpreserve
