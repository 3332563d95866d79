// Report: every answer about one problem, computed once; the text, JSON, Markdown and LaTeX
// writers only serialise it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/diagnostic.h"
#include "problem/problem.h"
#include "problem/problem_lines.h"
#include "problem/scheme_names.h"
#include "reasoning/preservation_trace.h"
#include "reasoning/scheme_analysis.h"
#include "report/against_account.h"
#include "report/explained_dependencies.h"
#include "report/lossless_account.h"
#include "report/pass_trace.h"
#include "report/scheme_lookup.h"
#include "util/deadline.h"

namespace fdpreserve {

// How a preserved dependency is derived, which decides how every writer says it.
enum class Derivation {
    rhsInLhs,   // no step: its right side lies in its left side
    oneScheme,  // one step from its whole left side: a scheme holds it
    steps,      // the steps, one by one
};

// A scheme on its own: every name of its line (those that no dependency holds too), and its
// account under the whole dependency list, whose sets are ids; `keys` are the account's keys with
// the names without an id put back.
struct SchemeAccount {
    std::size_t index = 0;
    std::size_t line = 0;
    std::vector<std::string_view> names;
    SchemeAnalysis analysis;
    std::vector<std::vector<std::string_view>> keys;
};

// A dependency with its explanation; for a lost one the account of the scheme that would mend it,
// and its passes when the report includes them.
struct DependencyAccount {
    std::size_t index = 0;
    std::size_t line = 0;
    const FunctionalDependency* dependency = nullptr;
    const DependencyExplanation* explanation = nullptr;
    Derivation derivation = Derivation::steps;  // of a preserved one
    std::optional<SchemeAnalysis> repair;       // of a lost one
    std::optional<PreservationTrace> trace;
};

// The answers are made as the writer walks them, since a problem may hold millions of schemes:
// a writer walks the schemes, then the dependencies, once each and in that order (the scheme
// accounts and the repairs share one budget of work, so that order is what makes every writer
// tell the same story). The lossless join may be asked for at any time; it is decided once.
class Report {
  public:
    // `problem` must outlive the report. Every dependency is explained here, counting against
    // `deadline` when given (which throws DeadlineReached past it).
    Report(const Problem& problem, std::vector<Diagnostic> diagnostics, PassTrace passTrace,
           std::size_t keptExplanationBytes = ExplainedDependencies::kDefaultKeptBytes,
           Deadline* deadline = nullptr);

    const Problem& problem() const { return problem_; }
    const AttributeNames& names() const { return problem_.names; }
    const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }
    bool includesTrace() const { return tracer_.has_value(); }

    std::size_t schemeCount() const { return problem_.decomposition.size(); }
    std::size_t dependencyCount() const { return problem_.dependencies.size(); }
    bool allPreserved() const { return explained_.allPreserved(); }
    std::size_t lostCount() const { return explained_.lostCount(); }
    // How many explanations were made so far (ExplainedDependencies::explanationsMade).
    std::size_t explanationsMade() const { return explained_.explanationsMade(); }

    // Every name of the problem, in name order, and how many: gathered from every scheme line at
    // the first ask, which only the reports that count or draw every name make.
    std::span<const std::string_view> everyName();
    std::size_t nameCount() { return everyName().size(); }

    // Every name of scheme `index`, in name order; valid until the next call. The last scheme
    // asked is kept, as a report names the same scheme once for each dependency it serves, and
    // gathering a scheme of 50,000 names each time made a report of a wide scheme quadratic.
    std::span<const std::string_view> schemeNames(std::size_t index);

    // Calls visit(account) for every scheme in file order until a call returns false.
    template <class Visit>
    void forEachScheme(Visit visit) {
        std::size_t index = 0;
        for (AttributeSetView scheme : problem_.decomposition) {
            if (!visit(schemeAccount(index, scheme))) {
                return;
            }
            ++index;
        }
    }

    // Calls visit(account) for every dependency in file order until a call returns false.
    template <class Visit>
    void forEachDependency(Visit visit) {
        explained_.forEach([&](std::size_t index, const FunctionalDependency& dependency,
                               const DependencyExplanation& explanation) {
            return visit(dependencyAccount(index, dependency, explanation));
        });
    }

    // Calls visit(line, dependency) for every lost dependency in file order: the explanations
    // alone, for a writer that names the lost ones and tells no more of them.
    template <class Visit>
    void forEachLostDependency(Visit visit) {
        explained_.forEach([&](std::size_t index, const FunctionalDependency& dependency,
                               const DependencyExplanation& explanation) {
            if (!explanation.preserved) {
                visit(dependencyLine(problem_, index), dependency);
            }
            return true;
        });
    }

    // The lossless join, decided at the first ask, under `deadline` when given: a run with a
    // time limit asks before it writes anything, so that the writing never meets the deadline.
    const LosslessAccount& lossless(Deadline* deadline = nullptr);

    // The comparison with the assignment, made by the run before the report (since it gives
    // warnings); null without one.
    void setAgainst(AgainstAccount account) { against_ = std::move(account); }
    const AgainstAccount* against() const { return against_ ? &*against_ : nullptr; }

  private:
    SchemeAccount schemeAccount(std::size_t index, AttributeSetView scheme);
    DependencyAccount dependencyAccount(std::size_t index, const FunctionalDependency& dependency,
                                        const DependencyExplanation& explanation);

    const Problem& problem_;
    std::vector<Diagnostic> diagnostics_;
    ExplainedDependencies explained_;
    SchemeAnalyzer analyzer_;
    std::optional<PassTracer> tracer_;
    std::optional<SchemeLookup> lookup_;  // made at the first scheme asked by its index
    OtherNames walkOtherNames_;           // for the schemes as they are walked
    OtherNames lookupOtherNames_;         // for a scheme asked by its index
    std::size_t lastSchemeIndex_ = 0;     // which scheme lastSchemeNames_ holds, when it holds one
    std::optional<std::vector<std::string_view>> lastSchemeNames_;
    std::optional<std::vector<std::string_view>> everyName_;
    std::optional<LosslessAccount> lossless_;
    std::optional<AgainstAccount> against_;
};

}  // namespace fdpreserve
