// readProblem: the dependencies first, then each scheme line cut to the names they hold.
#include "problem/problem.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "attributes/name_filter.h"
#include "problem/reading_phase.h"
#include "problem/scheme_names.h"
#include "util/source_lines.h"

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
    SourceLines lines(file);
    SourceLine line;
    // The scheme block: every line up to the empty one (or the end); the lines wait as text until
    // the dependencies have named the names that get ids.
    bool more = lines.next(line);
    std::size_t blockEnd = 0;
    while (more && !line.text.empty()) {
        const auto start = static_cast<std::size_t>(line.text.data() - file.data());
        problem.schemeLines.append(start);
        blockEnd = start + line.text.size();
        more = lines.next(line);
    }
    problem.schemeLines.setText(file.substr(0, blockEnd));
    if (more) {
        while (lines.next(line) && !line.text.empty()) {
            appendDependencyLine(line.text, problem.names, problem.dependencies);
        }
    }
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
