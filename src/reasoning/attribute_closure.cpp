// attributeClosure: the closure over the general set representation.
#include "reasoning/attribute_closure.h"

#include <algorithm>
#include <vector>

#include "reasoning/dependency_table.h"

namespace fdpreserve {

AttributeSet attributeClosure(const AttributeSet& start, const DependencyList& dependencies) {
    const std::size_t universe = std::max(start.universe(), dependencies.sides().idLimit());
    AttributeSet startCopy(universe);
    insertAll(startCopy, start);
    const std::vector<GeneralDependency> table = dependencyTable(dependencies);
    AttributeSet result(universe);
    attributeClosureInto(startCopy, table, result);
    return result;
}

}  // namespace fdpreserve
