// writeJsonReport: the explanation of a whole problem as one JSON document, for scripts, graders
// and the browser page.
#pragma once

#include <ostream>
#include <vector>

#include "report/report.h"

namespace fdpreserve {

// The version of the report's fields, "format_version". A field whose meaning changes, or a field
// that goes, makes it one more, so that a script written for one version can refuse another; a
// field added keeps it, as a script reads the fields it knows and passes over the others.
inline constexpr int kJsonReportFormatVersion = 2;

// Writes one JSON object with the fields, in this order:
//   "format_version": kJsonReportFormatVersion;
//   "verdict": "preserved" or "not preserved";
//   "schemes": [{"line": 1, "names": [...], ...}, ...], one per scheme in file order, each with
//     its account (SchemeAnalysis): "projection": [{"lhs", "rhs"}, ...], "keys": [[...], ...],
//     "normal_form": "BCNF", "3NF" or "none", and "violation": {"lhs", "rhs"} unless BCNF; or
//     "worked_out": false alone when the scheme's work would pass its budget;
//   "dependencies": one object per dependency in file order, {"line", "lhs", "rhs",
//     "preserved": true, "steps": [{"scheme", "from", "adds"}, ...]} or {"line", "lhs", "rhs",
//     "preserved": false, "steps", "reached", "missing", "repair", "repair_normal_form"} with
//     "repair_violation" {"lhs", "rhs"} when the repair's scheme is not in BCNF
//     ("repair_normal_form" is null when that scheme was not worked out); "scheme" indexes
//     "schemes". A lost dependency's steps grow its lhs until no scheme adds a name.
//   With the passes included in the report, every dependency ends with "trace": [{"pass", "scheme",
//   "shared",
//     "closure", "adds"}, ...] (PreservationTrace) and "trace_complete": true or false.
//   "lossless": the lossless join as writeLosslessJson writes it;
//   "diagnostics": the report's diagnostics as writeJsonDiagnostics writes them;
//   with the comparison with an assignment, "against" as writeAgainstJson writes it.
// Every set is a list of names in name order, each written by appendJsonString, so any bytes come
// back exactly. One scheme or dependency per line; the document ends with a line end. Writing
// stops once `out` fails.
void writeJsonReport(Report& report, std::ostream& out);

}  // namespace fdpreserve
