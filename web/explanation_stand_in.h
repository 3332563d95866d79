// TEMPORARY STAND-IN for the library's JSON report of fdpreserve-explain, so the page can be
// built and tested before that report lands. When it does, web/bindings.cpp calls the library's
// function instead and these two files go.
#pragma once

#include <ostream>

#include "problem/problem.h"

namespace fdpreserve {

// Writes the JSON report of `problem` in the report's shape: the verdict, the schemes with their
// lines, and per dependency either the steps of a derivation (preserved) or what the schemes reach,
// what is missing and a scheme that would mend it (not preserved). Computed from the public
// reasoning alone; the page reads nothing but this JSON.
void writeExplanationJsonStandIn(const Problem& problem, std::ostream& out);

}  // namespace fdpreserve
