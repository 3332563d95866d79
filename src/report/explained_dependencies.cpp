// ExplainedDependencies: the first pass, keeping explanations while they fit in the budget.
#include "report/explained_dependencies.h"

#include <utility>

namespace fdpreserve {
namespace {

// The memory an explanation holds: the capacity of its vectors, not their sizes, since a vector
// that was filled and emptied again keeps what it had.
std::size_t bytesHeldBy(const DependencyExplanation& explanation) {
    std::size_t ids = explanation.reached.capacity() + explanation.missing.capacity() +
                      explanation.repair.capacity();
    for (const DerivationStep& step : explanation.steps) {
        ids += step.from.capacity() + step.adds.capacity();
    }
    return sizeof explanation + explanation.steps.capacity() * sizeof(DerivationStep) +
           ids * sizeof(AttributeId);
}

}  // namespace

ExplainedDependencies::ExplainedDependencies(const Problem& problem, std::size_t keptBytes,
                                             Deadline* deadline)
    : problem_(problem), explainer_(problem) {
    // An explanation may look at every dependency and every scheme that can add a name; counted
    // in the units of a closure.
    const std::size_t cost = 1 + (problem.dependencies.size() + problem.decomposition.size()) / 256;
    std::size_t keptSoFar = 0;
    bool keeping = true;
    for (const FunctionalDependency& dependency : problem.dependencies) {
        spendTime(deadline, cost);
        DependencyExplanation explanation = explainer_.explain(dependency);
        ++explanationsMade_;
        lostCount_ += explanation.preserved ? 0 : 1;
        if (keeping) {
            keptSoFar += bytesHeldBy(explanation);
            keeping = keptSoFar <= keptBytes;
        }
        if (keeping) {
            kept_.push_back(std::move(explanation));
        }
    }
}

}  // namespace fdpreserve
