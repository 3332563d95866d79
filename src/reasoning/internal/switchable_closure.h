// SwitchableClosure: linear-time closures under a list that the relation's reasoning edits as it
// goes: dependencies switched off and on, lhs names dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "attributes/attribute_names.h"
#include "reasoning/dependency_list.h"
#include "reasoning/relation_closures.h"

namespace fdpreserve::internal {

// IndexedClosure answers questions about one fixed list; a cover's redundancy test asks about the
// list less one dependency, and the relation's reasoning builds lists as it goes, so this closure
// keeps the same counters and queue over an index that can grow and whose dependencies switch on
// and off. A closure costs the index entries of the names it reaches, never a pass over the list.
// As in attributeClosure, the closure of an empty start is empty, and a dependency with an empty
// lhs fires for any other start.
class SwitchableClosure {
  public:
    static constexpr std::size_t kStart = std::numeric_limits<std::size_t>::max();
    static constexpr AttributeId kNoName = std::numeric_limits<AttributeId>::max();

    // Every id of what is added must be below `universe`.
    explicit SwitchableClosure(std::size_t universe);
    // Every dependency of the list, under its own index.
    SwitchableClosure(const DependencyList& dependencies, std::size_t universe);

    // Appends lhs -> rhs (ids ascending) under the next index, switched on.
    std::size_t add(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs);
    std::size_t size() const { return lhs_.size(); }

    void setEnabled(std::size_t dependency, bool enabled) {
        counters_[dependency].enabled = enabled ? 1 : 0;
    }
    const IdSet& lhs(std::size_t dependency) const { return lhs_[dependency]; }
    const IdSet& rhs(std::size_t dependency) const { return rhs_[dependency]; }

    // The closure of `start` (ids ascending or not, no repeats) under the dependencies switched
    // on, stopping as soon as `until` is reached when it is given: then only reached(until) is
    // meant. Returns the names reached, in the order reached, the start first.
    const std::vector<AttributeId>& close(std::span<const AttributeId> start,
                                          AttributeId until = kNoName);
    // The same closure taken as the textbook takes it: passes over the dependencies in index
    // order, each one whose lhs is held and whose rhs adds a name firing, until a pass adds
    // nothing. Each dependency is looked at once, when its lhs is first held, and queued for the
    // pass in which the textbook reaches it; so it costs what close() costs and a heap.
    const std::vector<AttributeId>& closeInPasses(std::span<const AttributeId> start,
                                                  std::vector<ClosureStep>& steps);

    // Of the last closure.
    bool reached(AttributeId id) const { return mark_[id] == stamp_; }
    // The steps the last close() took: its start names, each look at a dependency that a reached
    // name is in the lhs of, each rhs name fired. What a budget of work pays for it.
    std::size_t lastWork() const { return work_; }
    // The dependency that first reached `id` in the last closure; kStart for a start name.
    std::size_t reason(AttributeId id) const { return reason_[id]; }
    // The last closure, ascending.
    IdSet sortedClosure() const;

  private:
    void begin();
    void reach(AttributeId id, std::size_t reason);
    // Counts one reached name off the lhs of `dependency`; true when that completes the lhs.
    bool countOff(std::size_t dependency) {
        Counter& counter = counters_[dependency];
        if (counter.enabled == 0) {
            return false;
        }
        if (counter.counted != stamp_) {
            counter.counted = stamp_;
            counter.remaining = counter.lhsSize;
        }
        return --counter.remaining == 0;
    }
    bool enabled(std::size_t dependency) const { return counters_[dependency].enabled != 0; }

    // What a closure looks at of a dependency, in one place: it meets a dependency once for each
    // lhs name reached, and a cover's list is thousands of them.
    struct Counter {
        std::uint32_t counted = 0;    // stamp_ once counted
        std::uint32_t remaining = 0;  // lhs names not reached yet, valid once counted
        std::uint32_t lhsSize = 0;
        std::uint32_t enabled = 1;
    };

    std::vector<IdSet> lhs_;
    std::vector<IdSet> rhs_;
    std::vector<Counter> counters_;
    std::vector<std::vector<std::uint32_t>>
        fires_;  // over the names: dependencies whose lhs holds it
    std::vector<std::size_t> emptyLhs_;

    std::uint32_t stamp_ = 0;
    std::vector<std::uint32_t> mark_;  // over the names: stamp_ once reached
    std::vector<std::size_t> reason_;
    std::vector<AttributeId> queue_;
    AttributeId until_ = kNoName;
    std::size_t work_ = 0;
    bool untilReached_ = false;
};

}  // namespace fdpreserve::internal
