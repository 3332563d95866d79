// Schemes on their own, repairs' normal forms and the passes, as text.
#include "writers/scheme_accounts_text.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "problem/problem_lines.h"
#include "problem/scheme_names.h"
#include "writers/shown_names.h"

namespace fdpreserve {
namespace {

// For example, 1 gives "1 name" and 0 gives "0 names".
std::string namesCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " name" : " names");
}

// Pads every cell of a column to the widest one, two spaces between columns, none after the last.
// A trace's columns are as wide as their widest cell up to this; a wider cell (a closure of
// hundreds of names) pushes the rest of its own row on, so that one wide set does not pad every
// row of the table to its width.
constexpr std::size_t kAlignedWidth = 40;

// Each line starts with a four-space indent. Every cell but the last is padded to its column's
// width plus two: a 7-wide cell in a 10-wide column gets 5 spaces, and a cell wider than its
// column gets only 2. Width is measured with displayWidth, not byte size.
std::string tableLine(const std::vector<std::string>& cells,
                      const std::vector<std::size_t>& widths) {
    std::string line = "    ";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        line += cells[i];
        if (i + 1 < cells.size()) {
            const std::size_t width = displayWidth(cells[i]);
            line.append(width < widths[i] ? widths[i] - width + 2 : 2, ' ');
        }
    }
    return line + "\n";
}

// The right side is one name, so it is shown with shownName rather than as a list.
std::string shown(const AttributeNames& names, const ProjectedDependency& dependency) {
    return shownList(names, dependency.lhs) + "->" + shownName(names.name(dependency.rhs));
}

}  // namespace

void writeSchemeAccountText(const AttributeNames& names, const SchemeAccount& account,
                            std::ostream& out) {
    const std::string shownNames = shownList(account.names);
    // The heading gives the scheme's names and the line it was read from. A scheme that was not
    // worked out gets only its name count after this.
    out << "\nthe scheme " << shownNames << " (line " << account.line << ")\n";
    const SchemeAnalysis& analysis = account.analysis;
    if (!analysis.workedOut) {
        out << "  not worked out: " << namesCount(account.names.size()) << "\n";
        return;
    }
    out << "  projected dependencies:";
    if (analysis.projection.empty()) {
        out << " none";
    }
    out << "\n";
    for (const ProjectedDependency& dependency : analysis.projection) {
        out << "    " << shown(names, dependency) << "\n";
    }
    out << "  keys:";
    for (std::size_t i = 0; i < account.keys.size(); ++i) {
        out << (i == 0 ? " " : ", ") << shownSet(account.keys[i]);
    }
    out << "\n  normal form: ";
    // In the third and none cases, analysis.violation is dereferenced, so the analysis must carry
    // one whenever the form is below BCNF.
    switch (analysis.normalForm) {
        case NormalForm::boyceCodd:
            out << "BCNF\n";
            break;
        case NormalForm::third:
            out << "3NF, not BCNF: " << shown(names, *analysis.violation) << ": "
                << shownList(names, analysis.violation->lhs) << " is not a key of " << shownNames
                << "\n";
            break;
        case NormalForm::none:
            out << "not 3NF: " << shown(names, *analysis.violation) << ": "
                << shownList(names, analysis.violation->lhs) << " is not a key of " << shownNames
                << " and " << shownName(names.name(analysis.violation->rhs)) << " is in no key\n";
            break;
    }
}

// This returns a suffix starting with "; " for the line about a repair. BCNF falls through to the
// final return.
std::string repairNote(const AttributeNames& names, const std::vector<AttributeId>& repair,
                       const SchemeAnalysis& analysis) {
    if (!analysis.workedOut) {
        return "; that scheme is not worked out: " + namesCount(repair.size());
    }
    switch (analysis.normalForm) {
        case NormalForm::boyceCodd:
            break;
        case NormalForm::third:
            return "; that scheme is not in BCNF: " + shown(names, *analysis.violation);
        case NormalForm::none:
            return "; that scheme is not in 3NF: " + shown(names, *analysis.violation);
    }
    return "; that scheme is in BCNF";
}

void writeTraceText(Report& report, const FunctionalDependency& dependency,
                    const PreservationTrace& trace, std::ostream& out) {
    const AttributeNames& names = report.names();
    out << "  the passes, from result = " << shownSet(names, dependency.lhs) << ":\n";
    // The first row is the header, so row i of the trace sits at lines[i + 1].
    std::vector<std::vector<std::string>> lines{
        {"pass", "scheme", "result ∩ scheme", "closure", "adds"}};
    for (const TraceRow& row : trace.rows) {
        lines.push_back({std::to_string(row.pass),
                         shownScheme(report.schemeNames(row.scheme), schemeLine(row.scheme)),
                         shownSet(names, row.shared), shownSet(names, row.closure),
                         row.adds.empty() ? "nothing" : shownSet(names, row.adds)});
    }
    std::vector<std::size_t> widths(lines.front().size(), 0);
    for (const std::vector<std::string>& cells : lines) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Each cell counts at most kAlignedWidth. For example, a 60-wide closure counts as 40,
            // so its column stays 40 wide and that row alone is pushed on.
            widths[i] = std::max(widths[i], std::min(displayWidth(cells[i]), kAlignedWidth));
        }
    }
    out << tableLine(lines.front(), widths);
    // Result starts as the left side and grows by each row's adds. std::set_union needs both
    // ranges in ascending order.
    std::vector<AttributeId> result(dependency.lhs.begin(), dependency.lhs.end());
    for (std::size_t i = 0; i < trace.rows.size(); ++i) {
        const TraceRow& row = trace.rows[i];
        out << tableLine(lines[i + 1], widths);
        std::vector<AttributeId> grown;
        std::set_union(result.begin(), result.end(), row.adds.begin(), row.adds.end(),
                       std::back_inserter(grown));
        result.swap(grown);
        // A pass ends at the last row or where the next row's pass number differs. The running
        // result is printed at each end, except after the final row of an incomplete trace, where
        // that pass may go on.
        const bool passEnds = i + 1 == trace.rows.size() || trace.rows[i + 1].pass != row.pass;
        if (passEnds && (trace.complete || i + 1 < trace.rows.size())) {
            out << "    result after pass " << row.pass << ": " << shownSet(names, result) << "\n";
        }
    }
    // An incomplete trace ends with this note instead of a final result line.
    if (!trace.complete) {
        out << "    the trace stops after " << trace.rows.size()
            << " rows; the passes go on beyond them\n";
    }
}

}  // namespace fdpreserve
