// Problem: a problem file as every program holds it once it is read.
#pragma once

#include <cstddef>
#include <ostream>

#include "attributes/attribute_names.h"
#include "problem/problem_reader.h"
#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"

namespace fdpreserve {

// What a reading keeps of the problem.
enum class ReadFor {
    // Every name, ids in name order: every set is sorted, a walk over ids is a walk in name order.
    report,
    // Only what a verdict can depend on: the schemes keep the names that some dependency holds,
    // and a scheme left with none is left out; ids follow first appearance, sets are in no order.
    // A name that no dependency holds never joins a reached set (only lhs names start one, only
    // rhs names are added by a closure), so leaving it out changes what no step of any
    // preservation test adds, and a scheme without such names adds nothing in any step. A file of
    // millions of distinct scheme names then costs the bytes of its lines, not a name table.
    verdict,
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
// nothing. Keeps what `purpose` needs.
Problem readProblem(ProblemReader& reader, std::ostream* echo, ReadFor purpose = ReadFor::report);

}  // namespace fdpreserve
