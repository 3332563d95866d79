// readProblem: the dependencies first, then each scheme line cut to the names they hold.
#include "problem/problem.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "attributes/name_filter.h"
#include "problem/reading_phase.h"
#include "problem/scheme_names.h"
#include "reading/problem_blocks.h"
#include "reading/reading_rules.h"

namespace fdpreserve {
namespace {

// Appends the set of the names of `line` that `names` holds, cut as the reading cuts; returns
// whether the line holds a name that `names` does not.
bool appendHeldNames(std::string_view line, const AttributeNames& names, const NameFilter& filter,
                     Decomposition& decomposition) {
    decomposition.beginSet();
    bool others = false;
    forEachName(line, [&](std::string_view name) {
        std::optional<AttributeId> id;
        if (filter.mayHold(firstBytesWord(name.data(), name.size()), name.size())) {
            id = names.find(name);
        }
        if (id) {
            decomposition.insertAttribute(*id);
        } else {
            others = true;
        }
    });
    return others;
}

}  // namespace

Problem readProblem(std::string_view file) {
    Problem problem;
    ProblemBlocks lines(file);
    BlockLine line;
    // The scheme lines wait as text until the dependencies have named the names that get ids.
    std::size_t schemeBlockEnd = 0;
    while (lines.next(line) && line.role != LineRole::endOfDependencies) {
        if (line.role == LineRole::scheme) {
            const auto start = static_cast<std::size_t>(line.text.data() - file.data());
            problem.schemeLines.append(start);
            schemeBlockEnd = start + line.text.size();
        } else if (line.role == LineRole::dependency) {
            appendDependencyLine(line.text, problem.names, problem.dependencies);
        }
    }
    problem.schemeLines.setText(file.substr(0, schemeBlockEnd));
    const NameFilter filter(problem.names);
    problem.otherNameBits.assign((problem.schemeLines.size() + 63) / 64, 0);
    for (std::size_t i = 0; i < problem.schemeLines.size(); ++i) {
        const bool others = appendHeldNames(problem.schemeLines.line(i), problem.names, filter,
                                            problem.decomposition);
        problem.otherNameBits[i / 64] |= std::uint64_t{others ? 1U : 0U} << (i % 64);
    }
    // Names got their ids in order of appearance; from here on ids follow name order.
    const std::vector<AttributeId> newIdOf = problem.names.sortByName();
    problem.decomposition.renumber(newIdOf);
    problem.dependencies.renumber(newIdOf);
    return problem;
}

}  // namespace fdpreserve
