// Dependency tables: the DependencyList laid out for the closure's inner loop. Internal to the
// reasoning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "attributes/attribute_set.h"
#include "attributes/small_attribute_set.h"
#include "reasoning/dependency_list.h"
#include "reasoning/internal/attribute_set_bytes.h"

namespace fdpreserve::internal {

// An lhs for the general AttributeSet, with its first id at hand: most dependencies fail the
// inclusion test on that id, and then nothing else of the dependency is loaded.
struct LhsIds {
    AttributeId first = 0;
    std::uint32_t size = 0;
    const AttributeId* ids = nullptr;

    // Whether `set` holds every id, the first one tested first.
    bool heldBy(const AttributeSet& set) const {
        if (!set.contains(first)) {
            // An empty lhs (its first id is 0 by convention) is held by every set.
            return size == 0;
        }
        for (std::uint32_t i = 1; i < size; ++i) {
            if (!set.contains(ids[i])) {
                return false;
            }
        }
        return true;
    }
};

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

    // The plain iterative closure over this table: grows `result` to its closure. Returns the
    // number of passes, the last of which added nothing.
    std::size_t growToClosure(AttributeSet& result) const;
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

// The plain iterative closure over the general table: walk every dependency in list order and add
// its rhs whenever the result holds its whole lhs (later dependencies see what earlier ones added),
// and repeat whole passes until one adds nothing. The same passes and the same tests in the same
// order as the textbook loop, with the first-id test over the dense array and the set's membership
// bytes at hand (they stay in place while the set grows); a record is reached only through a held
// first id.
inline std::size_t GeneralDependencyTable::growToClosure(AttributeSet& result) const {
    std::size_t passes = 0;
    std::size_t rememberedSize = 0;
    if (anyEmptyLhs) {
        // An empty lhs holds in every set, whatever its first id: every record is tested whole.
        while (result.size() != rememberedSize) {
            rememberedSize = result.size();
            ++passes;
            for (const GeneralDependency& dependency : records) {
                if (dependency.lhs.heldBy(result)) {
                    insertAll(result, dependency.rhs);
                }
            }
        }
        return passes;
    }
    const AttributeId* const firstIdsBegin = firstIds.data();
    const AttributeId* const end = firstIdsBegin + firstIds.size();
    const GeneralDependency* const recordsBegin = records.data();
    const unsigned char* const held = AttributeSetBytes::held(result);
    while (result.size() != rememberedSize) {
        rememberedSize = result.size();
        ++passes;
        for (const AttributeId* first = firstIdsBegin; first != end; ++first) {
            if (held[*first] != 0) [[unlikely]] {
                const GeneralDependency& dependency = recordsBegin[first - firstIdsBegin];
                if (dependency.lhs.heldBy(result)) {
                    insertAll(result, dependency.rhs);
                }
            }
        }
    }
    return passes;
}

// For SmallAttributeSet<Words>: both sides of each dependency as a few words, side by side.
template <std::size_t Words>
struct SmallDependency {
    SmallAttributeSet<Words> lhs;
    SmallAttributeSet<Words> rhs;
};

template <std::size_t Words>
struct SmallDependencyTable {
    std::vector<SmallDependency<Words>> records;

    // The plain iterative closure, as GeneralDependencyTable::growToClosure walks it, with an
    // inclusion test of a masked compare per word. Returns the number of passes.
    std::size_t growToClosure(SmallAttributeSet<Words>& result) const {
        std::size_t passes = 0;
        std::size_t rememberedSize = 0;
        while (result.size() != rememberedSize) {
            rememberedSize = result.size();
            ++passes;
            for (const SmallDependency<Words>& dependency : records) {
                if (result.holdsAllOf(dependency.lhs)) {
                    result.insertAllOf(dependency.rhs);
                }
            }
        }
        return passes;
    }
};

template <std::size_t Words>
SmallDependencyTable<Words> smallDependencyTable(const DependencyList& dependencies) {
    SmallDependencyTable<Words> table;
    table.records.reserve(dependencies.size());
    for (const FunctionalDependency& dependency : dependencies) {
        table.records.push_back({toSmallAttributeSet<Words>(dependency.lhs),
                                 toSmallAttributeSet<Words>(dependency.rhs)});
    }
    return table;
}

}  // namespace fdpreserve::internal
