// checkDependencyPreservation: the result file's whole content, between opening and closing it.
#pragma once

#include <ostream>

#include "problem/problem_reader.h"

namespace fdpreserve {

// Reads the problem through `reader` while echoing every read attempt to `result`, then appends the
// verdict. Needs no file, so tests, the fuzz target and the browser run the whole pipeline in
// memory.
void checkDependencyPreservation(ProblemReader& reader, std::ostream& result);

}  // namespace fdpreserve
