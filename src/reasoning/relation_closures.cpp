// The closures of a relation's exercises: one with the textbook's passes, and those of every lhs.
#include "reasoning/relation_closures.h"

#include <map>
#include <utility>

#include "reasoning/internal/switchable_closure.h"
#include "reasoning/internal/work_budget.h"

namespace fdpreserve {

ClosureWithSteps closureWithSteps(const IdSet& start, const DependencyList& dependencies,
                                  std::size_t universe) {
    internal::SwitchableClosure closure(dependencies, universe);
    ClosureWithSteps result{start, {}, {}};
    closure.closeInPasses(start, result.steps);
    result.closure = closure.sortedClosure();
    return result;
}

std::vector<ClosureWithSteps> closuresOfLeftSides(const DependencyList& dependencies,
                                                  std::size_t universe, Deadline* deadline) {
    internal::SwitchableClosure closure(dependencies, universe);
    const std::size_t cost = internal::WorkBudget::closureCost(dependencies.size());
    std::map<IdSet, std::size_t> seen;
    std::vector<ClosureWithSteps> closures;
    for (const FunctionalDependency& dependency : dependencies) {
        IdSet lhs(dependency.lhs.begin(), dependency.lhs.end());
        if (seen.contains(lhs)) {
            continue;
        }
        seen.emplace(lhs, closures.size());
        spendTime(deadline, cost);
        closure.close(lhs);
        closures.push_back(ClosureWithSteps{std::move(lhs), closure.sortedClosure(), {}});
    }
    return closures;
}

}  // namespace fdpreserve
