// checkDiagnostics: lines cut here by the reading rules written afresh, the reports compared as
// text.
#include "reference/diagnostics_check.h"

#include <algorithm>
#include <sstream>
#include <tuple>
#include <vector>

#include "diagnostics/corrections.h"
#include "diagnostics/find_diagnostics.h"
#include "report/explained_dependencies.h"
#include "support/problem_text.h"
#include "writers/json_report.h"

namespace fdpreserve {
namespace {

// The lines of a file: cut at each line feed, a carriage return before it dropped, the bytes after
// the last line feed a line when there are any.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::string jsonReport(const Problem& problem, const std::vector<Diagnostic>& diagnostics) {
    Report report(problem, diagnostics, PassTrace::omitted);
    std::ostringstream out;
    writeJsonReport(report, out);
    return out.str();
}

// Every place of every diagnostic, sorted: (line, column, end column).
std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> placesOf(
    const std::vector<Diagnostic>& diagnostics) {
    std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> places;
    for (const Diagnostic& diagnostic : diagnostics) {
        places.emplace_back(diagnostic.line, diagnostic.column, diagnostic.endColumn);
        for (const DiagnosticPlace& place : diagnostic.morePlaces) {
            places.emplace_back(place.line, place.column, place.endColumn);
        }
    }
    std::sort(places.begin(), places.end());
    return places;
}

}  // namespace

std::string checkDiagnostics(std::string_view problemText) {
    const testing::ReadProblem problem = testing::readProblem(problemText);
    const std::string resultBefore = testing::resultFor(problemText);
    const std::vector<Diagnostic> diagnostics = findDiagnostics(problemText, problem);
    if (diagnostics != findDiagnosticsLineByLine(problemText, problem)) {
        return "the scheme block's screen let through a line that has something to say";
    }
    // Merging the places of one slip loses none and corrects nothing otherwise.
    const std::vector<Diagnostic> each = findDiagnosticsPlaceByPlace(problemText, problem);
    if (placesOf(diagnostics) != placesOf(each)) {
        return "the places of the merged diagnostics are not those found one by one";
    }
    if (applyCorrections(problemText, diagnostics) != applyCorrections(problemText, each)) {
        return "the merged diagnostics correct otherwise than their places one by one";
    }
    const std::vector<std::string_view> lines = linesOf(problemText);
    std::size_t previousLine = 0;
    std::size_t previousColumn = 0;
    for (const Diagnostic& diagnostic : diagnostics) {
        std::ostringstream shown;
        shown << diagnostic;
        const std::size_t lineCount = std::max<std::size_t>(lines.size(), 1);
        if (diagnostic.line < 1 || diagnostic.line > lineCount) {
            return "a diagnostic past the file's " + std::to_string(lines.size()) +
                   " lines: " + shown.str();
        }
        const std::size_t length = lines.empty() ? 0 : lines[diagnostic.line - 1].size();
        if (diagnostic.column < 1 || diagnostic.column > diagnostic.endColumn ||
            diagnostic.endColumn > length + 1) {
            return "columns outside the line of " + std::to_string(length) +
                   " bytes: " + shown.str();
        }
        if (diagnostic.line < previousLine ||
            (diagnostic.line == previousLine && diagnostic.column < previousColumn)) {
            return "out of file order: " + shown.str();
        }
        previousLine = diagnostic.line;
        previousColumn = diagnostic.column;
        if (kindName(diagnostic.kind) == "unknown" || diagnostic.message.empty()) {
            return "no kind or no message: " + shown.str();
        }
    }
    const std::string with = jsonReport(problem, diagnostics);
    const std::string without = jsonReport(problem, {});
    const std::string field = ",\n  \"diagnostics\": [";
    const std::size_t cut = with.rfind(field);
    if (cut == std::string::npos || without.rfind(field) != cut ||
        with.compare(0, cut, without, 0, cut) != 0) {
        return "the report with the diagnostics differs from the report without them";
    }
    if (testing::resultFor(problemText) != resultBefore) {
        return "the result file changed";
    }
    // The report's reading leaves the names that no dependency holds without ids; its report is
    // the report of the problem with an id for every name.
    const testing::ReadProblem whole = testing::readWholeProblem(problemText);
    const std::string wholeReport = jsonReport(whole, findDiagnostics(problemText, whole));
    if (with != wholeReport) {
        return "the report differs from the report of the problem with an id for every name:\n" +
               with + "\nagainst\n" + wholeReport;
    }
    return "";
}

}  // namespace fdpreserve
