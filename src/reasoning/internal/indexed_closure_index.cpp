// IndexedClosure: building the index, once per dependency list. Apart from the closure itself so
// that the page compiles it for size: it runs once, where the closure runs for every question.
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
    aloneStart_.assign(mentioned + 1, 0);
    partnersStart_.assign(mentioned + 1, 0);
    wideStart_.assign(mentioned + 1, 0);
    // The index of a name, for an lhs of `size` names.
    const auto startsFor = [&](std::size_t size) -> std::vector<std::size_t>& {
        return size == 1 ? aloneStart_ : size == 2 ? partnersStart_ : wideStart_;
    };
    rhsStart_.reserve(dependencies.size() + 1);
    rhsStart_.push_back(0);
    lhsStart_.reserve(dependencies.size() + 1);
    lhsStart_.push_back(0);
    lhsSize_.reserve(dependencies.size());
    DependencyIndex index = 0;
    for (const FunctionalDependency& dependency : dependencies) {
        const std::size_t size = dependency.lhs.size();
        lhsSize_.push_back(static_cast<std::uint32_t>(size));
        for (AttributeId id : dependency.lhs) {
            ++startsFor(size)[localOf_[id] + 1];
            lhs_.push_back(localOf_[id]);
        }
        lhsStart_.push_back(lhs_.size());
        if (size == 0) {
            emptyLhs_.push_back(index);
        } else if (size == 2) {
            // Counted first; where each pair's dependencies begin is known once all are.
            ++pairs_.insert(pairKey(lhs_.end()[-2], lhs_.end()[-1]), {}).count;
        }
        for (AttributeId id : dependency.rhs) {
            rhs_.push_back(localOf_[id]);
        }
        rhsStart_.push_back(rhs_.size());
        ++index;
    }
    for (std::vector<std::size_t>* starts : {&aloneStart_, &partnersStart_, &wideStart_}) {
        for (std::size_t name = 0; name < mentioned; ++name) {
            (*starts)[name + 1] += (*starts)[name];
        }
    }
    alone_.resize(aloneStart_[mentioned]);
    partners_.resize(partnersStart_[mentioned]);
    wide_.resize(wideStart_[mentioned]);
    std::vector<std::size_t> nextAlone(aloneStart_.begin(), aloneStart_.end() - 1);
    std::vector<std::size_t> nextPartner(partnersStart_.begin(), partnersStart_.end() - 1);
    std::vector<std::size_t> nextWide(wideStart_.begin(), wideStart_.end() - 1);
    for (index = 0; index < lhsSize_.size(); ++index) {
        const std::span<const LocalName> names = lhsOf(index);
        if (names.size() == 1) {
            alone_[nextAlone[names[0]]++] = index;
        } else if (names.size() == 2) {
            partners_[nextPartner[names[0]]++] = {names[1], index};
            partners_[nextPartner[names[1]]++] = {names[0], index};
        } else {
            for (LocalName name : names) {
                wide_[nextWide[name]++] = index;
            }
        }
    }
    // Each pair's dependencies, in list order, where the first of them comes.
    pairDependencies_.resize(partners_.size() / 2);
    std::uint32_t placed = 0;
    for (index = 0; index < lhsSize_.size(); ++index) {
        const std::span<const LocalName> names = lhsOf(index);
        if (names.size() == 2) {
            PairRange& range = *pairs_.find(pairKey(names[0], names[1]));
            if (range.filled == 0) {
                range.start = placed;
                placed += range.count;
            }
            pairDependencies_[range.start + range.filled++] = index;
        }
    }
    for (std::size_t name = 0; name < mentioned; ++name) {
        wholeClosureCost_ += aloneStart_[name + 1] - aloneStart_[name] +
                             std::min(partnersStart_[name + 1] - partnersStart_[name], mentioned) +
                             wideStart_[name + 1] - wideStart_[name];
    }

    intoStart_.assign(mentioned + 1, 0);
    for (LocalName name : rhs_) {
        ++intoStart_[name + 1];
    }
    for (std::size_t name = 0; name < mentioned; ++name) {
        intoStart_[name + 1] += intoStart_[name];
        if ((state_[name] & kCanBeDerived) != 0) {
            derivable_.push_back(static_cast<LocalName>(name));
        }
    }
    into_.resize(rhs_.size());
    std::vector<std::size_t> nextInto(intoStart_.begin(), intoStart_.end() - 1);
    for (index = 0; index < lhsSize_.size(); ++index) {
        for (LocalName name : rhsOf(index)) {
            into_[nextInto[name]++] = index;
        }
    }

    remaining_ = lhsSize_;
    lhsMarks_.assign(lhsSize_.size(), 0);
    wholeClosureCost_ += lhsSize_.size();
    queue_.reserve(mentioned);
    reason_.resize(mentioned);
    position_.resize(mentioned);
    memo_ = ClosureMemo(mentioned, memoBytes);
}

}  // namespace fdpreserve::internal
