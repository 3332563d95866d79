// writeTextReport: the summary, the schemes, a block per dependency, the lossless join.
#include "writers/text_report.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/message.h"
#include "writers/counted.h"
#include "writers/lossless_text.h"
#include "writers/scheme_accounts_text.h"
#include "writers/shown_names.h"

namespace fdpreserve {
namespace {

// A counterexample is drawn as a table up to this many names, each at most kWidestColumn wide;
// beyond that it is said in words.
constexpr std::size_t kTableNames = 8;
constexpr std::size_t kWidestColumn = 16;

class TextWriter {
  public:
    TextWriter(Report& report, std::ostream& out)
        : report_(report), names_(report.names()), out_(out) {}

    void summary() {
        out_ << counted(report_.schemeCount(), "scheme", "schemes") << ", "
             << counted(report_.nameCount(), "name", "names") << ", "
             << counted(report_.dependencyCount(), "dependency", "dependencies") << ", "
             << report_.lostCount()
             << " lost: " << (report_.allPreserved() ? "preserved" : "not preserved") << "\n";
    }

    void block(const DependencyAccount& account) {
        const FunctionalDependency& dependency = *account.dependency;
        out_ << "\nline " << account.line << ": " << shown(dependency);
        if (account.explanation->preserved) {
            preserved(account);
        } else {
            lost(dependency, *account.explanation, *account.repair, account.line);
        }
        if (account.trace) {
            trace(account);
        }
    }

  private:
    std::string list(AttributeSetView ids) const { return shownList(names_, ids); }
    std::string set(AttributeSetView ids) const { return shownSet(names_, ids); }
    std::string shown(const FunctionalDependency& dependency) const {
        return shownDependency(names_, dependency);
    }
    std::string scheme(std::size_t index) {
        return "the scheme " + shownScheme(report_.schemeNames(index), schemeLine(index));
    }

    void preserved(const DependencyAccount& account) {
        const std::vector<DerivationStep>& steps = account.explanation->steps;
        switch (account.derivation) {
            case Derivation::rhsInLhs:
                out_ << " is preserved: its right side lies in its left side\n";
                return;
            case Derivation::oneScheme:
                out_ << " is preserved: " << scheme(steps[0].scheme) << " holds it\n";
                return;
            case Derivation::steps:
                break;
        }
        out_ << " is preserved in " << counted(steps.size(), "step", "steps") << "\n";
        for (const DerivationStep& step : steps) {
            out_ << "  " << scheme(step.scheme) << ": from " << set(step.from) << " adds "
                 << set(step.adds) << "\n";
        }
    }

    // The passes depend on the lhs alone: a dependency whose lhs an earlier one with a whole
    // trace had refers to it, so that a file of many dependencies of one lhs does not repeat them.
    void trace(const DependencyAccount& account) {
        const FunctionalDependency& dependency = *account.dependency;
        const std::vector<AttributeId> lhs(dependency.lhs.begin(), dependency.lhs.end());
        if (const auto earlier = tracedLines_.find(lhs); earlier != tracedLines_.end()) {
            out_ << "  the passes: those of line " << earlier->second << "\n";
            return;
        }
        writeTraceText(report_, dependency, *account.trace, out_);
        if (account.trace->complete) {
            tracedLines_.emplace(lhs, account.line);
        }
    }

    void lost(const FunctionalDependency& dependency, const DependencyExplanation& explanation,
              const SchemeAnalysis& repair, std::size_t line) {
        out_ << " is lost\n";
        for (const DerivationStep& step : explanation.steps) {
            out_ << "  " << scheme(step.scheme) << ": from " << set(step.from) << " adds "
                 << set(step.adds) << "\n";
        }
        out_ << "  from " << set(dependency.lhs) << " the schemes reach only "
             << set(explanation.reached) << "; missing: " << set(explanation.missing)
             << "\n  adding the scheme " << list(explanation.repair) << " would preserve it"
             << repairNote(names_, explanation.repair, repair);
        // The rows agree on what the lhs reaches, so a dependency of an lhs already shown lost is
        // broken by the same two rows.
        const std::vector<AttributeId> lhs(dependency.lhs.begin(), dependency.lhs.end());
        const auto [earlier, first] = lostLines_.try_emplace(lhs, line);
        if (!first) {
            out_ << "\n  counterexample: the two rows of line " << earlier->second
                 << " break it too\n";
            return;
        }
        out_ << "\n  counterexample: two rows that agree on " << set(explanation.reached)
             << " and differ on every other name satisfy\n  every dependency that holds inside "
                "the schemes, yet break "
             << shown(dependency) << ":\n";
        if (!counterexampleTable(explanation.reached)) {
            out_ << "    one row is 0 for every name, the other 0 for " << set(explanation.reached)
                 << " and 1 for the "
                 << counted(report_.nameCount() - explanation.reached.size(), "other name",
                            "other names")
                 << ".\n";
        }
    }

    // Draws the two rows over every name of the problem, when they fit a line: 0 and 0 where they
    // agree, 0 and 1 where they differ. False, having written nothing, when there are too many
    // names or too wide ones.
    bool counterexampleTable(const std::vector<AttributeId>& reached) {
        const std::size_t universe = report_.nameCount();
        if (universe > kTableNames) {
            return false;
        }
        const std::span<const std::string_view> names = report_.everyName();
        const std::vector<std::string_view> agreeing = mergedNames(names_, reached, {});
        std::vector<std::string> headers;
        for (std::string_view name : names) {
            headers.push_back(shownName(name));
            if (displayWidth(headers.back()) > kWidestColumn) {
                return false;
            }
        }
        std::string rows[3] = {"    ", "    ", "    "};
        for (std::size_t column = 0; column < universe; ++column) {
            const bool agree = std::binary_search(agreeing.begin(), agreeing.end(), names[column]);
            const std::string cells[3] = {headers[column], "0", agree ? "0" : "1"};
            const std::size_t width = displayWidth(headers[column]);
            for (std::size_t row = 0; row < 3; ++row) {
                rows[row] += cells[row];
                if (column + 1 < universe) {
                    rows[row].append(width - displayWidth(cells[row]) + 2, ' ');
                }
            }
        }
        out_ << rows[0] << "\n" << rows[1] << "\n" << rows[2] << "\n";
        return true;
    }

    Report& report_;
    const AttributeNames& names_;
    std::ostream& out_;
    // By lhs, the line of the first dependency shown lost, and of the first whole trace.
    std::map<std::vector<AttributeId>, std::size_t> lostLines_;
    std::map<std::vector<AttributeId>, std::size_t> tracedLines_;
};

}  // namespace

void writeTextReport(Report& report, std::ostream& out) {
    TextWriter writer(report, out);
    writer.summary();
    report.forEachScheme([&](const SchemeAccount& account) {
        writeSchemeAccountText(report.names(), account, out);
        return static_cast<bool>(out);
    });
    report.forEachDependency([&](const DependencyAccount& account) {
        writer.block(account);
        return static_cast<bool>(out);
    });
    if (out) {
        writeLosslessText(report, out);
    }
}

}  // namespace fdpreserve
