// Dependency tables: the DependencyList laid out for the closure's inner loop. Internal to the
// reasoning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "attributes/attribute_set.h"
#include "attributes/small_attribute_set.h"
#include "reasoning/dependency_list.h"

namespace fdpreserve::internal {

// An lhs for the general AttributeSet, with its first id at hand: most dependencies fail the
// inclusion test on that id, and then nothing else of the dependency is loaded.
struct LhsIds {
    AttributeId first = 0;
    std::uint32_t size = 0;
    const AttributeId* ids = nullptr;
};

inline bool containsAll(const AttributeSet& container, const LhsIds& candidate) {
    if (!container.contains(candidate.first)) {
        // An empty lhs (its first id is 0 by convention) is held by every container.
        return candidate.size == 0;
    }
    for (std::uint32_t i = 1; i < candidate.size; ++i) {
        if (!container.contains(candidate.ids[i])) {
            return false;
        }
    }
    return true;
}

struct GeneralDependency {
    LhsIds lhs;
    AttributeSetView rhs;
};

// For the general AttributeSet: one record per dependency, side by side, so that the inner loop
// reaches every lhs without walking the list's sizes.
inline std::vector<GeneralDependency> dependencyTable(const DependencyList& dependencies) {
    std::vector<GeneralDependency> table;
    table.reserve(dependencies.size());
    for (const FunctionalDependency& dependency : dependencies) {
        const AttributeSetView lhs = dependency.lhs;
        table.push_back({{lhs.empty() ? AttributeId{0} : lhs.front(),
                          static_cast<std::uint32_t>(lhs.size()), lhs.data()},
                         dependency.rhs});
    }
    return table;
}

// For SmallAttributeSet<Words>: both sides of each dependency as a few words, side by side.
template <std::size_t Words>
struct SmallDependency {
    SmallAttributeSet<Words> lhs;
    SmallAttributeSet<Words> rhs;
};

template <std::size_t Words>
std::vector<SmallDependency<Words>> smallDependencyTable(const DependencyList& dependencies) {
    std::vector<SmallDependency<Words>> table;
    table.reserve(dependencies.size());
    for (const FunctionalDependency& dependency : dependencies) {
        table.push_back({toSmallAttributeSet<Words>(dependency.lhs),
                         toSmallAttributeSet<Words>(dependency.rhs)});
    }
    return table;
}

}  // namespace fdpreserve::internal
