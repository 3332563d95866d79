// preservesDependency: whether one dependency follows from what holds inside the schemes.
#pragma once

#include <cstddef>

#include "attributes/attribute_set.h"
#include "reasoning/attribute_closure.h"
#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"

namespace fdpreserve {

// The working sets of one test, kept by the caller so that their memory serves test after test;
// every step still starts from an empty part set, as the test requires.
template <class Set>
struct PreservationWorkspace {
    explicit PreservationWorkspace(const Set& empty)
        : reached(empty), part(empty), closure(empty) {}
    Set reached;
    Set part;
    Set closure;
};

// The usual polynomial test, in passes: grow a reached set from the lhs, where each scheme in turn
// adds its names that lie in the closure (under all dependencies) of what it shares with the
// reached set; repeat whole passes over the schemes until one adds nothing. The dependency is
// preserved when the reached set holds its rhs. An empty lhs makes no pass.
template <class Set, class Dependencies>
bool preservesDependencyWith(const Decomposition& decomposition, AttributeSetView lhs,
                             AttributeSetView rhs, const Dependencies& dependencies,
                             PreservationWorkspace<Set>& work) {
    work.reached.clear();
    for (AttributeId id : lhs) {
        work.reached.insertAttribute(id);
    }
    std::size_t rememberedSize = 0;
    while (work.reached.size() != rememberedSize) {
        rememberedSize = work.reached.size();
        for (AttributeSetView scheme : decomposition) {
            work.part.clear();
            intersectInto(scheme, work.reached, work.part);
            attributeClosureInto(work.part, dependencies, work.closure);
            intersectInto(scheme, work.closure, work.part);
            insertAll(work.reached, work.part);
        }
    }
    return containsAll(work.reached, rhs);
}

// Whether `dependency` is preserved by `decomposition`, with closures taken under `dependencies`.
bool preservesDependency(const Decomposition& decomposition, const FunctionalDependency& dependency,
                         const DependencyList& dependencies);

}  // namespace fdpreserve
