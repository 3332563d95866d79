// The text report's account of each scheme on its own, of a repair's normal form, and of the
// textbook's passes.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "attributes/attribute_names.h"
#include "reasoning/preservation_trace.h"
#include "reasoning/scheme_analysis.h"
#include "report/report.h"

namespace fdpreserve {

// An empty line, then the scheme with its line number, its projected dependencies one per line
// (or "none"), its keys and its normal form with the dependency that breaks the next form up; or
// "not worked out: N names".
void writeSchemeAccountText(const AttributeNames& names, const SchemeAccount& account,
                            std::ostream& out);

// What follows "would preserve it" for the repair `repair` with its account `analysis`: "; that
// scheme is in BCNF", "; that scheme is not in BCNF: X->A", "; that scheme is not in 3NF: X->A",
// or "; that scheme is not worked out: N names".
std::string repairNote(const AttributeNames& names, const std::vector<AttributeId>& repair,
                       const SchemeAnalysis& analysis);

// The passes of `dependency` as a table, each scheme named with every name of its line.
void writeTraceText(Report& report, const FunctionalDependency& dependency,
                    const PreservationTrace& trace, std::ostream& out);

}  // namespace fdpreserve
