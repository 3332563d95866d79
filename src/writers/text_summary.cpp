// writeSummaryLine: the lost dependencies gathered from the explanations, in file order.
#include "writers/text_summary.h"

#include <string>

#include "util/message.h"
#include "writers/shown_names.h"

namespace fdpreserve {

void writeSummaryLine(std::string_view fileName, Report& report,
                      std::optional<std::size_t> warnings, std::ostream& out) {
    std::string line = printable(fileName);
    if (report.allPreserved()) {
        line += ": preserved";
    } else {
        line.append(": not preserved: ").append(std::to_string(report.lostCount()));
        line += " lost (";
        bool first = true;
        report.forEachLostDependency(
            [&](std::size_t fileLine, const FunctionalDependency& dependency) {
                line.append(first ? "line " : ", line ")
                    .append(std::to_string(fileLine))
                    .append(" ")
                    .append(shownDependency(report.names(), dependency));
                first = false;
            });
        line += ")";
    }
    if (warnings && *warnings != 0) {
        line.append(", ").append(std::to_string(*warnings));
        line += *warnings == 1 ? " warning" : " warnings";
    }
    line += '\n';
    out << line;
}

}  // namespace fdpreserve
