// Dependency tables: the DependencyList laid out for the closure's inner loop.
#pragma once

#include <cstddef>
#include <vector>

#include "attributes/small_attribute_set.h"
#include "reasoning/dependency_list.h"

namespace fdpreserve {

// For the general AttributeSet: one record per dependency, side by side, so that the inner loop
// reaches every lhs without walking the list's sizes.
inline std::vector<FunctionalDependency> dependencyTable(const DependencyList& dependencies) {
    return {dependencies.begin(), dependencies.end()};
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

}  // namespace fdpreserve
