// checkDependencyPreservation: reading phase, name ordering, verdict phase.
#include "driver/dependency_check.h"

#include <string_view>
#include <vector>

#include "attributes/attribute_names.h"
#include "driver/reading_phase.h"
#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"
#include "reasoning/verdict.h"

namespace fdpreserve {

void checkDependencyPreservation(ProblemReader& reader, std::ostream& result) {
    std::string_view line;
    AttributeNames names;
    Decomposition decomposition;
    readDecomposition(reader, result, line, names, decomposition);
    DependencyList dependencies;
    readDependencyList(reader, result, line, names, dependencies);

    // Names got their ids in order of appearance; from here on ids follow name order.
    const std::vector<AttributeId> newIdOf = names.sortByName();
    decomposition.renumber(newIdOf);
    dependencies.sides().renumber(newIdOf);

    writeVerdict(decomposition, dependencies, result);
}

}  // namespace fdpreserve
