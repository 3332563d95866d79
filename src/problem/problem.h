// readProblem: the one way to read a whole Problem, for the explanations and the reports.
#pragma once

#include <string_view>

#include "reasoning/problem.h"

namespace fdpreserve {

// Reads the scheme block and the dependency block of the problem file `file`, cut into lines and
// read exactly as the reading phase reads them. The problem looks into `file`, which must outlive
// it.
Problem readProblem(std::string_view file);

}  // namespace fdpreserve
