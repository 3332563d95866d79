// writeTextReport: one block per dependency, written as it is explained.
#include "programs/fdpreserve-explain/text_report.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "problem/problem_lines.h"
#include "problem/scheme_names.h"
#include "programs/fdpreserve-explain/lossless_text.h"
#include "programs/fdpreserve-explain/scheme_accounts_text.h"
#include "programs/fdpreserve-explain/scheme_lookup.h"
#include "programs/fdpreserve-explain/shown_names.h"
#include "util/message.h"

namespace fdpreserve {
namespace {

// A counterexample is drawn as a table up to this many names, each at most kWidestColumn wide;
// beyond that it is said in words.
constexpr std::size_t kTableNames = 8;
constexpr std::size_t kWidestColumn = 16;

// Joins the count to the noun that fits it: counted(1, "step", "steps") gives "1 step" and
// counted(0, "step", "steps") gives "0 steps".
std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// Writes the text report of one problem to one stream. writeTextReport calls summary first, then
// schemeAccounts, then block once per dependency. Scheme accounts, repair notes and pass traces
// all go through accounts_.
class TextWriter {
  public:
    TextWriter(const Problem& problem, std::span<const std::string_view> otherNames,
               std::ostream& out, PassTrace passTrace)
        : problem_(problem),
          otherNames_(otherNames),
          out_(out),
          schemes_(problem.decomposition),
          schemeOtherNames_(problem),
          accounts_(problem, passTrace) {}

    // Gives a line such as "2 schemes, 4 names, 3 dependencies, 1 lost: not preserved".
    void summary(const ExplainedDependencies& explained) {
        out_ << counted(problem_.decomposition.size(), "scheme", "schemes") << ", "
             << counted(nameCount(), "name", "names") << ", "
             << counted(problem_.dependencies.size(), "dependency", "dependencies") << ", "
             << explained.lostCount()
             << " lost: " << (explained.allPreserved() ? "preserved" : "not preserved") << "\n";
    }

    void block(std::size_t index, const FunctionalDependency& dependency,
               const DependencyExplanation& explanation) {
        // Each block opens with an empty line, and the verdict that follows goes on the same line
        // as the dependency.
        out_ << "\nline " << dependencyLine(problem_, index) << ": " << shown(dependency);
        if (explanation.preserved) {
            preserved(dependency, explanation.steps);
        } else {
            lost(dependency, explanation);
        }
        // The passes come after the verdict, for preserved and lost dependencies alike.
        accounts_.writeTrace(out_, dependency);
    }

    void schemeAccounts() { accounts_.writeSchemes(out_); }

  private:
    // Names joined by commas, in name order, each once.
    std::string list(AttributeSetView ids) const { return shownList(problem_.names, ids); }
    std::string set(AttributeSetView ids) const { return shownSet(problem_.names, ids); }
    std::string shown(const FunctionalDependency& dependency) const {
        return shownDependency(problem_.names, dependency);
    }
    // Counts the names that have an id and those that do not, so the summary and the
    // counterexample both cover every name of the file.
    std::size_t nameCount() const { return problem_.universe() + otherNames_.size(); }
    // Shows the whole scheme, its names with ids merged with its other names, followed by the line
    // it stands on.
    std::string scheme(std::size_t index) {
        return "the scheme " +
               shownList(mergedNames(problem_.names, schemes_.scheme(index),
                                     schemeOtherNames_.of(index))) +
               " (line " + std::to_string(schemeLine(index)) + ")";
    }

    void preserved(const FunctionalDependency& dependency,
                   const std::vector<DerivationStep>& steps) {
        // An empty step list is reported as a trivial dependency.
        if (steps.empty()) {
            out_ << " is preserved: its right side lies in its left side\n";
            return;
        }
        const AttributeSetView lhs = dependency.lhs;
        // A single step that starts from exactly the left side means one scheme holds the
        // dependency, so that scheme is named instead of the steps being listed.
        if (steps.size() == 1 && std::ranges::equal(steps[0].from, lhs)) {
            out_ << " is preserved: " << scheme(steps[0].scheme) << " holds it\n";
            return;
        }
        out_ << " is preserved in " << counted(steps.size(), "step", "steps") << "\n";
        for (const DerivationStep& step : steps) {
            out_ << "  " << scheme(step.scheme) << ": from " << set(step.from) << " adds "
                 << set(step.adds) << "\n";
        }
    }

