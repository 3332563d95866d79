// The lossless-join test of a whole Problem, the names without an id included.
#pragma once

#include <cstdint>
#include <vector>

#include "reasoning/lossless_join.h"
#include "reasoning/problem.h"
#include "util/deadline.h"

namespace fdpreserve {

// Per scheme: 1 when its line holds every name of the problem that no dependency holds (every
// scheme does when there is none). Such names are never changed by the chase, so only these rows
// can end with a for every name.
std::vector<std::uint8_t> schemesHoldingEveryOtherName(const Problem& problem);

// decideLosslessJoin over R = every name of the problem, under `deadline` when given.
LosslessJoin decideLosslessJoin(const Problem& problem, Deadline* deadline = nullptr);

}  // namespace fdpreserve
