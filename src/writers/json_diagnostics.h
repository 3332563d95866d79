// writeJsonDiagnostics: the diagnostics of a problem file as a field of the JSON report.
#pragma once

#include <ostream>
#include <vector>

#include "diagnostics/diagnostic.h"

namespace fdpreserve {

// Writes `,` and the field "diagnostics": a list of {"kind", "line", "column", "end_column",
// "message", "hint", "correction", "places"} in file order, one per line, "hint" only where there
// is one, "correction" ({"begin", "end", "text"}: the file's bytes [begin, end) and their exact
// new text, as --fix writes them) only where the hint is a corrected text, "places" (each with its
// own "correction") only for a slip at two or more; [] when there is none. Columns count bytes
// from 1, and "end_column" is the column just after the range.
void writeJsonDiagnostics(const std::vector<Diagnostic>& diagnostics, std::ostream& out);

}  // namespace fdpreserve
