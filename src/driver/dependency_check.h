// checkDependencyPreservation: the run between opening and closing the files.
#pragma once

#include <ostream>

#include "driver/problem_reader.h"

namespace fdpreserve {

// Reads the problem through `reader` into the lists while echoing every read attempt to `result`,
// then appends the verdict. Needs no file, so tests and the fuzz target run the whole pipeline in
// memory.
void checkDependencyPreservation(ProblemReader& reader, std::ostream& result);

}  // namespace fdpreserve
