// candidateKeys: every minimal set of a scheme's names whose closure is the whole scheme.
#pragma once

#include <optional>
#include <vector>

#include "reasoning/internal/local_cover.h"
#include "reasoning/internal/work_budget.h"

namespace fdpreserve::internal {

// The candidate keys of the scheme `scheme` under `cover` (any cover of its projection), in name
// order (setComesBefore); nothing once the budget is spent. Lucchesi and Osborn's enumeration:
// one key by shrinking the scheme, then for every key K and every X -> A of the cover, a key
// inside X with K less A unless a known key lies there already. Its work grows with the number of
// keys times the cover, not with the subsets of the scheme.
std::optional<std::vector<LocalSet>> candidateKeys(const std::vector<LocalDependency>& cover,
                                                   LocalSet scheme, WorkBudget& budget);

}  // namespace fdpreserve::internal
