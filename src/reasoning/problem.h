// Problem: a whole problem file in name order, as every explanation and report reads it.
#pragma once

#include <cstddef>

#include "attributes/attribute_names.h"
#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"

namespace fdpreserve {

// The names, the schemes and the dependencies of one problem file, each scheme line and each
// dependency line in file order. Ids follow name order, so every set lists its ids ascending, a
// walk over ids is a walk in name order, and scheme i and dependency j stand where problem_lines.h
// says. Made by readProblem; what the verdict alone reads is a VerdictInput, which promises
// neither.
struct Problem {
    AttributeNames names;
    Decomposition decomposition;
    DependencyList dependencies;

    // Every id of the problem is below this: the number of distinct names.
    std::size_t universe() const { return names.size(); }
};

}  // namespace fdpreserve
