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
// reaches every lhs without walking the list's sizes; and the first lhs id of every dependency in
// an array of its own, so that the common reject is one load from a dense stream and one bit
// test, the rest of a dependency being touched only when its first id is held (the sparse family
// of bench/compare.py: several times fewer cache lines per pass). As a range it is the records.
struct GeneralDependencyTable {
    std::vector<AttributeId> firstIds;
    std::vector<GeneralDependency> records;
    bool anyEmptyLhs = false;  // an empty lhs holds in every set, whatever its first id says

    auto begin() const { return records.begin(); }
    auto end() const { return records.end(); }
};

inline GeneralDependencyTable dependencyTable(const DependencyList& dependencies) {
    GeneralDependencyTable table;
    table.firstIds.reserve(dependencies.size());
    table.records.reserve(dependencies.size());
    for (const FunctionalDependency& dependency : dependencies) {
        const AttributeSetView lhs = dependency.lhs;
        const AttributeId first = lhs.empty() ? AttributeId{0} : lhs.front();
        table.firstIds.push_back(first);
        table.records.push_back(
            {{first, static_cast<std::uint32_t>(lhs.size()), lhs.data()}, dependency.rhs});
        table.anyEmptyLhs = table.anyEmptyLhs || lhs.empty();
    }
    return table;
}

// The plain iterative closure (growToClosure in plain_algorithms.h) over the general table: the
// same passes, the same tests in the same order, with the first-id test over the dense array and
// the set's membership bytes at hand (they stay in place while the set grows); a record is reached
// only through a held first id.
inline void growToClosure(AttributeSet& result, const GeneralDependencyTable& table) {
    std::size_t rememberedSize = 0;
    if (table.anyEmptyLhs) {
        // An empty lhs holds in every set, whatever its first id: every record is tested whole.
        while (result.size() != rememberedSize) {
            rememberedSize = result.size();
            for (const GeneralDependency& dependency : table.records) {
                if (containsAll(result, dependency.lhs)) {
                    insertAll(result, dependency.rhs);
                }
            }
        }
        return;
    }
    const AttributeId* const firstIds = table.firstIds.data();
    const AttributeId* const end = firstIds + table.firstIds.size();
    const GeneralDependency* const records = table.records.data();
    const unsigned char* const held = result.heldBytes();
    while (result.size() != rememberedSize) {
        rememberedSize = result.size();
        for (const AttributeId* first = firstIds; first != end; ++first) {
            if (held[*first] != 0) [[unlikely]] {
                const GeneralDependency& dependency = records[first - firstIds];
                if (containsAll(result, dependency.lhs)) {
                    insertAll(result, dependency.rhs);
                }
            }
        }
    }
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
