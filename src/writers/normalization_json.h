// writeNormalizationJson: the relation's report as one JSON document.
#pragma once

#include <ostream>
#include <vector>

#include "diagnostics/diagnostic.h"
#include "reasoning/problem.h"
#include "report/normalization_account.h"

namespace fdpreserve {

// The version of the relation report's fields, "format_version": one more when a field's meaning
// changes or a field goes; a field added keeps it.
inline constexpr int kNormalizationFormatVersion = 2;

// Writes, in this order: "format_version", "relation" (R in name order), "dependencies" (F as
// read: "line", "lhs", "rhs"), "diagnostics" (as the decomposition report writes them),
// "closures" (of each distinct lhs, then of each set asked for, those with their "steps"), "keys",
// "cover", "normal_form", "synthesis" and "decomposition". Every index counts from 0: a step's
// "dependency" and "lost" index "dependencies", a synthesized scheme's "from" the canonical cover.
void writeNormalizationJson(const Problem& relation, const NormalizationAccount& account,
                            const std::vector<Diagnostic>& diagnostics, std::ostream& out);

}  // namespace fdpreserve
