// readRelation: the blocks walked once, every name interned, then ids put in name order.
#include "problem/relation.h"

#include <vector>

#include "problem/reading_phase.h"
#include "reading/problem_blocks.h"
#include "reading/reading_rules.h"

namespace fdpreserve {

Problem readRelation(std::string_view file) {
    Problem problem;
    ProblemBlocks lines(file);
    BlockLine line;
    std::size_t schemeBlockEnd = 0;
    while (lines.next(line) && line.role != LineRole::endOfDependencies) {
        if (line.role == LineRole::scheme) {
            const auto start = static_cast<std::size_t>(line.text.data() - file.data());
            problem.schemeLines.append(start);
            schemeBlockEnd = start + line.text.size();
            problem.decomposition.beginSet();
            forEachName(line.text, [&](std::string_view name) {
                problem.decomposition.insertAttribute(problem.names.intern(name));
            });
        } else if (line.role == LineRole::dependency) {
            appendDependencyLine(line.text, problem.names, problem.dependencies);
        }
    }
    problem.schemeLines.setText(file.substr(0, schemeBlockEnd));
    // Every name has an id, so no scheme line holds another.
    problem.otherNameBits.assign((problem.schemeLines.size() + 63) / 64, 0);
    const std::vector<AttributeId> newIdOf = problem.names.sortByName();
    problem.decomposition.renumber(newIdOf);
    problem.dependencies.renumber(newIdOf);
    return problem;
}

}  // namespace fdpreserve
