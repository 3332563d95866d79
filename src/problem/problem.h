// Problem: a problem file as every program holds it once it is read.
#pragma once

#include <cstddef>
#include <ostream>

#include "attributes/attribute_names.h"
#include "problem/problem_reader.h"
#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"

namespace fdpreserve {

// How the names of a problem are numbered once it is read.
enum class NameOrder {
    byName,  // ids follow name order: every set is sorted, a walk over ids is a walk in name order
    asRead,  // ids in order of first appearance, sets in no order: enough to decide, and cheaper
};

// The names, the schemes and the dependencies of one problem file.
struct Problem {
    AttributeNames names;
    Decomposition decomposition;
    DependencyList dependencies;

    // Every id of the problem is below this: the number of distinct names.
    std::size_t universe() const { return names.size(); }
};

// Reads the scheme block and the dependency block through `reader`, as the reading phase does,
// echoing every read attempt to `echo` (the transcript of the result file); a null echo writes
// nothing. Then numbers the names in `order`.
Problem readProblem(ProblemReader& reader, std::ostream* echo,
                    NameOrder order = NameOrder::byName);

}  // namespace fdpreserve
