// preservesDependency: whether one dependency follows from what holds inside the schemes.
#pragma once

#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"

namespace fdpreserve {

// Whether `dependency` is preserved by `decomposition`, with closures taken under `dependencies`,
// by the plain test in passes: a reached set grows from the lhs, each scheme in turn adding its
// names in the closure of what it shares with the reached set, until a pass adds nothing; the
// dependency is preserved when the reached set holds its rhs. An empty lhs makes no pass.
bool preservesDependency(const Decomposition& decomposition, const FunctionalDependency& dependency,
                         const DependencyList& dependencies);

}  // namespace fdpreserve
