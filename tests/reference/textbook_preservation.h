// Dependency preservation by its textbook definition, with none of the tool's algorithm: project
// the dependencies onto every scheme by trying every subset, then ask whether each dependency
// follows from the union of the projections. Exponential in the scheme size, for small problems.
#pragma once

#include <cstddef>
#include <vector>

#include "reference/name_set.h"

namespace fdpreserve {

// The closure of `start`: add the rhs of every dependency whose lhs is inside, until nothing
// changes. Slow and obviously right.
NameSet textbookClosure(const NameSet& start, const std::vector<NameDependency>& dependencies);

// How many subsets the projections try: the sum of 2^|scheme| over the schemes, or SIZE_MAX when
// a scheme has more than `largestScheme` names.
std::size_t projectionSubsetCount(const NameProblem& problem, std::size_t largestScheme);

// X -> (closure of X ∩ scheme) for every scheme and every subset X of it. Those whose right side
// adds nothing to X are left out: they could never add a name to a closure.
std::vector<NameDependency> projectedDependencies(const NameProblem& problem);

// Whether `dependency` follows from `projected`: the closure of its lhs under them holds its rhs.
bool followsFrom(const NameDependency& dependency, const std::vector<NameDependency>& projected);

}  // namespace fdpreserve
