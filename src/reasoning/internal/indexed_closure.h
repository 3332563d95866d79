// IndexedClosure: closures under the whole dependency list that touch only what they reach.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "attributes/attribute_names.h"
#include "reasoning/dependency_list.h"
#include "reasoning/internal/closure_memo.h"

namespace fdpreserve::internal {

// The linear-time closure: each dependency counts the lhs names not reached yet, an index leads
// from a name to the dependencies whose lhs holds it, and a queue holds the names reached but not
// yet followed. A closure costs the index entries of the names it reaches, not a pass over the
// list, and it stops as soon as every name it was asked about is found, even halfway through the
// dependencies that one name fires.
//
// The closure of the last start is kept where it stopped, and a call with the same start goes on
// from there: asked about many names, one call at a time, it follows the closure of that start at
// most once. An explanation asks about the closure of lhs first, so the explanations of many
// dependencies with one lhs (`A->B` ten thousand times, or `K->Ai` for every i) share one closure
// instead of each walking the dependencies that lhs fires up to its own (bench/: the shared-lhs and
// star families, where this took the report from quadratic to linear).
//
// A closure followed to its end is kept by its start as well (ClosureMemo), with what reached
// each name, so that a later call with that start, after others, answers by looking its
// candidates up, and traces them back from there; a start is followed to the end for that once
// its closures have cost what the whole one can (see ClosureMemo).
//
// Only names that some dependency mentions take part, under a dense local number given in id
// order (so local numbers compare as ids, and as names). A name no dependency mentions never makes
// a dependency fire and is never derived, so leaving it out changes no answer about other names.
class IndexedClosure {
  public:
    using LocalName = std::uint32_t;
    static constexpr LocalName kUnmentioned = std::numeric_limits<LocalName>::max();

    // Every id in `dependencies` must be below `universe`. Copies what it needs: the list may go
    // away afterwards. A dependency with an empty lhs (no problem file has one) fires for any
    // non-empty start, so then every name of the universe counts as mentioned and as able to fire.
    // `memoBytes` bounds the memory of the closures kept by their start (none by default).
    IndexedClosure(const DependencyList& dependencies, std::size_t universe,
                   std::size_t memoBytes = 0);

    // kUnmentioned for a name that no dependency mentions.
    LocalName localName(AttributeId id) const { return localOf_[id]; }
    AttributeId id(LocalName name) const { return idOf_[name]; }
    std::size_t mentionedCount() const { return idOf_.size(); }

    // Whether a start set holding `name` can make some dependency fire: it is in some lhs.
    bool canFire(LocalName name) const { return (state_[name] & kCanFire) != 0; }
    // Whether a closure can add `name`: it is in some rhs.
    bool canBeDerived(LocalName name) const { return (state_[name] & kCanBeDerived) != 0; }

    // Appends to `found`, in the order of `candidates` (no name twice), those candidates that lie
    // in the closure of `start` under every dependency. An empty start has the empty closure, as in
    // attributeClosure. The closure of a set X is X together with the closure of the names of X
    // that can fire (when those are not none), so a caller may leave out the names that cannot.
    //
    // With `startUsed`, also appends the names of `start` on which the candidates found rest: the
    // closure of those alone holds every candidate found. The names are followed in one fixed order
    // for a start, and each keeps the dependency that first reached it, so neither answer depends
    // on how far earlier calls followed the closure.
    void findInClosure(std::span<const LocalName> start, std::span<const LocalName> candidates,
                       std::vector<LocalName>& found, std::vector<LocalName>* startUsed = nullptr);

  private:
    using DependencyIndex = std::uint32_t;

    static constexpr std::uint8_t kCanFire = 1;
    static constexpr std::uint8_t kCanBeDerived = 2;
    // Set only during findInClosure.
    static constexpr std::uint8_t kInClosure = 4;
    static constexpr std::uint8_t kWanted = 8;
    static constexpr std::uint8_t kTraced = 16;
    // The reason of a start name.
    static constexpr DependencyIndex kInStart = std::numeric_limits<DependencyIndex>::max();

    // Drops the kept closure and starts the closure of `start`: its names and what the
    // dependencies with an empty lhs add.
    void startClosureOf(std::span<const LocalName> start);
    void reach(LocalName name, DependencyIndex reason);
    // Follows the kept closure until no wanted name is missing (unless `toTheEnd`) or nothing is
    // left to follow.
    void followWhileWanted(bool toTheEnd);

    // Appends to `startUsed` the start names that the derivations of `found` rest on, following
    // each name back through the dependency that reached it in the closure just taken.
    // `reasons` says, over all names, what reached each.
    void traceToStart(std::span<const LocalName> start, std::span<const LocalName> found,
                      const DependencyIndex* reasons, std::vector<LocalName>& startUsed);

    std::span<const LocalName> lhsOf(DependencyIndex dependency) const {
        return {lhs_.data() + lhsStart_[dependency],
                lhsStart_[dependency + 1] - lhsStart_[dependency]};
    }
    std::span<const LocalName> rhsOf(DependencyIndex dependency) const {
        return {rhs_.data() + rhsStart_[dependency],
                rhsStart_[dependency + 1] - rhsStart_[dependency]};
    }
    std::span<const DependencyIndex> firedBy(LocalName name) const {
        return {fires_.data() + firesStart_[name], firesStart_[name + 1] - firesStart_[name]};
    }

    std::vector<LocalName> localOf_;   // over the universe
    std::vector<AttributeId> idOf_;    // over the mentioned names
    std::vector<std::uint8_t> state_;  // over the mentioned names: the bits above

    // The sides of dependency d are lhs_[lhsStart_[d], lhsStart_[d + 1]) and likewise in rhs_;
    // name n is in the lhs of fires_[firesStart_[n], firesStart_[n + 1]).
    std::vector<std::uint32_t> lhsSize_;
    std::vector<std::size_t> lhsStart_;
    std::vector<LocalName> lhs_;
    std::vector<std::size_t> rhsStart_;
    std::vector<LocalName> rhs_;
    std::vector<std::size_t> firesStart_;
    std::vector<DependencyIndex> fires_;
    std::vector<DependencyIndex> emptyLhs_;

    // The kept closure of keptStart_: every name in queue_ is reached; those before queue_[head_]
    // are followed, and of queue_[head_] the dependencies it fires before nextFired_.
    // Only the kInClosure bits of the names in queue_ and the counters of the dependencies in
    // counted_ differ from their state before any closure; kWanted and kTraced are clear between
    // calls.
    std::vector<LocalName> keptStart_;
    std::vector<std::uint32_t> remaining_;  // lhs names not reached yet, per dependency
    std::vector<DependencyIndex> counted_;  // the dependencies whose counter went down
    std::vector<LocalName> queue_;          // every name reached, in the order reached
    std::size_t head_ = 0;                  // the names before it are followed
    std::size_t nextFired_ = 0;             // of the dependencies that queue_[head_] fires
    std::vector<DependencyIndex> reason_;   // over the mentioned names: what reached each name
    std::size_t wanted_ = 0;                // candidates of this call not reached yet
    std::size_t followed_ = 0;              // index entries looked at, for ClosureMemo
    std::vector<LocalName> trace_;
    ClosureMemo memo_;
};

}  // namespace fdpreserve::internal
