// The explanation engine: the search for steps, their shortening, and what the steps reached.
#include "reasoning/explanation.h"

#include <algorithm>
#include <iterator>

#include "reasoning/internal/derivation_search.h"
#include "reasoning/internal/derivation_shortening.h"

namespace fdpreserve {

Explainer::Explainer(const Problem& problem)
    : search_(std::make_unique<internal::DerivationSearch>(
          problem.decomposition, problem.dependencies, problem.universe())) {}

Explainer::Explainer(Explainer&&) noexcept = default;
Explainer& Explainer::operator=(Explainer&&) noexcept = default;
Explainer::~Explainer() = default;

DependencyExplanation Explainer::explain(const FunctionalDependency& dependency) {
    const AttributeSetView lhs = dependency.lhs;
    const AttributeSetView rhs = dependency.rhs;
    internal::DerivationSearch& search = *search_;
    DependencyExplanation explanation;
    // start resets the search for this dependency and must precede search, which appends the steps
    // and leaves the reached marks that rhsReached and isReached read.
    search.start(lhs, rhs);
    search.search(explanation.steps);
    explanation.preserved = search.rhsReached();
    if (explanation.preserved) {
        // Shortening drops steps, so past here the search's reached marks may exceed the steps;
        // reached is therefore rebuilt from lhs and the kept adds.
        internal::shortenDerivation(search, explanation.steps);
    }

    explanation.reached.assign(lhs.begin(), lhs.end());
    for (const DerivationStep& step : explanation.steps) {
        explanation.reached.insert(explanation.reached.end(), step.adds.begin(), step.adds.end());
    }
    // Sorting puts the concatenated ids in name order, as every set of the explanation lists them.
    std::sort(explanation.reached.begin(), explanation.reached.end());
    if (!explanation.preserved) {
        // No shortening ran: the search's reached set is that of the steps.
        for (AttributeId id : rhs) {
            // Scanning rhs in order keeps missing ascending.
            if (!search.isReached(id)) {
                explanation.missing.push_back(id);
            }
        }
        // Both ranges ascend, so repair ascends too: lhs {1,4} with missing {2} gives {1,2,4}.
        std::set_union(lhs.begin(), lhs.end(), explanation.missing.begin(),
                       explanation.missing.end(), std::back_inserter(explanation.repair));
    }
    return explanation;
}

}  // namespace fdpreserve
