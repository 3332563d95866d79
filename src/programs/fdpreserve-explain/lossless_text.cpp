// writeLosslessText: the chase's proof, as steps, a table or words.
#include "programs/fdpreserve-explain/lossless_text.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "problem/problem_lines.h"
#include "problem/problem_lossless.h"
#include "problem/scheme_names.h"
#include "programs/fdpreserve-explain/shown_names.h"

namespace fdpreserve {
namespace {

// The final tableau is drawn up to this size; beyond it, said in words.
constexpr std::size_t kTableRows = 12;
// Both bounds count every name of R, those without an id too (universe()); kWidestName bounds the
// display width of a column's heading.
constexpr std::size_t kTableNames = 12;
constexpr std::size_t kWidestName = 16;

// One writer per report: write() is its only entry, and rows_ is filled by collectRows before
// table() reads it.
class LosslessWriter {
  public:
    LosslessWriter(const Problem& problem, const LosslessJoin& answer,
                   std::span<const std::string_view> otherNames, std::ostream& out)
        : problem_(problem),
          answer_(answer),
          otherNames_(otherNames),
          schemeOtherNames_(problem),
          out_(out) {}

    void write() {
        out_ << "\nlossless join: " << (answer_.lossless ? "yes" : "no") << "\n";
        if (answer_.lossless) {
            steps();
        } else {
            lossy();
        }
        // The reason by closure is given only for exactly two schemes that together hold every
        // name with an id.
        if (problem_.decomposition.size() == 2 && answer_.uncovered.empty()) {
            twoSchemes();
        }
    }

  private:
    std::string list(AttributeSetView ids) const { return shownList(problem_.names, ids); }
    std::string set(AttributeSetView ids) const { return shownSet(problem_.names, ids); }
    // Rows are shown by their scheme's line number, not by their index in the decomposition.
    static std::string row(std::size_t index) { return std::to_string(schemeLine(index)); }
    // Every name of R, the ones without an id too.
    std::size_t universe() const { return problem_.universe() + otherNames_.size(); }

    void steps() {
        // No steps means the chase began with a row of a, so that row's scheme needs no proof.
        if (answer_.steps.empty()) {
            out_ << "  row " << row(answer_.row)
                 << " holds a for every name from the start: its scheme holds them all\n";
            return;
        }
        // Copied once so that each step's dependency index picks its dependency directly.
        std::vector<FunctionalDependency> dependencies(problem_.dependencies.begin(),
                                                       problem_.dependencies.end());
        out_ << "  the chase (a row per scheme, numbered by its line) in " << answer_.steps.size()
             << (answer_.steps.size() == 1 ? " step:\n" : " steps:\n");
        for (const ChaseStep& step : answer_.steps) {
            const FunctionalDependency& dependency = dependencies[step.dependency];
            out_ << "  " << shownDependency(problem_.names, dependency) << " (line "
                 << dependencyLine(problem_, step.dependency) << "): rows " << row(step.firstRow)
                 << " and " << row(step.secondRow) << " agree on " << set(dependency.lhs) << ", so "
                 << effects(step) << "\n";
        }
        out_ << "  row " << row(answer_.row) << " now holds a for every name\n";
    }

    // What the step did, grouped: which row gets a for which names, which names' symbols join.
    std::string effects(const ChaseStep& step) const {
        // Each name goes to the group its effect value selects: 0 for a in the first row, 1 for a
        // in the second, 2 for joined symbols, as the branches below word them.
        std::vector<AttributeId> groups[3];
        for (std::size_t i = 0; i < step.names.size(); ++i) {
            groups[static_cast<std::size_t>(step.effects[i])].push_back(step.names[i]);
        }
        std::string text;
        // Parts are joined by ", and ", so for example "row 1 gets a for {C}, and row 2 gets a for
        // {D}".
        auto add = [&](const std::string& part) { text += text.empty() ? part : ", and " + part; };
        if (!groups[0].empty()) {
            add(std::string("row ")
                    .append(row(step.firstRow))
                    .append(" gets a for ")
                    .append(list(groups[0])));
        }
        if (!groups[1].empty()) {
            add(std::string("row ")
                    .append(row(step.secondRow))
                    .append(" gets a for ")
                    .append(list(groups[1])));
        }
        if (!groups[2].empty()) {
            add(std::string("their symbols for ").append(list(groups[2])).append(" become one"));
        }
        return text;
    }

