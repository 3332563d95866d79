// IndexedClosure: closures under the whole dependency list that touch only what they reach.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "attributes/attribute_names.h"
#include "reasoning/dependency_list.h"
#include "reasoning/internal/cell_table.h"
#include "reasoning/internal/closure_memo.h"

namespace fdpreserve::internal {

// The linear-time closure: a queue holds the names reached, an index leads from a name to the
// dependencies whose lhs holds it, and following a name fires those whose lhs it completes. A
// closure costs the index entries of the names it follows, not a pass over the list, and it stops
// as soon as every name it was asked about is found, even halfway through the dependencies that
// one name fires.
//
// A dependency of two lhs names (the usual kind) fires when the later of them is followed. The
// index lists, for each name, its partners in such lhs; following a name walks that list and
// keeps the partners followed before, or, when fewer names were followed than the list is long,
// looks each of those up in a table of pairs instead. So following a name costs at most the names
// followed before it, however many dependencies share it: on a file of many dependencies over few
// names, where a start's closure grows to every name within a few names followed, a closure costs
// what it follows, not the list (bench/: many-deps, 134,000 dependencies over 300 names). Wider
// lhs count their names not reached yet.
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
// its closures have cost what a whole one does (see ClosureMemo).
//
// Where a few names close under many dependencies, nearly every closure soon holds every name
// but a few, and the last of those may wait for the last name followed. So once at most a few
// names are left whose dependencies cost less than following the next name, the closure ends by
// firing only the dependencies into them, in the order the queue would. And a closure that holds
// every name that can be derived marks the dependencies whose lhs is its start; a later call
// that asks only which candidates lie in a closure stops at the first such dependency it fires,
// as the closure of a set holds the closure of any lhs inside it. On many-deps (S = 26.8) this
// took a whole closure from every dependency of the list to a few thousand, and most of an
// explanation's looks at a scheme to a few names followed.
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
    // Of the kept closure, like kInClosure: the name was followed (its dependencies fired).
    static constexpr std::uint8_t kFollowed = 32;
    // What is known of the closure of a dependency's lhs: it holds every name that can be
    // derived, or it does not.
    static constexpr std::uint8_t kTotalLhs = 1;
    static constexpr std::uint8_t kNotTotalLhs = 2;
    // The reason of a start name.
    static constexpr DependencyIndex kInStart = std::numeric_limits<DependencyIndex>::max();

    // Drops the kept closure and starts the closure of `start`: its names and what the
    // dependencies with an empty lhs add.
    void startClosureOf(std::span<const LocalName> start);
    void reach(LocalName name, DependencyIndex reason);
    // Follows the kept closure until no wanted name is missing (unless `toTheEnd`), or it is
    // known to hold every name that can be derived (with `stopWhenTotal`), or nothing is left to
    // follow.
    void followWhileWanted(bool toTheEnd, bool stopWhenTotal);
    // The dependencies whose lhs is the kept start, when it has one name or two.
    std::span<const DependencyIndex> dependenciesWithStartAsLhs() const;
    // The kept closure holds every name that can be derived: so does the closure of any lhs that
    // is its start.
    void noteTotal();
    // Points firing_, ascending, at the dependencies whose lhs `name`, the head, completes (of
    // which `alone` are the lhs of that name alone), and marks it followed: for a name that some
    // lhs of more names holds; followWhileWanted fires the others itself.
    void fireSharedHead(LocalName name, std::span<const DependencyIndex> alone);
    // The dependencies into the names that some rhs holds and the kept closure lacks, counted
    // once a closure first needs them.
    std::size_t unreachedInto();
    // What following queue_[head_] will cost, in the units of followed_.
    std::size_t headCost() const;
    // Ends the kept closure by firing only the dependencies into the names not reached yet, in
    // the order that following the queue would fire them.
    void finishFromUnreached();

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
    template <class Entry>
    static std::span<const Entry> entriesOf(const std::vector<Entry>& entries,
                                            const std::vector<std::size_t>& starts,
                                            LocalName name) {
        return {entries.data() + starts[name], starts[name + 1] - starts[name]};
    }
    static std::uint64_t pairKey(LocalName first, LocalName second) {
        return first < second ? (std::uint64_t{first} << 32) | second
                              : (std::uint64_t{second} << 32) | first;
    }

