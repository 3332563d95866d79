// attributeClosure: the closure over the general set representation.
#include "reasoning/attribute_closure.h"

#include <algorithm>
#include <vector>

#include "reasoning/internal/dependency_table.h"
#include "reasoning/internal/plain_algorithms.h"

namespace fdpreserve {

AttributeSet attributeClosure(const AttributeSet& start, const DependencyList& dependencies) {
    // The universe must fit the larger id range, so that every id the dependencies name has a
    // place in the copy and in the result.
    const std::size_t universe = std::max(start.universe(), dependencies.idLimit());
    AttributeSet startCopy(universe);
    startCopy.insertAllOf(start);
    const internal::GeneralDependencyTable table = internal::dependencyTable(dependencies);
    AttributeSet result(universe);
    internal::attributeClosureInto(startCopy, table, result);
    return result;
}

}  // namespace fdpreserve
