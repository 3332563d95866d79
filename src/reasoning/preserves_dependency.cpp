// preservesDependency: the test over the general set representation.
#include "reasoning/preserves_dependency.h"

#include <algorithm>
#include <vector>

#include "reasoning/dependency_table.h"

namespace fdpreserve {

bool preservesDependency(const Decomposition& decomposition, const FunctionalDependency& dependency,
                         const DependencyList& dependencies) {
    std::size_t universe = std::max(decomposition.idLimit(), dependencies.sides().idLimit());
    for (AttributeSetView side : {dependency.lhs, dependency.rhs}) {
        if (!side.empty()) {
            universe = std::max<std::size_t>(universe, std::size_t{side.back()} + 1);
        }
    }
    const std::vector<GeneralDependency> table = dependencyTable(dependencies);
    PreservationWorkspace<AttributeSet> work{AttributeSet(universe)};
    return preservesDependencyWith(decomposition, dependency.lhs, dependency.rhs, table, work);
}

}  // namespace fdpreserve
