// writeJsonReport: the explanation of a whole problem as one JSON document, for scripts, graders
// and the browser page.
#pragma once

#include <ostream>
#include <vector>

#include "diagnostics/diagnostic.h"
#include "problem/problem.h"
#include "report/explained_dependencies.h"

namespace fdpreserve {

// Writes one JSON object with the fields, in this order:
//   "verdict": "preserved" or "not preserved";
//   "schemes": [{"line": 1, "names": [...]}, ...], one per scheme in file order;
//   "dependencies": one object per dependency in file order, {"line", "lhs", "rhs",
//     "preserved": true, "steps": [{"scheme", "from", "adds"}, ...]} or {"line", "lhs", "rhs",
//     "preserved": false, "reached", "missing", "repair"}; "scheme" indexes "schemes";
//   "diagnostics": `diagnostics` as writeJsonDiagnostics writes them.
// Every set is a list of names in name order, each written by appendJsonString, so any bytes come
// back exactly. One scheme or dependency per line; the document ends with a line end. Writing
// stops once `out` fails.
void writeJsonReport(const Problem& problem, ExplainedDependencies& explained,
                     const std::vector<Diagnostic>& diagnostics, std::ostream& out);

}  // namespace fdpreserve