    void lost(const FunctionalDependency& dependency, const DependencyExplanation& explanation) {
        out_ << " is lost\n";
        // Lists the steps taken before the closure stopped growing, then what it reached, what it
        // missed and the repair.
        for (const DerivationStep& step : explanation.steps) {
            out_ << "  " << scheme(step.scheme) << ": from " << set(step.from) << " adds "
                 << set(step.adds) << "\n";
        }
        out_ << "  from " << set(dependency.lhs) << " the schemes reach only "
             << set(explanation.reached) << "; missing: " << set(explanation.missing)
             << "\n  adding the scheme " << list(explanation.repair) << " would preserve it"
             << accounts_.repairNote(explanation.repair)
             << "\n  counterexample: two rows that agree on " << set(explanation.reached)
             << " and differ on every other name satisfy\n  every dependency that holds inside "
                "the schemes, yet break "
             << shown(dependency) << ":\n";
        // When the table does not fit, the same two rows are described in words. nameCount() minus
        // the number of reached names gives the count of names on which the rows differ.
        if (!counterexampleTable(explanation.reached)) {
            out_ << "    one row is 0 for every name, the other 0 for " << set(explanation.reached)
                 << " and 1 for the "
                 << counted(nameCount() - explanation.reached.size(), "other name", "other names")
                 << ".\n";
        }
    }

    // Draws the two rows over every name of the problem, when they fit a line: 0 and 0 where they
    // agree, 0 and 1 where they differ. False, having written nothing, when there are too many
    // names or too wide ones.
    bool counterexampleTable(const std::vector<AttributeId>& reached) {
        const std::size_t universe = nameCount();
        // More than kTableNames names would not fit on one line.
        if (universe > kTableNames) {
            return false;
        }
        const std::vector<std::string_view> names = everyName(problem_.names, otherNames_);
        const std::vector<std::string_view> agreeing = mergedNames(problem_.names, reached, {});
        std::vector<std::string> headers;
        for (std::string_view name : names) {
            headers.push_back(shownName(name));
            // Returning here writes nothing, because the rows are only written at the end; a
            // refusal therefore leaves the stream untouched.
            if (displayWidth(headers.back()) > kWidestColumn) {
                return false;
            }
        }
        // Holds the header row, the first row and the second row, each indented four spaces and
        // built whole before any output.
        std::string rows[3] = {"    ", "    ", "    "};
        for (std::size_t column = 0; column < universe; ++column) {
            // binary_search needs agreeing sorted in the order it compares names. A name found
            // there gets 0 in both rows.
            const bool agree = std::ranges::binary_search(agreeing, names[column]);
            const std::string cells[3] = {headers[column], "0", agree ? "0" : "1"};
            const std::size_t width = displayWidth(headers[column]);
            for (std::size_t row = 0; row < 3; ++row) {
                rows[row] += cells[row];
                if (column + 1 < universe) {
                    // Pads each cell to its header's width plus two spaces: with header "AB" and
                    // cell "0", 2 - 1 + 2 gives 3 spaces. The last column gets no padding, so no
                    // line ends in spaces.
                    rows[row].append(width - displayWidth(cells[row]) + 2, ' ');
                }
            }
        }
        out_ << rows[0] << "\n" << rows[1] << "\n" << rows[2] << "\n";
        return true;
    }

    const Problem& problem_;
    std::span<const std::string_view> otherNames_;  // every name without an id, in name order
    std::ostream& out_;
    // Gives a scheme's ids by its index, for scheme().
    SchemeLookup schemes_;
    OtherNames schemeOtherNames_;
    SchemeAccountsText accounts_;
};

}  // namespace

// Writes the summary, then the scheme accounts, then one block per dependency, and finally the
// lossless-join account.
void writeTextReport(const Problem& problem, ExplainedDependencies& explained, std::ostream& out,
                     PassTrace passTrace) {
    // others must outlive writer, which keeps only a span over it; the lossless text reads the
    // same list.
    const std::vector<std::string_view> others = allOtherNames(problem);
    TextWriter writer(problem, others, out, passTrace);
    writer.summary(explained);
    writer.schemeAccounts();
    explained.forEach([&](std::size_t index, const FunctionalDependency& dependency,
                          const DependencyExplanation& explanation) {
        writer.block(index, dependency, explanation);
        // Hands forEach whether the stream is still good after each block.
        return static_cast<bool>(out);
    });
    // The lossless account is written only when every earlier write succeeded.
    if (out) {
        writeLosslessText(problem, others, out);
    }
}

}  // namespace fdpreserve
