// checkExplanations: every explanation of a problem held to the textbook definitions, and the
// report's verdict to the tool's.
#pragma once

#include <string>
#include <string_view>

#include "reference/agreement_check.h"

namespace fdpreserve {

// Reads `problemText` as the tool does and explains every dependency. While the problem is small
// enough for the textbook projection (limits.largestScheme, limits.subsetBudget and
// limits.dependencyBudget), a lost dependency's reached set must be the closure of its lhs under
// the projected dependencies, and each step of a preserved one must replay by the definition of a
// step. Whatever the size, the number of lost dependencies must agree with the verdict, and the
// JSON report must open with that verdict. Returns the first disagreement, or "" when all agree.
std::string checkExplanations(std::string_view problemText, const CheckLimits& limits = {});

}  // namespace fdpreserve
