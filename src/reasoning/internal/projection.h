// projectOntoScheme: the dependencies that hold inside one scheme, as a minimal cover.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "attributes/attribute_names.h"
#include "reasoning/internal/indexed_closure.h"
#include "reasoning/internal/local_cover.h"
#include "reasoning/internal/work_budget.h"

namespace fdpreserve::internal {

// A minimal cover of the projection of the whole list onto `names` (at most 64 ids, ascending):
// single names on the right, no lhs name that can go, no dependency that the others imply, in
// name order (comesBefore), name i of `names` as bit i; of the minimal covers, the one that
// SchemeAnalysis promises (scheme_analysis.h). Nothing once the budget is spent; a closure under
// the list costs `closureCost` units.
//
// Output-sensitive: only lhs that can be minimal are closed. Such an lhs holds only names that
// some lhs of the list holds (any other one adds only itself to a closure), and none of its names
// lies in the closure of the others, a property every subset shares; so the sets are grown a name
// at a time, level by level, from sets whose every subset one name smaller passed.
std::optional<std::vector<LocalDependency>> projectOntoScheme(IndexedClosure& closure,
                                                              std::span<const AttributeId> names,
                                                              std::size_t closureCost,
                                                              WorkBudget& budget);

}  // namespace fdpreserve::internal
