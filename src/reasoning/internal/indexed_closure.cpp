// IndexedClosure: the closure by a queue, pairs and counters, ended from the names left.
#include "reasoning/internal/indexed_closure.h"

#include <algorithm>
#include <functional>

namespace fdpreserve::internal {
namespace {

// A look-up in the table of pairs costs about as much as walking this many entries of a name's
// list of partners.
constexpr std::size_t kLookupsPerEntry = 4;
// A closure is ended from the names not reached once at most this many are left.
constexpr std::size_t kFewUnreached = 16;

}  // namespace

void IndexedClosure::findInClosure(std::span<const LocalName> start,
                                   std::span<const LocalName> candidates,
                                   std::vector<LocalName>& found,
                                   std::vector<LocalName>* startUsed) {
    if (start.empty() || candidates.empty()) {
        return;
    }
    // Only the set is asked, so the closure may be known by any way to it: by a dependency fired
    // whose lhs is known to close to every name that can be derived.
    const bool setOnly = startUsed == nullptr;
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
        // A whole closure costs wholeClosureCost_ at most, and often far less: twice the dearest
        // one so far is its price once there is one. Buying sooner (at a quarter of the most)
        // helped the lost dependencies of many-deps a little (S = 10: 14 s to 10 s) and cost its
        // preserved ones twice the time, whose closures stop early; buying at the most took
        // the preserved ones of S = 4 twice the time of buying at this price.
        const std::size_t price =
            dearestWhole_ == 0 ? wholeClosureCost_ : std::min(wholeClosureCost_, 2 * dearestWhole_);
        toTheEnd = spent != nullptr && *spent >= price;
        startClosureOf(start);
    }
    for (LocalName name : candidates) {
        if ((state_[name] & (kInClosure | kWanted)) == 0) {
            state_[name] |= kWanted;
            ++wanted_;
        }
    }
    followed_ = 0;
    if (!setOnly || !keptTotal_) {
        followWhileWanted(toTheEnd, setOnly);
    }
    // The closure of an lhs is asked by each of its dependencies and by others that reach it:
    // when the few names left cost no more than this call did, ending it tells, once, whether it
    // holds every name.
    const std::span<const DependencyIndex> sameLhs = dependenciesWithStartAsLhs();
    if (setOnly && !keptTotal_ && head_ < queue_.size() && unreachedCount_ <= kFewUnreached &&
        unreachedInto() <= followed_ && !sameLhs.empty() && lhsMarks_[sameLhs.front()] == 0) {
        finishFromUnreached();
        if (unreachedCount_ == 0) {
            noteTotal();
        } else {
            for (DependencyIndex dependency : sameLhs) {
                lhsMarks_[dependency] |= kNotTotalLhs;
            }
        }
    }
    if (spent != nullptr) {
        *spent += followed_;
    }
    keptCost_ += followed_;
    if (head_ == queue_.size()) {
        if (!keptCostCounted_) {
            dearestWhole_ = std::max(dearestWhole_, keptCost_);
            keptCostCounted_ = true;
        }
        // A row is over every name: a closure that cost less than filling one is cheaper taken
        // again (sparse/: thousands of names, closures of a few, and a row each cost more than
        // the closures).
        if (spent != nullptr && *spent >= memo_.rowSize()) {
            memo_.keep(keptStart_, queue_, reason_);
        }
    }

    const std::size_t foundBefore = found.size();
    const std::uint8_t in = setOnly && keptTotal_ ? kInClosure | kCanBeDerived : kInClosure;
    for (LocalName name : candidates) {
        if ((state_[name] & in) != 0) {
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
        state_[name] &= static_cast<std::uint8_t>(~(kInClosure | kFollowed));
    }
    queue_.clear();
    for (DependencyIndex dependency : counted_) {
        remaining_[dependency] = lhsSize_[dependency];
    }
    counted_.clear();
    head_ = 0;
    headFired_ = false;
    firing_ = {};
    nextFired_ = 0;
    keptTotal_ = false;
    keptCost_ = 0;
    keptCostCounted_ = false;
    unreachedCount_ = derivable_.size();
    intoCounted_ = false;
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
        position_[name] = static_cast<std::uint32_t>(queue_.size());
        queue_.push_back(name);
        if ((bits & kWanted) != 0) {
            --wanted_;
        }
        if ((bits & kCanBeDerived) != 0) {
            --unreachedCount_;
            unreachedInto_ -= intoCounted_ ? intoStart_[name + 1] - intoStart_[name] : 0;
        }
    }
}