    void lossy() {
        if (problem_.decomposition.empty()) {
            out_ << "  there is no scheme, so no row to hold a for every name\n";
            return;
        }
        if (!answer_.uncovered.empty()) {
            out_ << "  no scheme holds " << set(answer_.uncovered)
                 << ", so no row can get a for every name\n";
        }
        // This sentence ends without a line end: table() continues it with its legend, or, when it
        // draws nothing, words() continues it with its row count.
        out_ << "  the chase ends without a row of a: its final tableau satisfies every "
                "dependency,\n  yet the join of its projections adds the row of a's";
        collectRows();
        if (!table()) {
            words();
        }
    }

    struct TableauRow {
        std::vector<std::string_view> a;  // in name order
        std::vector<std::pair<std::string_view, std::size_t>> shared;
    };

    // The rows as the JSON report lists them, while there are few enough to draw or few cells to
    // say; a tableau of millions of rows is said row by row without being held.
    void collectRows() {
        // The same bounds that table() checks, so no row is held for a tableau that words() will
        // say instead.
        if (problem_.decomposition.size() > kTableRows || universe() > kTableNames) {
            return;
        }
        // One cursor walks answer_.changes as the rows advance, so the changes must come grouped
        // by row in ascending row order.
        std::size_t change = 0;
        std::size_t index = 0;
        std::vector<AttributeId> a;
        for (AttributeSetView scheme : problem_.decomposition) {
            TableauRow& tableauRow = rows_.emplace_back();
            a.assign(scheme.begin(), scheme.end());
            for (; change < answer_.changes.size() && answer_.changes[change].row == index;
                 ++change) {
                const TableauCell& cell = answer_.changes[change];
                // Symbol 0 marks a cell that became a; any other symbol is the class that rows
                // share, drawn as bN.
                if (cell.symbol == 0) {
                    a.push_back(cell.name);
                } else {
                    tableauRow.shared.emplace_back(problem_.names.name(cell.name), cell.symbol);
                }
            }
            // Changed names were appended after the scheme's ids, and mergedNames needs them
            // ascending.
            std::ranges::sort(a);
            // Names of the scheme's line that have no id also count as a in this row.
            tableauRow.a = mergedNames(problem_.names, a, schemeOtherNames_.of(index));
            ++index;
        }
    }

    static std::string cellText(const TableauRow& tableauRow, std::string_view column) {
        // `a` is in name order (mergedNames), which binary_search needs.
        if (std::ranges::binary_search(tableauRow.a, column)) {
            return "a";
        }
        for (const auto& [name, symbol] : tableauRow.shared) {
            if (name == column) {
                return std::string(1, 'b').append(std::to_string(symbol));
            }
        }
        return "\xc2\xb7";  // a middle dot
    }

