// The verdict phase: picks the set representation that fits the problem's names, then walks.
#include "reasoning/verdict.h"

#include <algorithm>
#include <vector>

#include "attributes/attribute_set.h"
#include "attributes/small_attribute_set.h"
#include "reasoning/internal/dependency_table.h"
#include "reasoning/internal/plain_algorithms.h"

namespace fdpreserve {
namespace {

using internal::PreservationWorkspace;
using internal::preservesDependencyWith;

// Tests the dependencies in list order with one workspace, built once from `empty` and reused for
// each, and returns false at the first one `preservesDependencyWith` rejects, so later ones are
// never tested; with no dependencies the loop never runs and the answer is true.
template <class Schemes, class Set, class Dependencies>
bool walkDependencies(const Schemes& decomposition, const DependencyList& dependencies,
                      const Dependencies& table, const Set& empty) {
    PreservationWorkspace<Set> work(empty);
    for (const FunctionalDependency& dependency : dependencies) {
        if (!preservesDependencyWith(decomposition, dependency.lhs, dependency.rhs, table, work)) {
            return false;
        }
    }
    return true;
}

// Up to 64 * Words names: each dependency's sides become a few words, side by side in one array.
template <std::size_t Words>
bool walkWithSmallSets(const Decomposition& decomposition, const DependencyList& dependencies) {
    // The table holds each dependency's sides as `SmallAttributeSet<Words>`, and a default-built
    // set of the same width is the empty set the workspace starts from.
    return walkDependencies(decomposition, dependencies,
                            internal::smallDependencyTable<Words>(dependencies),
                            SmallAttributeSet<Words>{});
}

}  // namespace

bool preservesAllDependencies(const Decomposition& decomposition,
                              const DependencyList& dependencies) {
    // Taking the larger id limit of both inputs makes every id of either fit the sets chosen
    // below.
    const std::size_t universe = std::max(decomposition.idLimit(), dependencies.idLimit());
    // The count of 64-bit words the names need, rounded up: a universe of 130 gives (130 + 63) /
    // 64 = 3 words, and a universe of 0 gives case 0, which still uses one word.
    switch ((universe + 63) / 64) {
        case 0:
        case 1:
            return walkWithSmallSets<1>(decomposition, dependencies);
        case 2:
            return walkWithSmallSets<2>(decomposition, dependencies);
        case 3:
            return walkWithSmallSets<3>(decomposition, dependencies);
        case 4:
            return walkWithSmallSets<4>(decomposition, dependencies);
        // Past four words (more than 256 names) the sets are `AttributeSet`s of `universe` size,
        // with the schemes passed through `paddedSchemes` first.
        default: {
            return walkDependencies(internal::paddedSchemes(decomposition), dependencies,
                                    internal::dependencyTable(dependencies),
                                    AttributeSet(universe));
        }
    }
}

void writeVerdict(const Decomposition& decomposition, const DependencyList& dependencies,
                  std::ostream& result) {
    // The whole walk ends before anything is written, so the line end reaches `result` only once
    // the verdict is known.
    const bool preserved = preservesAllDependencies(decomposition, dependencies);
    result << '\n' << std::flush;
    result << (preserved ? kPreservedWord : kNotPreservedWord);
}

}  // namespace fdpreserve
