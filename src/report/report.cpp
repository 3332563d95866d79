// Report: the accounts of the schemes and dependencies as they are walked, the rest on first ask.
#include "report/report.h"

#include <algorithm>
#include <utility>

namespace fdpreserve {

// Two OtherNames of the same problem are made: one serves schemeAccount as forEachScheme walks,
// and the other serves schemeNames' lookups by index.
Report::Report(const Problem& problem, std::vector<Diagnostic> diagnostics, PassTrace passTrace,
               std::size_t keptExplanationBytes, Deadline* deadline)
    : problem_(problem),
      diagnostics_(std::move(diagnostics)),
      explained_(problem, keptExplanationBytes, deadline),
      analyzer_(problem.dependencies, problem.universe()),
      walkOtherNames_(problem),
      lookupOtherNames_(problem) {
    // Only with passes asked for does the tracer exist, and that decides both includesTrace and
    // whether dependencyAccount adds a trace.
    if (passTrace == PassTrace::included) {
        tracer_.emplace(problem.decomposition, problem.dependencies, problem.universe());
    }
}

std::span<const std::string_view> Report::everyName() {
    if (!everyName_) {
        everyName_ = fdpreserve::everyName(problem_.names, allOtherNames(problem_));
    }
    return *everyName_;
}

std::span<const std::string_view> Report::schemeNames(std::size_t index) {
    if (!lookup_) {
        lookup_.emplace(problem_.decomposition);
    }
    // The optional's emptiness tells a first call apart, since lastSchemeIndex_ starts at 0 and
    // asking for scheme 0 first must still gather its names.
    if (!lastSchemeNames_ || lastSchemeIndex_ != index) {
        lastSchemeNames_ =
            mergedNames(problem_.names, lookup_->scheme(index), lookupOtherNames_.of(index));
        lastSchemeIndex_ = index;
    }
    return *lastSchemeNames_;
}

SchemeAccount Report::schemeAccount(std::size_t index, AttributeSetView scheme) {
    const std::span<const std::string_view> others = walkOtherNames_.of(index);
    SchemeAccount account;
    account.index = index;
    account.line = schemeLine(index);
    account.names = mergedNames(problem_.names, scheme, others);
    // The analyzer is told whether this line has names without an id. Its keys come back as ids
    // and get those names merged back in below.
    account.analysis = analyzer_.analyze(scheme, !others.empty());
    for (const std::vector<AttributeId>& key : account.analysis.keys) {
        account.keys.push_back(mergedNames(problem_.names, key, others));
    }
    return account;
}

DependencyAccount Report::dependencyAccount(std::size_t index,
                                            const FunctionalDependency& dependency,
                                            const DependencyExplanation& explanation) {
    DependencyAccount account;
    account.index = index;
    account.line = dependencyLine(problem_, index);
    account.dependency = &dependency;
    account.explanation = &explanation;
    if (explanation.preserved) {
        const AttributeSetView lhs = dependency.lhs;
        // No steps gives rhsInLhs. A single step whose from is exactly the left side gives
        // oneScheme, as with lhs {A, B} and one step from {A, B}. Anything else, such as one step
        // from {A}, keeps the default steps.
        if (explanation.steps.empty()) {
            account.derivation = Derivation::rhsInLhs;
        } else if (explanation.steps.size() == 1 &&
                   std::equal(explanation.steps[0].from.begin(), explanation.steps[0].from.end(),
                              lhs.begin(), lhs.end())) {
            account.derivation = Derivation::oneScheme;
        }
    } else {
        account.repair = analyzer_.analyze(explanation.repair);
    }
    if (tracer_) {
        account.trace = tracer_->trace(dependency);
    }
    return account;
}

const LosslessAccount& Report::lossless(Deadline* deadline) {
    // The join is decided once, with the first call's deadline; later calls return the kept
    // account whatever deadline they pass.
    if (!lossless_) {
        lossless_.emplace(problem_, deadline);
    }
    return *lossless_;
}

}  // namespace fdpreserve
