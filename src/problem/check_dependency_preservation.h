// checkDependencyPreservation: the result file's whole content, between opening and closing it.
#pragma once

#include <ostream>

#include "problem/problem_reader.h"

namespace fdpreserve {

// The phases of a check, in the order they run.
enum class CheckPhase {
    reading,   // the problem is read and every read attempt echoed
    deciding,  // the verdict is decided and written
};

// Reads the problem through `reader` while echoing every read attempt to `result`, then appends the
// verdict. Needs no file, so the program, the tests, the fuzz target and the browser run the same
// pipeline. When `phase` is given, it is set as each phase begins, so that a caller that sees the
// check end early (out of memory) can say which phase it was in.
void checkDependencyPreservation(ProblemReader& reader, std::ostream& result,
                                 CheckPhase* phase = nullptr);

}  // namespace fdpreserve
