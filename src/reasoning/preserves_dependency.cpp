// preservesDependency: the test over the general set representation.
#include "reasoning/preserves_dependency.h"

#include <algorithm>
#include <vector>

#include "attributes/attribute_set.h"
#include "reasoning/internal/dependency_table.h"
#include "reasoning/internal/plain_algorithms.h"

namespace fdpreserve {

bool preservesDependency(const Decomposition& decomposition, const FunctionalDependency& dependency,
                         const DependencyList& dependencies) {
    // Sides list ids ascending, so back() is each side's largest id; the universe widens to cover
    // ids the dependency names but neither list holds, e.g. lists limited at 5 and an rhs ending
    // at id 7 give a universe of 8.
    std::size_t universe = std::max(decomposition.idLimit(), dependencies.idLimit());
    for (AttributeSetView side : {dependency.lhs, dependency.rhs}) {
        if (!side.empty()) {
            universe = std::max<std::size_t>(universe, std::size_t{side.back()} + 1);
        }
    }
    // The table and a workspace sized over the universe are built fresh on each call.
    const internal::GeneralDependencyTable table = internal::dependencyTable(dependencies);
    internal::PreservationWorkspace<AttributeSet> work{AttributeSet(universe)};
    return internal::preservesDependencyWith(decomposition, dependency.lhs, dependency.rhs, table,
                                             work);
}

}  // namespace fdpreserve