void IndexedClosure::followWhileWanted(bool toTheEnd, bool stopWhenTotal) {
    const auto done = [&] { return (wanted_ == 0 && !toTheEnd) || (stopWhenTotal && keptTotal_); };
    while (!done() && head_ < queue_.size()) {
        if (!headFired_) {
            // Once every name but a few is reached, most of what the queue would fire reaches
            // nothing new: the closure of a few names under many dependencies soon holds every
            // name, and the last of them may wait for the last name followed (bench/:
            // many-deps, where a whole closure fired every dependency of the list, and now fires
            // a few thousand).
            if (unreachedCount_ <= kFewUnreached && unreachedInto() <= headCost()) {
                finishFromUnreached();
                break;
            }
            const LocalName name = queue_[head_];
            nextFired_ = 0;
            headFired_ = true;
            const std::span<const DependencyIndex> alone = entriesOf(alone_, aloneStart_, name);
            if (partnersStart_[name] == partnersStart_[name + 1] &&
                wideStart_[name] == wideStart_[name + 1]) {
                // A chain's names fire only lhs of one name: those fire as the index lists them.
                state_[name] |= kFollowed;
                followed_ += alone.size();
                firing_ = alone;
            } else {
                fireSharedHead(name, alone);
            }
        }
        // Stopping inside the list matters: one name may fire every dependency of the list.
        while (nextFired_ < firing_.size()) {
            const DependencyIndex dependency = firing_[nextFired_++];
            ++followed_;
            for (LocalName name : rhsOf(dependency)) {
                reach(name, dependency);
            }
            if (!keptTotal_ && (lhsMarks_[dependency] & kTotalLhs) != 0) {
                noteTotal();
            }
            if (done()) {
                break;
            }
        }
        if (nextFired_ == firing_.size()) {
            ++head_;
            headFired_ = false;
        }
    }
    if (!keptTotal_ && unreachedCount_ == 0) {
        noteTotal();
    }
}

std::span<const IndexedClosure::DependencyIndex> IndexedClosure::dependenciesWithStartAsLhs()
    const {
    if (keptStart_.size() == 1) {
        return entriesOf(alone_, aloneStart_, keptStart_[0]);
    }
    if (keptStart_.size() == 2) {
        if (const PairRange* range = pairs_.find(pairKey(keptStart_[0], keptStart_[1]))) {
            return std::span<const DependencyIndex>(pairDependencies_)
                .subspan(range->start, range->count);
        }
    }
    return {};
}

void IndexedClosure::noteTotal() {
    keptTotal_ = true;
    for (DependencyIndex dependency : dependenciesWithStartAsLhs()) {
        lhsMarks_[dependency] |= kTotalLhs;
    }
}

std::size_t IndexedClosure::unreachedInto() {
    if (!intoCounted_) {
        unreachedInto_ = 0;
        for (LocalName name : derivable_) {
            if ((state_[name] & kInClosure) == 0) {
                unreachedInto_ += intoStart_[name + 1] - intoStart_[name];
            }
        }
        intoCounted_ = true;
    }
    return unreachedInto_;
}

std::size_t IndexedClosure::headCost() const {
    const LocalName name = queue_[head_];
    return aloneStart_[name + 1] - aloneStart_[name] +
           std::min(partnersStart_[name + 1] - partnersStart_[name], head_ * kLookupsPerEntry) +
           wideStart_[name + 1] - wideStart_[name];
}

