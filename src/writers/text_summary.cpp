// writeSummaryLine: the lost dependencies gathered from the explanations, in file order, and the
// lossless join's answer.
#include "writers/text_summary.h"

#include <string>
#include <string_view>

#include "util/message.h"
#include "writers/shown_names.h"

namespace fdpreserve {

// The check runs on the text after printable(). Only a colon directly followed by a space is
// replaced. "a: b" becomes "a\x3a b", while "a:b" and a trailing ':' stay as they are.
std::string summaryFileName(std::string_view fileName) {
    std::string line;
    const std::string shown = printable(fileName);
    for (std::size_t at = 0; at < shown.size(); ++at) {
        const bool separatorLike =
            shown[at] == ':' && at + 1 < shown.size() && shown[at + 1] == ' ';
        line += separatorLike ? std::string_view("\\x3a") : std::string_view(&shown[at], 1);
    }
    return line;
}

void writeSummaryLine(std::string_view fileName, Report& report,
                      std::optional<std::size_t> warnings, std::ostream& out) {
    std::string line = summaryFileName(fileName);
    if (report.allPreserved()) {
        line += ": preserved";
    } else {
        line.append(": not preserved: ").append(std::to_string(report.lostCount()));
        line += " lost (";
        bool first = true;
        // The `first` flag puts "line " before the first entry and ", line " before each later
        // one.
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
    // The join verdict is added in both branches, so a preserved file still reports its join.
    line += report.lossless().lossless() ? ", lossless join" : ", lossy join";
    if (const AgainstAccount* against = report.against()) {
        line += against->same() ? ", same as the assignment" : ", differs from the assignment";
    }
    // When `warnings` is absent or zero, nothing is added. A count of exactly 1 takes the
    // singular.
    if (warnings && *warnings != 0) {
        line.append(", ").append(std::to_string(*warnings));
        line += *warnings == 1 ? " warning" : " warnings";
    }
    // The line is built in full before it is written, so `out` gets a single insertion.
    line += '\n';
    out << line;
}

}  // namespace fdpreserve
