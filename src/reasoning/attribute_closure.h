// attributeClosure: every attribute that a start set determines under the dependencies.
#pragma once

#include <cstddef>

#include "attributes/attribute_set.h"
#include "reasoning/dependency_list.h"

namespace fdpreserve {

// The plain iterative closure: start from a copy of `start`, walk every dependency in list order
// and add its rhs whenever the result holds its whole lhs (later dependencies see what earlier
// ones added), and repeat whole passes until one adds nothing. Nothing is cached between calls and
// there is no index: every pass tests every dependency.
//
// `Set` is a working-set representation (AttributeSet, SmallAttributeSet) and `Dependencies` a
// range of records with `lhs` and `rhs` in a form that containsAll and insertAll take with it.
// The result is written into `result`, whose memory a caller may reuse from call to call.
template <class Set, class Dependencies>
void growToClosure(Set& result, const Dependencies& dependencies) {
    std::size_t rememberedSize = 0;
    while (result.size() != rememberedSize) {
        rememberedSize = result.size();
        for (const auto& dependency : dependencies) {
            if (containsAll(result, dependency.lhs)) {
                insertAll(result, dependency.rhs);
            }
        }
    }
}

// Always inlined: the preservation test calls it for every scheme, mostly with an empty start set,
// where the call itself would cost more than the closure. A set of a few words grows in a local
// copy, which the compiler keeps in registers for the whole walk.
template <class Set, class Dependencies>
[[gnu::always_inline]] inline void attributeClosureInto(const Set& start,
                                                        const Dependencies& dependencies,
                                                        Set& result) {
    if constexpr (Set::kHeldInRegisters) {
        Set grown = start;
        growToClosure(grown, dependencies);
        result = grown;
    } else {
        result = start;
        growToClosure(result, dependencies);
    }
}

// The closure of `start` under `dependencies`, as a fresh set. An empty start gives the empty set.
AttributeSet attributeClosure(const AttributeSet& start, const DependencyList& dependencies);

}  // namespace fdpreserve
