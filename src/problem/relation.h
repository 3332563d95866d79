// readRelation: a problem file read as one relation R with its dependencies F.
#pragma once

#include <string_view>

#include "reasoning/problem.h"

namespace fdpreserve {

// Reads `file` as readProblem does (the same lines, blocks, names and dependencies), but gives
// every name an id, the schemes' as well as the dependencies': R is every id, the union of the
// schemes, and F the dependencies. The problem looks into `file`, which must outlive it.
Problem readRelation(std::string_view file);

}  // namespace fdpreserve
