// attributeClosure: every attribute that a start set determines under the dependencies.
#pragma once

#include "attributes/attribute_set.h"
#include "reasoning/dependency_list.h"

namespace fdpreserve {

// The closure of `start` under `dependencies`, as a fresh set, by the plain iterative algorithm:
// whole passes over the list, each dependency whose lhs the result holds adding its rhs, until a
// pass adds nothing. An empty start gives the empty set without a pass.
AttributeSet attributeClosure(const AttributeSet& start, const DependencyList& dependencies);

}  // namespace fdpreserve
