// writeLosslessText: the chase's proof, as steps, a table or words.
#include "writers/lossless_text.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "problem/problem_lines.h"
#include "writers/shown_names.h"

namespace fdpreserve {
namespace {

// The final tableau is drawn up to this size; beyond it, said in words.
constexpr std::size_t kTableRows = 12;
// At most this many names, the columns after the line number, are drawn; with kTableRows, the
// largest tableau drawn is 12 schemes by 12 names.
constexpr std::size_t kTableNames = 12;
// One shown name wider than this, measured by displayWidth, sends the whole tableau to words()
// instead.
constexpr std::size_t kWidestName = 16;

// Holds references into the report, taken once, and writes the closing block in a single write()
// call; the report must outlive the writer.
class LosslessWriter {
  public:
    LosslessWriter(Report& report, std::ostream& out)
        : report_(report), names_(report.names()), account_(report.lossless()), out_(out) {}

    // The proof is either the chase steps or the lossy account, never both; the two-scheme line
    // follows whichever was written.
    void write() {
        out_ << "\nlossless join: " << (account_.lossless() ? "yes" : "no") << "\n";
        if (account_.lossless()) {
            steps();
        } else {
            lossy();
        }
        if (account_.twoSchemes()) {
            twoSchemes(*account_.twoSchemes());
        }
    }

  private:
    std::string list(AttributeSetView ids) const { return shownList(names_, ids); }
    std::string set(AttributeSetView ids) const { return shownSet(names_, ids); }
    // Rows are numbered by the scheme's source line through schemeLine, not by the scheme's index,
    // so every row the text names matches its line.
    static std::string row(std::size_t index) { return std::to_string(schemeLine(index)); }

    // With no steps, answer.row already held a everywhere, which only a scheme holding every name
    // can give.
    void steps() {
        const LosslessJoin& answer = account_.answer();
        if (answer.steps.empty()) {
            out_ << "  row " << row(answer.row)
                 << " holds a for every name from the start: its scheme holds them all\n";
            return;
        }
        const Problem& problem = report_.problem();
        // Copied so that a step's dependency index can be looked up by position.
        std::vector<FunctionalDependency> dependencies(problem.dependencies.begin(),
                                                       problem.dependencies.end());
        // One step reads "in 1 step:", any other count "in N steps:".
        out_ << "  the chase (a row per scheme, numbered by its line) in " << answer.steps.size()
             << (answer.steps.size() == 1 ? " step:\n" : " steps:\n");
        for (const ChaseStep& step : answer.steps) {
            const FunctionalDependency& dependency = dependencies[step.dependency];
            out_ << "  " << shownDependency(names_, dependency) << " (line "
                 << dependencyLine(problem, step.dependency) << "): rows " << row(step.firstRow)
                 << " and " << row(step.secondRow) << " agree on " << set(dependency.lhs) << ", so "
                 << effects(step) << "\n";
        }
        // answer.row is the row the steps ended with, the one holding a for every name.
        out_ << "  row " << row(answer.row) << " now holds a for every name\n";
    }

    // What the step did: which row gets a for which names, which names' symbols join.
    std::string effects(const ChaseStep& step) const {
        // Each of the three lists that is not empty becomes a clause; a step can produce one, two
        // or three of them.
        const ChaseStepEffects effects = effectsOf(step);
        std::string text;
        // Clauses after the first are joined with ", and ", e.g. "row 1 gets a for C, and their
        // symbols for D become one".
        auto add = [&](const std::string& part) { text += text.empty() ? part : ", and " + part; };
        if (!effects.firstGetsA.empty()) {
            add(std::string("row ")
                    .append(row(step.firstRow))
                    .append(" gets a for ")
                    .append(list(effects.firstGetsA)));
        }
        if (!effects.secondGetsA.empty()) {
            add(std::string("row ")
                    .append(row(step.secondRow))
                    .append(" gets a for ")
                    .append(list(effects.secondGetsA)));
        }
        if (!effects.joined.empty()) {
            add(std::string("their symbols for ")
                    .append(list(effects.joined))
                    .append(" become one"));
        }
        return text;
    }

    void lossy() {
        // With no scheme there is no tableau, so this returns before the answer is looked at.
        if (report_.schemeCount() == 0) {
            out_ << "  there is no scheme, so no row to hold a for every name\n";
            return;
        }
        const LosslessJoin& answer = account_.answer();
        if (!answer.uncovered.empty()) {
            out_ << "  no scheme holds " << set(answer.uncovered)
                 << ", so no row can get a for every name\n";
        }
        // This sentence is left open: table() finishes it with its legend, or words() with a
        // semicolon.
        out_ << "  the chase ends without a row of a: its final tableau satisfies every "
                "dependency,\n  yet the join of its projections adds the row of a's";
        // table() writes nothing when it declines, so words() can still continue the open
        // sentence.
        if (!table()) {
            words();
        }
    }

