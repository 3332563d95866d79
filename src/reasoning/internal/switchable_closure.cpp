// SwitchableClosure: the counters and the queue over an editable index, and the textbook's passes.
#include "reasoning/internal/switchable_closure.h"

#include <algorithm>
#include <functional>
#include <new>
#include <queue>

namespace fdpreserve::internal {

// fires_ lists, for each name, the dependencies whose lhs holds it. mark_ starts at 0, which no
// stamp used by a call matches.
SwitchableClosure::SwitchableClosure(std::size_t universe)
    : fires_(universe), mark_(universe, 0), reason_(universe, kStart) {}

SwitchableClosure::SwitchableClosure(const DependencyList& dependencies, std::size_t universe)
    : SwitchableClosure(universe) {
    for (const FunctionalDependency& dependency : dependencies) {
        add(dependency.lhs, dependency.rhs);
    }
}

// Returns the new dependency's index, which its copied lhs and rhs and its counter share.
// Dependencies with an empty lhs are also kept apart, since no reached name would ever trigger
// them.
std::size_t SwitchableClosure::add(std::span<const AttributeId> lhs,
                                   std::span<const AttributeId> rhs) {
    const std::size_t index = lhs_.size();
    // Indexes are stored as 32-bit values in fires_, so the list may not reach that size.
    if (index >= std::numeric_limits<std::uint32_t>::max()) {
        // More than an index can number: reported as running out of memory, as IndexedClosure's.
        throw std::bad_array_new_length();
    }
    lhs_.emplace_back(lhs.begin(), lhs.end());
    rhs_.emplace_back(rhs.begin(), rhs.end());
    counters_.push_back(Counter{0, 0, static_cast<std::uint32_t>(lhs.size()), 1});
    for (AttributeId id : lhs) {
        fires_[id].push_back(static_cast<std::uint32_t>(index));
    }
    if (lhs.empty()) {
        emptyLhs_.push_back(index);
    }
    return index;
}

// Each call takes a new stamp instead of clearing the marks. When the stamp wraps to 0, all marks
// and every counter's counted field are reset and the stamp restarts at 1, so marks left from
// earlier stamps cannot match.
void SwitchableClosure::begin() {
    if (++stamp_ == 0) {
        std::fill(mark_.begin(), mark_.end(), 0);
        for (Counter& counter : counters_) {
            counter.counted = 0;
        }
        stamp_ = 1;
    }
    queue_.clear();
    until_ = kNoName;
    untilReached_ = false;
}

// Only the first reach of a name in a call records its reason and queues it. The queue therefore
// holds the closure in the order the names were reached.
void SwitchableClosure::reach(AttributeId id, std::size_t reason) {
    if (mark_[id] != stamp_) {
        mark_[id] = stamp_;
        reason_[id] = reason;
        queue_.push_back(id);
        untilReached_ = untilReached_ || id == until_;
    }
}

// Returns a reference to queue_, which is valid until the next call. An empty start returns empty
// without firing empty-lhs dependencies. work_ adds up the size of the start, each fired rhs and
// each scanned fires_ list. Once `until` is reached the walk stops, and the queue may then hold
// less than the closure.
const std::vector<AttributeId>& SwitchableClosure::close(std::span<const AttributeId> start,
                                                         AttributeId until) {
    begin();
    work_ = start.size();
    if (start.empty()) {
        return queue_;
    }
    until_ = until;
    for (AttributeId id : start) {
        reach(id, kStart);
    }
    const auto fire = [&](std::size_t dependency) {
        work_ += rhs_[dependency].size();
        for (AttributeId id : rhs_[dependency]) {
            reach(id, dependency);
        }
    };
    // Dependencies with an empty lhs fire once, before any queued name is scanned, and only if
    // enabled.
    for (std::size_t dependency : emptyLhs_) {
        if (enabled(dependency)) {
            fire(dependency);
        }
    }
    // The loop indexes by position because fire appends to queue_ while it runs.
    for (std::size_t head = 0; head < queue_.size() && !untilReached_; ++head) {
        const AttributeId name = queue_[head];
        work_ += fires_[name].size();
        for (std::uint32_t dependency : fires_[name]) {
            if (countOff(dependency)) {
                fire(dependency);
            }
        }
    }
    return queue_;
}

// Both passes are min-heaps on the dependency index, so each pass meets its dependencies in list
// order. Every dependency that adds names is logged in steps.
const std::vector<AttributeId>& SwitchableClosure::closeInPasses(std::span<const AttributeId> start,
                                                                 std::vector<ClosureStep>& steps) {
    begin();
    if (start.empty()) {
        return queue_;
    }
    using Pass = std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>>;
    Pass thisPass;
    Pass nextPass;
    for (AttributeId id : start) {
        reach(id, kStart);
    }
    for (std::size_t dependency : emptyLhs_) {
        if (enabled(dependency)) {
            thisPass.push(dependency);
        }
    }
    // Only the start names are scanned here; the dependencies of names reached later are queued as
    // those names are added.
    for (AttributeId id : start) {
        for (std::uint32_t dependency : fires_[id]) {
            if (countOff(dependency)) {
                thisPass.push(dependency);
            }
        }
    }
    IdSet adds;
    bool added = true;
    // The loop ends when a pass adds nothing or no dependency is waiting.
    while (added && !thisPass.empty()) {
        added = false;
        while (!thisPass.empty()) {
            const std::size_t dependency = thisPass.top();
            thisPass.pop();
            adds.clear();
            for (AttributeId id : rhs_[dependency]) {
                if (!reached(id)) {
                    adds.push_back(id);
                }
            }
            if (adds.empty()) {
                // Its rhs is held and stays held: it never adds a name in a later pass either.
                continue;
            }
            added = true;
            for (AttributeId id : adds) {
                reach(id, dependency);
            }
            for (AttributeId id : adds) {
                for (std::uint32_t next : fires_[id]) {
                    if (countOff(next)) {
                        // The textbook meets a dependency after this one later in this pass, one
                        // before it only in the next.
                        (next > dependency ? thisPass : nextPass).push(next);
                    }
                }
            }
            // Each step records the dependency and the names it added, in firing order.
            steps.push_back(ClosureStep{dependency, adds});
        }
        // thisPass is empty at this point, so after the swap the next pass starts from what was
        // deferred.
        std::swap(thisPass, nextPass);
    }
    return queue_;
}

// The queue's reach order is copied and sorted ascending; the queue itself is left untouched.
IdSet SwitchableClosure::sortedClosure() const {
    IdSet closure(queue_.begin(), queue_.end());
    std::sort(closure.begin(), closure.end());
    return closure;
}

}  // namespace fdpreserve::internal