void IndexedClosure::fireSharedHead(LocalName name, std::span<const DependencyIndex> alone) {
    const std::span<const Partner> partners = entriesOf(partners_, partnersStart_, name);
    const std::span<const DependencyIndex> wide = entriesOf(wide_, wideStart_, name);
    followed_ += headCost();
    fired_.assign(alone.begin(), alone.end());
    // A two-name lhs fires here when its other name was followed before, that is, stands before
    // the head in the queue.
    if (partners.size() <= head_ * kLookupsPerEntry) {
        for (const Partner& partner : partners) {
            if ((state_[partner.name] & kFollowed) != 0) {
                fired_.push_back(partner.dependency);
            }
        }
    } else {
        for (std::size_t before = 0; before < head_; ++before) {
            if (const PairRange* range = pairs_.find(pairKey(name, queue_[before]))) {
                for (std::uint32_t i = 0; i < range->count; ++i) {
                    fired_.push_back(pairDependencies_[range->start + i]);
                }
            }
        }
    }
    for (DependencyIndex dependency : wide) {
        if (remaining_[dependency] == lhsSize_[dependency]) {
            counted_.push_back(dependency);
        }
        if (--remaining_[dependency] == 0) {
            fired_.push_back(dependency);
        }
    }
    // In the order of the list, as one walk over every dependency of the name would fire them.
    if (!std::is_sorted(fired_.begin(), fired_.end())) {
        std::sort(fired_.begin(), fired_.end());
    }
    state_[name] |= kFollowed;
    firing_ = fired_;
}

void IndexedClosure::finishFromUnreached() {
    // A dependency whose lhs is reached fires when the last of its lhs names in the queue is
    // followed, after those before it in that name's list: (that name's place, its index) orders
    // them as the queue would. One into an unreached name has not fired yet, wherever the queue
    // stands, even inside a head's list. Every name but the unreached ones is reached already, so
    // the dependencies into those are all that can still reach one, and every name they reach
    // comes after the queue's names, so what it lets fire fires later than what was offered.
    unreached_.clear();
    for (LocalName name : derivable_) {
        if ((state_[name] & kInClosure) == 0) {
            unreached_.push_back(name);
        }
    }
    events_.clear();
    const auto offer = [this](DependencyIndex dependency) {
        std::uint64_t last = 0;
        for (LocalName name : lhsOf(dependency)) {
            if ((state_[name] & kInClosure) == 0) {
                return;
            }
            last = std::max<std::uint64_t>(last, position_[name]);
        }
        events_.push_back((last << 32) | dependency);
        std::push_heap(events_.begin(), events_.end(), std::greater<>());
    };
    std::uint32_t offered = 0;  // the queue's names from here on are offered to no dependency yet
    while (true) {
        for (LocalName name : unreached_) {
            if ((state_[name] & kInClosure) != 0) {
                continue;
            }
            for (DependencyIndex dependency : entriesOf(into_, intoStart_, name)) {
                ++followed_;
                const std::span<const LocalName> lhs = lhsOf(dependency);
                if (offered == 0 || std::any_of(lhs.begin(), lhs.end(), [&](LocalName cause) {
                        return (state_[cause] & kInClosure) != 0 && position_[cause] >= offered;
                    })) {
                    offer(dependency);
                }
            }
        }
        offered = static_cast<std::uint32_t>(queue_.size());
        while (!events_.empty() && queue_.size() == offered) {
            std::pop_heap(events_.begin(), events_.end(), std::greater<>());
            const auto dependency = static_cast<DependencyIndex>(events_.back() & 0xffffffffU);
            events_.pop_back();
            for (LocalName name : rhsOf(dependency)) {
                reach(name, dependency);
            }
        }
        if (queue_.size() == offered) {
            break;
        }
    }
    head_ = queue_.size();
    headFired_ = false;
    firing_ = {};
    nextFired_ = 0;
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
