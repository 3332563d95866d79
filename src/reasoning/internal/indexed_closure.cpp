// IndexedClosure: building the index, and the closure by counters and a queue.
#include "reasoning/internal/indexed_closure.h"

#include <algorithm>
#include <new>

namespace fdpreserve::internal {

IndexedClosure::IndexedClosure(const DependencyList& dependencies, std::size_t universe,
                               std::size_t memoBytes)
    : localOf_(universe, 0), memo_(0, 0) {
    if (dependencies.size() >= std::numeric_limits<DependencyIndex>::max()) {
        // More than an id can number: a size that no table can be allocated for, reported as
        // running out of memory is, in one line, by every program.
        throw std::bad_array_new_length();
    }

    // localOf_ first holds each name's bits, then its local number.
    bool anyEmptyLhs = false;
    for (const FunctionalDependency& dependency : dependencies) {
        anyEmptyLhs = anyEmptyLhs || dependency.lhs.empty();
        for (AttributeId id : dependency.lhs) {
            localOf_[id] |= kCanFire;
        }
        for (AttributeId id : dependency.rhs) {
            localOf_[id] |= kCanBeDerived;
        }
    }
    for (AttributeId id = 0; id < universe; ++id) {
        LocalName bits = localOf_[id];
        if (anyEmptyLhs) {
            bits |= kCanFire;
        }
        if (bits == 0) {
            localOf_[id] = kUnmentioned;
            continue;
        }
        localOf_[id] = static_cast<LocalName>(idOf_.size());
        idOf_.push_back(id);
        state_.push_back(static_cast<std::uint8_t>(bits));
    }

    const std::size_t mentioned = idOf_.size();
    firesStart_.assign(mentioned + 1, 0);
    rhsStart_.reserve(dependencies.size() + 1);
    rhsStart_.push_back(0);
    lhsStart_.reserve(dependencies.size() + 1);
    lhsStart_.push_back(0);
    lhsSize_.reserve(dependencies.size());
    DependencyIndex index = 0;
    for (const FunctionalDependency& dependency : dependencies) {
        lhsSize_.push_back(static_cast<std::uint32_t>(dependency.lhs.size()));
        for (AttributeId id : dependency.lhs) {
            ++firesStart_[localOf_[id] + 1];
            lhs_.push_back(localOf_[id]);
        }
        lhsStart_.push_back(lhs_.size());
        if (dependency.lhs.empty()) {
            emptyLhs_.push_back(index);
        }
        for (AttributeId id : dependency.rhs) {
            rhs_.push_back(localOf_[id]);
        }
        rhsStart_.push_back(rhs_.size());
        ++index;
    }
    for (std::size_t name = 0; name < mentioned; ++name) {
        firesStart_[name + 1] += firesStart_[name];
    }
    fires_.resize(firesStart_[mentioned]);
    std::vector<std::size_t> next(firesStart_.begin(), firesStart_.end() - 1);
    index = 0;
    for (const FunctionalDependency& dependency : dependencies) {
        for (AttributeId id : dependency.lhs) {
            fires_[next[localOf_[id]]++] = index;
        }
        ++index;
    }

    remaining_ = lhsSize_;
    queue_.reserve(mentioned);
    reason_.resize(mentioned);
    memo_ = ClosureMemo(mentioned, memoBytes);
}

void IndexedClosure::findInClosure(std::span<const LocalName> start,
                                   std::span<const LocalName> candidates,
                                   std::vector<LocalName>& found,
                                   std::vector<LocalName>* startUsed) {
    if (start.empty() || candidates.empty()) {
        return;
    }
    bool toTheEnd = false;
    std::size_t* spent = nullptr;
    if (!std::equal(start.begin(), start.end(), keptStart_.begin(), keptStart_.end())) {
        if (const DependencyIndex* row = memo_.find(start)) {
            const std::size_t foundBefore = found.size();
            for (LocalName name : candidates) {
                if (row[name] != ClosureMemo::kNotInClosure) {
                    found.push_back(name);
                }
            }
            if (startUsed != nullptr) {
                traceToStart(start, std::span<const LocalName>(found).subspan(foundBefore), row,
                             *startUsed);
            }
            return;
        }
        spent = memo_.spentOn(start);
        // A whole closure looks at each index entry once at most. Buying sooner (at a quarter of
        // that) helped the lost dependencies of many-deps a little (S = 10: 14 s to 10 s) and
        // cost its preserved ones twice the time, whose closures stop early.
        toTheEnd = spent != nullptr && *spent >= fires_.size();
        startClosureOf(start);
    }
    for (LocalName name : candidates) {
        if ((state_[name] & (kInClosure | kWanted)) == 0) {
            state_[name] |= kWanted;
            ++wanted_;
        }
    }
    followed_ = 0;
    followWhileWanted(toTheEnd);
    if (spent != nullptr) {
        *spent += followed_;
    }
    // A row is over every name: a closure that cost less than filling one is cheaper taken again
    // (sparse/: thousands of names, closures of a few, and a row each cost more than the closures).
    if (head_ == queue_.size() && spent != nullptr && *spent >= memo_.rowSize()) {
        memo_.keep(keptStart_, queue_, reason_);
    }

    const std::size_t foundBefore = found.size();
    for (LocalName name : candidates) {
        if ((state_[name] & kInClosure) != 0) {
            found.push_back(name);
        }
        state_[name] &= static_cast<std::uint8_t>(~kWanted);
    }
    wanted_ = 0;
    if (startUsed != nullptr) {
        traceToStart(start, std::span<const LocalName>(found).subspan(foundBefore), reason_.data(),
                     *startUsed);
    }
}

void IndexedClosure::startClosureOf(std::span<const LocalName> start) {
    for (LocalName name : queue_) {
        state_[name] &= static_cast<std::uint8_t>(~kInClosure);
    }
    queue_.clear();
    for (DependencyIndex dependency : counted_) {
        remaining_[dependency] = lhsSize_[dependency];
    }
    counted_.clear();
    head_ = 0;
    nextFired_ = 0;
    keptStart_.assign(start.begin(), start.end());

    for (LocalName name : start) {
        reach(name, kInStart);
    }
    for (DependencyIndex dependency : emptyLhs_) {
        for (LocalName name : rhsOf(dependency)) {
            reach(name, dependency);
        }
    }
}

void IndexedClosure::reach(LocalName name, DependencyIndex reason) {
    const std::uint8_t bits = state_[name];
    if ((bits & kInClosure) == 0) {
        state_[name] = static_cast<std::uint8_t>(bits | kInClosure);
        reason_[name] = reason;
        queue_.push_back(name);
        if ((bits & kWanted) != 0) {
            --wanted_;
        }
    }
}

void IndexedClosure::followWhileWanted(bool toTheEnd) {
    while ((wanted_ != 0 || toTheEnd) && head_ < queue_.size()) {
        const std::span<const DependencyIndex> fired = firedBy(queue_[head_]);
        // Stopping inside the list matters: one name may fire every dependency of the list. Only
        // a dependency that fires can reach a wanted name, so only then is the count looked at.
        std::size_t next = nextFired_;
        while (next < fired.size()) {
            const DependencyIndex dependency = fired[next++];
            ++followed_;
            if (remaining_[dependency] == lhsSize_[dependency]) {
                counted_.push_back(dependency);
            }
            if (--remaining_[dependency] == 0) {
                for (LocalName name : rhsOf(dependency)) {
                    reach(name, dependency);
                }
                if (wanted_ == 0 && !toTheEnd) {
                    break;
                }
            }
        }
        if (next == fired.size()) {
            ++head_;
            next = 0;
        }
        nextFired_ = next;
    }
}

void IndexedClosure::traceToStart(std::span<const LocalName> start,
                                  std::span<const LocalName> found, const DependencyIndex* reasons,
                                  std::vector<LocalName>& startUsed) {
    const std::size_t usedBefore = startUsed.size();
    bool emptyLhsUsed = false;
    const auto follow = [&](LocalName name) {
        if ((state_[name] & kTraced) == 0) {
            state_[name] |= kTraced;
            trace_.push_back(name);
        }
    };
    for (LocalName name : found) {
        follow(name);
    }
    for (std::size_t next = 0; next < trace_.size(); ++next) {
        const LocalName name = trace_[next];
        const DependencyIndex reason = reasons[name];
        if (reason == kInStart) {
            startUsed.push_back(name);
            continue;
        }
        emptyLhsUsed = emptyLhsUsed || lhsSize_[reason] == 0;
        for (LocalName cause : lhsOf(reason)) {
            follow(cause);
        }
    }
    // A dependency with an empty lhs needs a start that is not empty, whichever it holds.
    if (emptyLhsUsed && startUsed.size() == usedBefore) {
        startUsed.push_back(start.front());
    }
    for (LocalName name : trace_) {
        state_[name] &= static_cast<std::uint8_t>(~kTraced);
    }
    trace_.clear();
}

}  // namespace fdpreserve::internal
