// Test support: a lossless join's certificate replayed on the whole starting tableau.
#pragma once

#include <cstddef>
#include <string>

#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"
#include "reasoning/lossless_join.h"

namespace fdpreserve::testing {

// Replays the steps of the lossless `answer` in order on the starting tableau of `decomposition`
// over the ids below `universe`, a cell per row and id: each step must find its rows agreeing on
// the lhs of its dependency, its names in that rhs, ascending, with their symbols still apart, and
// each effect as it says; afterwards the answer's row must hold a for every id. Returns "" when
// it does, or which step went wrong and how. Costs rows x ids cells and a pass over a column per
// name of a step.
std::string replayLosslessSteps(const Decomposition& decomposition,
                                const DependencyList& dependencies, std::size_t universe,
                                const LosslessJoin& answer);

}  // namespace fdpreserve::testing
