// ExplainedDependencies: the first pass, keeping explanations while they fit in the budget.
#include "report/explained_dependencies.h"

namespace fdpreserve {

ExplainedDependencies::ExplainedDependencies(const Problem& problem, std::size_t keptBytes,
                                             Deadline* deadline)
    : problem_(problem), explainer_(problem) {
    // An explanation may look at every dependency and every scheme that can add a name; counted
    // in the units of a closure.
    const std::size_t cost = 1 + (problem.dependencies.size() + problem.decomposition.size()) / 256;
    bool keeping = true;
    for (const FunctionalDependency& dependency : problem.dependencies) {
        spendTime(deadline, cost);
        const DependencyExplanation explanation = explainer_.explain(dependency);
        ++explanationsMade_;
        lostCount_ += explanation.preserved ? 0 : 1;
        if (keeping) {
            kept_.append(explanation);
            if (kept_.bytes() > keptBytes) {
                kept_.removeLast();
                keeping = false;
            }
        }
    }
    kept_.shrinkToFit();
}

}  // namespace fdpreserve
