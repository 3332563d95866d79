// readProblem: the one way to read a whole Problem, for the explanations and the reports.
#pragma once

#include <ostream>

#include "problem/problem_reader.h"
#include "reasoning/problem.h"

namespace fdpreserve {

// Reads the scheme block and the dependency block through `reader`, as the reading phase does,
// echoing every read attempt to `echo` (a transcript, as in the result file); a null echo writes
// nothing. Every scheme line is kept, and afterwards the names are numbered in name order.
Problem readProblem(ProblemReader& reader, std::ostream* echo = nullptr);

}  // namespace fdpreserve
