// The closures of a relation's exercises: one with the textbook's passes, and those of every lhs.
#include "reasoning/relation_closures.h"

#include <map>
#include <utility>

#include "reasoning/internal/name_closures.h"
#include "reasoning/internal/switchable_closure.h"
#include "reasoning/internal/work_budget.h"

namespace fdpreserve {

ListClosures::ListClosures(const DependencyList& dependencies, std::size_t universe,
                           Deadline* deadline)
    : cost_(internal::WorkBudget::closureCost(dependencies.size())), deadline_(deadline) {
    // Exactly one of rows_ and closure_ is set, and `of` tells which by testing rows_.
    if (internal::NameClosures::suits(universe)) {
        rows_ = std::make_unique<internal::NameClosures>(dependencies, universe);
    } else {
        closure_ = std::make_unique<internal::SwitchableClosure>(dependencies, universe);
    }
}

ListClosures::~ListClosures() = default;

const IdSet& ListClosures::of(const IdSet& start) {
    // A start asked before returns its kept closure and spends no time against the deadline.
    if (const auto found = indexOf_.find(start); found != indexOf_.end()) {
        return kept_[found->second];
    }
    spendTime(deadline_, cost_);
    IdSet closure;
    if (rows_) {
        closure = rows_->closeAll(start);
    } else {
        closure_->close(start);
        closure = closure_->sortedClosure();
    }
    // A closure is kept only while the byte budget holds its start and its closure; past it, the
    // result goes to last_, which the next uncached call overwrites.
    const std::size_t bytes = (start.size() + closure.size()) * sizeof(AttributeId);
    if (bytes > bytesLeft_) {
        last_ = std::move(closure);
        return last_;
    }
    bytesLeft_ -= bytes;
    // The index is taken before push_back, so it is the new element's place; a push_back may move
    // kept_, hence a reference lasts only until the next call.
    indexOf_.emplace(start, kept_.size());
    kept_.push_back(std::move(closure));
    return kept_.back();
}

ClosureWithSteps closureWithSteps(const IdSet& start, const DependencyList& dependencies,
                                  std::size_t universe) {
    internal::SwitchableClosure closure(dependencies, universe);
    ClosureWithSteps result{start, {}, {}};
    // The steps are filled pass by pass before the sorted closure is read.
    closure.closeInPasses(start, result.steps);
    result.closure = closure.sortedClosure();
    return result;
}

std::vector<ClosureWithSteps> closuresOfLeftSides(const DependencyList& dependencies,
                                                  std::size_t universe, Deadline* deadline) {
    ListClosures closures(dependencies, universe, deadline);
    return closuresOfLeftSides(dependencies, closures);
}

std::vector<ClosureWithSteps> closuresOfLeftSides(const DependencyList& dependencies,
                                                  ListClosures& underList) {
    std::map<IdSet, std::size_t> seen;
    std::vector<ClosureWithSteps> closures;
    for (const FunctionalDependency& dependency : dependencies) {
        IdSet lhs(dependency.lhs.begin(), dependency.lhs.end());
        // A repeated lhs fails try_emplace and is skipped, so each distinct lhs appears once, in
        // order of first appearance.
        if (!seen.try_emplace(lhs, closures.size()).second) {
            continue;
        }
        const IdSet& closure = underList.of(lhs);
        // The closure is copied here, before the next call to `of` can invalidate the reference.
        closures.push_back(ClosureWithSteps{std::move(lhs), closure, {}});
    }
    return closures;
}

}  // namespace fdpreserve