    static std::string cellText(const TableauRowAccount& tableauRow, std::string_view column) {
        // binary_search needs tableauRow.a sorted in the same order as the columns from everyName.
        if (std::binary_search(tableauRow.a.begin(), tableauRow.a.end(), column)) {
            return "a";
        }
        for (const auto& [name, symbol] : tableauRow.shared) {
            if (name == column) {
                // A shared symbol is shown by its class number, e.g. class 3 as "b3".
                return std::string(1, 'b').append(std::to_string(symbol));
            }
        }
        return "\xc2\xb7";  // a middle dot
    }

    // False, having written nothing, when the tableau is too large or a name too wide.
    bool table() {
        // Both limits are checked before anything is built or written.
        if (report_.schemeCount() > kTableRows || report_.nameCount() > kTableNames) {
            return false;
        }
        const std::span<const std::string_view> names = report_.everyName();
        // cells[0] is the header row: "line", then one shown name per column.
        std::vector<std::vector<std::string>> cells(1);
        cells[0].push_back("line");
        for (std::string_view name : names) {
            cells[0].push_back(shownName(name));
            // Returns before any output, so a wide name costs nothing but the built header.
            if (displayWidth(cells[0].back()) > kWidestName) {
                return false;
            }
        }
        // The callback returns true to go on to the next row.
        account_.forEachRow([&](std::size_t index, const TableauRowAccount& tableauRow) {
            std::vector<std::string>& line = cells.emplace_back();
            line.push_back(row(index));
            for (std::string_view name : names) {
                line.push_back(cellText(tableauRow, name));
            }
            return true;
        });
        // One more column than names, for the line number.
        std::vector<std::size_t> widths(names.size() + 1, 0);
        for (const std::vector<std::string>& line : cells) {
            for (std::size_t column = 0; column < line.size(); ++column) {
                // Widths are display widths, not byte counts, so names with multi-byte characters
                // still line up.
                widths[column] = std::max(widths[column], displayWidth(line[column]));
            }
        }
        // The legend closes the sentence that lossy() left open.
        out_ << " (a row per scheme line;\n  bN a symbol that rows share, \xc2\xb7 a symbol of one "
                "row):\n";
        for (const std::vector<std::string>& line : cells) {
            std::string text = "    ";
            for (std::size_t column = 0; column < line.size(); ++column) {
                text += line[column];
                if (column + 1 < line.size()) {
                    // Pads to the column's width plus two blanks; the last column is not padded,
                    // so no line ends in blanks. E.g. width 4 and cell "12" give 4 blanks.
                    text.append(widths[column] - displayWidth(line[column]) + 2, ' ');
                }
            }
            out_ << text << "\n";
        }
        return true;
    }

    // Each row with the names it lacks a for, or, when that is the shorter list, those it holds a
    // for.
    void words() {
        const std::size_t nameCount = report_.nameCount();
        // The semicolon closes the sentence that lossy() left open.
        out_ << ";\n  its " << report_.schemeCount()
             << (report_.schemeCount() == 1 ? " row" : " rows")
             << " (one per scheme line) lack a for:\n";
        account_.forEachRow([&](std::size_t index, const TableauRowAccount& tableauRow) {
            // Returning false stops forEachRow once the stream has failed.
            if (!out_) {
                return false;
            }
            out_ << "    row " << row(index) << ": ";
            // saidByWhatItHolds picks, given the name count, whether the row is said by the names
            // it holds a for ("all but" them) or by those it lacks.
            if (LosslessAccount::saidByWhatItHolds(tableauRow, nameCount)) {
                out_ << "all but " << shownSet(tableauRow.a) << "\n";
            } else {
                const std::span<const std::string_view> every = report_.everyName();
                std::vector<std::string_view> lacked;
                // set_difference needs every name and tableauRow.a sorted in the same order; the
                // result is the names without a.
                std::set_difference(every.begin(), every.end(), tableauRow.a.begin(),
                                    tableauRow.a.end(), std::back_inserter(lacked));
                out_ << shownSet(lacked) << "\n";
            }
            return true;
        });
    }

    void twoSchemes(const TwoSchemeAccount& reason) {
        out_ << "  two schemes: their common names " << shownSet(reason.common);
        // Each case ends in "lossless" or "lossy": lossless exactly when the common names
        // determine one of the two rests.
        switch (reason.answer) {
            case TwoSchemeAnswer::firstRest:
                out_ << " determine " << shownSet(reason.firstRest)
                     << ", line 1 less line 2: lossless\n";
                break;
            case TwoSchemeAnswer::secondRest:
                out_ << " determine " << shownSet(reason.secondRest)
                     << ", line 2 less line 1: lossless\n";
                break;
            case TwoSchemeAnswer::neither:
                out_ << " determine neither " << shownSet(reason.firstRest)
                     << " (line 1 less line 2)\n  nor " << shownSet(reason.secondRest)
                     << " (line 2 less line 1): lossy\n";
                break;
        }
    }

    Report& report_;
    const AttributeNames& names_;
    const LosslessAccount& account_;
    std::ostream& out_;
};

}  // namespace

void writeLosslessText(Report& report, std::ostream& out) {
    // The writer is a temporary, so its references to report only need to last through this call.
    LosslessWriter(report, out).write();
}

}  // namespace fdpreserve