    // False, having written nothing, when the tableau is too large or a name too wide.
    bool table() {
        const std::size_t universe = this->universe();
        // rows_ is empty when collectRows skipped the tableau, so the size checks here repeat its
        // bounds.
        if (rows_.empty() || problem_.decomposition.size() > kTableRows || universe > kTableNames) {
            return false;
        }
        // The columns are every name of R in name order, those without an id included.
        const std::vector<std::string_view> names = everyName(problem_.names, otherNames_);
        std::vector<std::vector<std::string>> cells(rows_.size() + 1);
        cells[0].push_back("line");
        for (std::string_view name : names) {
            cells[0].push_back(shownName(name));
            // Returning here writes nothing yet, so words() can still finish the sentence.
            if (displayWidth(cells[0].back()) > kWidestName) {
                return false;
            }
        }
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            cells[r + 1].push_back(row(r));
            for (std::string_view name : names) {
                cells[r + 1].push_back(cellText(rows_[r], name));
            }
        }
        // One width for the line column plus one per name counted by universe().
        std::vector<std::size_t> widths(universe + 1, 0);
        for (const std::vector<std::string>& line : cells) {
            for (std::size_t column = 0; column < line.size(); ++column) {
                widths[column] = std::max(widths[column], displayWidth(line[column]));
            }
        }
        out_ << " (a row per scheme line;\n  bN a symbol that rows share, \xc2\xb7 a symbol of one "
                "row):\n";
        for (const std::vector<std::string>& line : cells) {
            std::string text = "    ";
            for (std::size_t column = 0; column < line.size(); ++column) {
                text += line[column];
                if (column + 1 < line.size()) {
                    // Each cell but the last is padded to its column's width plus two blanks: a
                    // cell "a" in a column 4 wide gets 5 blanks; the last cell gets none, so lines
                    // end without blanks.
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
        const std::size_t universe = this->universe();
        out_ << ";\n  its " << problem_.decomposition.size()
             << (problem_.decomposition.size() == 1 ? " row" : " rows")
             << " (one per scheme line) lack a for:\n";
        std::size_t change = 0;
        std::size_t index = 0;
        std::vector<AttributeId> a;
        for (AttributeSetView scheme : problem_.decomposition) {
            // A failed stream ends the walk at once, so a tableau of millions of rows is not
            // walked for nothing.
            if (!out_) {
                return;
            }
            a.assign(scheme.begin(), scheme.end());
            for (; change < answer_.changes.size() && answer_.changes[change].row == index;
                 ++change) {
                if (answer_.changes[change].symbol == 0) {
                    a.push_back(answer_.changes[change].name);
                }
            }
            std::ranges::sort(a);
            const std::vector<std::string_view> held =
                mergedNames(problem_.names, a, schemeOtherNames_.of(index));
            out_ << "    row " << row(index) << ": ";
            // Whichever list is shorter is written: with 10 names and 4 held, 8 <= 10 gives "all
            // but" the 4 held; with 6 held, 12 > 10 lists the 4 lacked.
            if (held.size() * 2 <= universe) {
                out_ << "all but " << shownSet(held) << "\n";
            } else {
                // Built once, at the first row that needs it, and kept for the rows after.
                if (everyName_.empty()) {
                    everyName_ = everyName(problem_.names, otherNames_);
                }
                std::vector<std::string_view> lacked;
                // set_difference needs both lists in name order, as everyName and mergedNames give
                // them.
                std::ranges::set_difference(everyName_, held, std::back_inserter(lacked));
                out_ << shownSet(lacked) << "\n";
            }
            ++index;
        }
    }

    // The names without an id are never derived: a rest that holds one is determined by nothing.
    void twoSchemes() {
        const TwoSchemeReason reason =
            twoSchemeReason(problem_.decomposition, problem_.dependencies, problem_.universe());
        const std::span<const std::string_view> firstOthers = schemeOtherNames_.of(0);
        // Copied because the next call to of() reuses the buffer that firstOthers looks into.
        const std::vector<std::string_view> first(firstOthers.begin(), firstOthers.end());
        const std::span<const std::string_view> second = schemeOtherNames_.of(1);
        std::vector<std::string_view> common;
        std::vector<std::string_view> firstRest;
        std::vector<std::string_view> secondRest;
        std::ranges::set_intersection(first, second, std::back_inserter(common));
        std::ranges::set_difference(first, second, std::back_inserter(firstRest));
        std::ranges::set_difference(second, first, std::back_inserter(secondRest));
        const auto shown = [&](const std::vector<AttributeId>& ids,
                               const std::vector<std::string_view>& others) {
            return shownSet(mergedNames(problem_.names, ids, others));
        };
        out_ << "  two schemes: their common names " << shown(reason.common, common);
        // A rest counts as determined only when it holds no name without an id, since no
        // dependency derives such a name.
        if (reason.determinesFirstRest && firstRest.empty()) {
            out_ << " determine " << shown(reason.firstRest, firstRest)
                 << ", line 1 less line 2: lossless\n";
        } else if (reason.determinesSecondRest && secondRest.empty()) {
            out_ << " determine " << shown(reason.secondRest, secondRest)
                 << ", line 2 less line 1: lossless\n";
        } else {
            out_ << " determine neither " << shown(reason.firstRest, firstRest)
                 << " (line 1 less line 2)\n  nor " << shown(reason.secondRest, secondRest)
                 << " (line 2 less line 1): lossy\n";
        }
    }

    const Problem& problem_;
    const LosslessJoin& answer_;
    std::span<const std::string_view> otherNames_;  // every name without an id, in name order
    OtherNames schemeOtherNames_;
    std::ostream& out_;
    // Filled only by collectRows, and only while the tableau is small enough to draw.
    std::vector<TableauRow> rows_;
    std::vector<std::string_view> everyName_;  // made for the first row that lacks few names
};

}  // namespace

void writeLosslessText(const Problem& problem, const LosslessJoin& answer,
                       std::span<const std::string_view> otherNames, std::ostream& out) {
    // A temporary writer: its OtherNames buffer and rows live only for this one report.
    LosslessWriter(problem, answer, otherNames, out).write();
}

void writeLosslessText(const Problem& problem, std::span<const std::string_view> otherNames,
                       std::ostream& out) {
    // The join is decided here, and the writer reads that answer.
    writeLosslessText(problem, decideLosslessJoin(problem), otherNames, out);
}

}  // namespace fdpreserve