    struct Partner {
        LocalName name;
        DependencyIndex dependency;
    };
    // The dependencies of one two-name lhs: pairDependencies_[start, start + count).
    struct PairRange {
        std::uint32_t start = 0;
        std::uint32_t count = 0;
        std::uint32_t filled = 0;  // while the index is built
    };

    std::vector<LocalName> localOf_;   // over the universe
    std::vector<AttributeId> idOf_;    // over the mentioned names
    std::vector<std::uint8_t> state_;  // over the mentioned names: the bits above

    // The sides of dependency d are lhs_[lhsStart_[d], lhsStart_[d + 1]) and likewise in rhs_.
    // Of name n, by the size of the lhs, each ascending by dependency: the lhs of one name are
    // alone_[aloneStart_[n], aloneStart_[n + 1]), those of two names partners_ (with the other
    // name) and those of more wide_, alike; pairs_ leads from the two names of an lhs (pairKey)
    // to its dependencies.
    std::vector<std::uint32_t> lhsSize_;
    std::vector<std::size_t> lhsStart_;
    std::vector<LocalName> lhs_;
    std::vector<std::size_t> rhsStart_;
    std::vector<LocalName> rhs_;
    std::vector<std::size_t> aloneStart_;
    std::vector<DependencyIndex> alone_;
    std::vector<std::size_t> partnersStart_;
    std::vector<Partner> partners_;
    std::vector<std::size_t> wideStart_;
    std::vector<DependencyIndex> wide_;
    CellTable<PairRange> pairs_;
    std::vector<DependencyIndex> pairDependencies_;
    std::vector<DependencyIndex> emptyLhs_;
    std::vector<std::uint8_t> lhsMarks_;  // per dependency: kTotalLhs, kNotTotalLhs
    // The dependencies whose rhs holds name n: into_[intoStart_[n], intoStart_[n + 1]); and the
    // names that some rhs holds, ascending.
    std::vector<std::size_t> intoStart_;
    std::vector<DependencyIndex> into_;
    std::vector<LocalName> derivable_;
    // What following every name and firing every dependency can cost, in the units of followed_.
    std::size_t wholeClosureCost_ = 0;

    // The kept closure of keptStart_: every name in queue_ is reached; those before queue_[head_]
    // are followed, and when headFired_, queue_[head_] has fired firing_ (a look at its lhs of
    // one name, or at fired_), whose rhs are reached before nextFired_. Only the kInClosure and
    // kFollowed bits of the names in queue_ and the counters of the dependencies in counted_ differ
    // from their state before any closure; kWanted and kTraced are clear between calls.
    std::vector<LocalName> keptStart_;
    std::vector<std::uint32_t> remaining_;  // of a wide lhs, the names not followed yet
    std::vector<DependencyIndex> counted_;  // the dependencies whose counter went down
    std::vector<LocalName> queue_;          // every name reached, in the order reached
    std::size_t head_ = 0;                  // the names before it are followed
    bool headFired_ = false;
    std::vector<DependencyIndex> fired_;
    std::span<const DependencyIndex> firing_;
    std::size_t nextFired_ = 0;
    std::vector<DependencyIndex> reason_;  // over the mentioned names: what reached each name
    std::vector<std::uint32_t> position_;  // over the mentioned names: the place in queue_
    bool keptTotal_ = false;  // the kept closure is known to hold every name that can be derived
    // Of the names that some rhs holds, how many are not reached, and the dependencies into them
    // (counted once per such name).
    std::size_t unreachedCount_ = 0;
    std::size_t unreachedInto_ = 0;
    bool intoCounted_ = false;  // unreachedInto_ is counted
    std::vector<LocalName> unreached_;
    std::vector<std::uint64_t> events_;  // of finishFromUnreached: a heap of (place, dependency)
    std::size_t wanted_ = 0;             // candidates of this call not reached yet
    // Index entries, pair look-ups and dependencies fired: by this call (for ClosureMemo), by
    // the kept closure, and by the dearest closure followed from its start to its end.
    std::size_t followed_ = 0;
    std::size_t keptCost_ = 0;
    std::size_t dearestWhole_ = 0;
    bool keptCostCounted_ = false;  // in dearestWhole_
    std::vector<LocalName> trace_;
    ClosureMemo memo_;
};

}  // namespace fdpreserve::internal
