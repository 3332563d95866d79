// The lossless-join test of a whole Problem, the names without an id included.
#pragma once

#include <vector>

#include "reasoning/lossless_join.h"
#include "reasoning/problem.h"

namespace fdpreserve {

// Per scheme: whether its line holds every name of the problem that no dependency holds (every
// scheme does when there is none). Such names are never changed by the chase, so only these rows
// can end with a for every name.
std::vector<bool> schemesHoldingEveryOtherName(const Problem& problem);

// decideLosslessJoin over R = every name of the problem.
LosslessJoin decideLosslessJoin(const Problem& problem);

}  // namespace fdpreserve
