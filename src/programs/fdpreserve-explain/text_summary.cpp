// writeSummaryLine: the lost dependencies gathered from the explanations, in file order.
#include "programs/fdpreserve-explain/text_summary.h"

#include <string>

#include "problem/problem_lines.h"
#include "programs/fdpreserve-explain/shown_names.h"
#include "util/message.h"

namespace fdpreserve {

void writeSummaryLine(std::string_view fileName, const Problem& problem,
                      ExplainedDependencies& explained, std::optional<std::size_t> warnings,
                      std::ostream& out) {
    std::string line = printable(fileName);
    if (explained.allPreserved()) {
        line += ": preserved";
    } else {
        line.append(": not preserved: ").append(std::to_string(explained.lostCount()));
        line += " lost (";
        bool first = true;
        explained.forEach([&](std::size_t index, const FunctionalDependency& dependency,
                              const DependencyExplanation& explanation) {
            // Only lost dependencies join the list; the callback answers true for preserved and
            // lost alike.
            if (!explanation.preserved) {
                line.append(first ? "line " : ", line ")
                    .append(std::to_string(dependencyLine(problem, index)))
                    .append(" ")
                    .append(shownDependency(problem.names, dependency));
                first = false;
            }
            return true;
        });
        line += ")";
    }
    // No count is written when warnings are not counted (nullopt) or when there are none.
    if (warnings && *warnings != 0) {
        line.append(", ").append(std::to_string(*warnings));
        line += *warnings == 1 ? " warning" : " warnings";
    }
    line += '\n';
    out << line;
}

}  // namespace fdpreserve
