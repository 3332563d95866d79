// The JSON fields of a scheme on its own, of a repair's normal form and of the passes.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "attributes/attribute_names.h"
#include "attributes/attribute_set_list.h"
#include "reasoning/preservation_trace.h"
#include "reasoning/scheme_analysis.h"
#include "report/report.h"

namespace fdpreserve {

// Each appends fields that follow others in an object, each field after ", ". Sets are lists of
// names in name order, each written by appendJsonString.

// "projection": [{"lhs": [...], "rhs": [...]}, ...], "keys": [[...], ...], "normal_form": "BCNF"
// or "3NF" or "none", and "violation": {"lhs", "rhs"} unless BCNF; or "worked_out": false alone.
void appendSchemeAccountJson(std::string& text, const AttributeNames& names,
                             const SchemeAccount& account);

// "repair_normal_form": "BCNF", "3NF" or "none", then "repair_violation": {"lhs", "rhs"} unless
// BCNF; null when the repair's scheme was not worked out.
void appendRepairNormalFormJson(std::string& text, const AttributeNames& names,
                                const SchemeAnalysis& analysis);

// "trace": [{"pass", "scheme", "shared", "closure", "adds"}, ...], "trace_complete": true or
// false.
void appendTraceJson(std::string& text, const AttributeNames& names,
                     const PreservationTrace& trace);

}  // namespace fdpreserve
