// The keys of a relation: one by shrinking a superkey built upward, every one by Lucchesi and
// Osborn's enumeration.
#include "reasoning/relation_keys.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "reasoning/internal/switchable_closure.h"
#include "reasoning/internal/work_budget.h"

namespace fdpreserve {
namespace {

// Shrinks superkeys of R to keys. A superkey less a name B is still one exactly when B is in the
// closure of the rest, so each test is a closure that stops at B; a name that no rhs holds is
// never derived and stays without a test.
class KeyShrinker {
  public:
    KeyShrinker(const DependencyList& dependencies, std::size_t universe)
        : closure_(dependencies, universe), inRhs_(universe, 0), inLhs_(universe, 0) {
        for (const FunctionalDependency& dependency : dependencies) {
            for (AttributeId id : dependency.rhs) {
                inRhs_[id] = 1;
            }
            for (AttributeId id : dependency.lhs) {
                inLhs_[id] = 1;
            }
        }
    }

    // A key inside the superkey `set` (ascending): its names dropped in name order while the
    // rest determine them. Nothing once the budget is spent.
    std::optional<IdSet> shrink(IdSet set, internal::WorkBudget& budget) {
        IdSet rest;
        for (std::size_t i = 0; i < set.size();) {
            const AttributeId name = set[i];
            if (inRhs_[name] == 0) {
                ++i;
                continue;
            }
            // A name of some rhs and of no lhs adds only itself to a closure, so the rest of a
            // superkey still reaches it: it goes without a test.
            if (inLhs_[name] == 0) {
                set.erase(set.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            rest.assign(set.begin(), set.begin() + static_cast<std::ptrdiff_t>(i));
            rest.insert(rest.end(), set.begin() + static_cast<std::ptrdiff_t>(i) + 1, set.end());
            closure_.close(rest, name);
            if (!budget.spend(
                    internal::WorkBudget::unitsOfSteps(rest.size() + closure_.lastWork()))) {
                return std::nullopt;
            }
            if (closure_.reached(name)) {
                set.swap(rest);
            } else {
                ++i;
            }
        }
        return set;
    }

  private:
    internal::SwitchableClosure closure_;
    std::vector<unsigned char> inRhs_;
    std::vector<unsigned char> inLhs_;
};

// A key of R, as cheaply as polynomial time allows: the names of no rhs, which every key holds;
// then, in name order, each name that the names held so far do not determine; then the names
// added shrunk in name order. The shrinking runs under the list less what the names of no rhs
// determine, as those are always held: its closures start from the few names added, not from a
// superkey of thousands. Nothing once `budget` is spent.
std::optional<IdSet> shrunkUpwardKey(const DependencyList& dependencies, std::size_t universe,
                                     internal::WorkBudget& budget) {
    std::vector<std::vector<std::uint32_t>> fires(universe);
    std::vector<std::uint32_t> remaining;
    std::vector<AttributeSetView> rhs;
    std::vector<unsigned char> inRhs(universe, 0);
    std::vector<unsigned char> reached(universe, 0);
    std::vector<AttributeId> queue;
    const auto reach = [&](AttributeId id) {
        if (reached[id] == 0) {
            reached[id] = 1;
            queue.push_back(id);
        }
    };
    for (const FunctionalDependency& dependency : dependencies) {
        const auto index = static_cast<std::uint32_t>(remaining.size());
        remaining.push_back(static_cast<std::uint32_t>(dependency.lhs.size()));
        rhs.push_back(dependency.rhs);
        for (AttributeId id : dependency.lhs) {
            fires[id].push_back(index);
        }
        for (AttributeId id : dependency.rhs) {
            inRhs[id] = 1;
        }
        if (dependency.lhs.empty()) {
            for (AttributeId id : dependency.rhs) {
                reach(id);
            }
        }
    }
    std::size_t head = 0;
    const auto follow = [&] {
        for (; head < queue.size(); ++head) {
            for (std::uint32_t dependency : fires[queue[head]]) {
                if (--remaining[dependency] == 0) {
                    for (AttributeId id : rhs[dependency]) {
                        reach(id);
                    }
                }
            }
        }
    };
    IdSet key;
    for (std::size_t id = 0; id < universe; ++id) {
        if (inRhs[id] == 0) {
            key.push_back(static_cast<AttributeId>(id));
            reach(static_cast<AttributeId>(id));
        }
    }
    follow();
    // What the names of no rhs determine is held whatever is shrunk; the rest of the list is what
    // the shrinking needs.
    const std::vector<unsigned char> always = reached;
    IdSet added;
    for (std::size_t id = 0; id < universe; ++id) {
        if (reached[id] == 0) {
            added.push_back(static_cast<AttributeId>(id));
            reach(static_cast<AttributeId>(id));
            follow();
        }
    }
    DependencyList rest;
    IdSet lhs;
    IdSet rhsLeft;
    for (const FunctionalDependency& dependency : dependencies) {
        lhs.clear();
        rhsLeft.clear();
        for (AttributeId id : dependency.lhs) {
            if (always[id] == 0) {
                lhs.push_back(id);
            }
        }
        for (AttributeId id : dependency.rhs) {
            if (always[id] == 0) {
                rhsLeft.push_back(id);
            }
        }
        // An lhs held always has its rhs held always too.
        if (!lhs.empty() && !rhsLeft.empty()) {
            rest.append(lhs, rhsLeft);
        }
    }
    std::optional<IdSet> shrunk = KeyShrinker(rest, universe).shrink(std::move(added), budget);
    if (!shrunk) {
        return std::nullopt;
    }
    const std::size_t kept = key.size();
    key.insert(key.end(), shrunk->begin(), shrunk->end());
    std::inplace_merge(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(kept), key.end());
    return key;
}

}  // namespace

IdSet oneKeyOfRelation(const DependencyList& dependencies, std::size_t universe) {
    internal::WorkBudget work = internal::WorkBudget::unlimited();
    return *shrunkUpwardKey(dependencies, universe, work);
}

RelationKeys keysOfRelation(const DependencyList& dependencies, std::size_t universe,
                            std::size_t budget) {
    // One key is polynomial and always found (a synthesis needs one); only the search for the
    // others runs under the budget.
    RelationKeys result;
    result.keys.push_back(oneKeyOfRelation(dependencies, universe));
    internal::WorkBudget work = internal::WorkBudget::of(budget);
    KeyShrinker shrinker(dependencies, universe);
    // Every key not found yet holds, for some key K found and some X -> Y, a key inside X ∪ (K −
    // Y) (Lucchesi and Osborn), so the work grows with the keys times the list.
    std::vector<std::uint32_t> mark(universe, 0);
    std::uint32_t stamp = 0;
    IdSet superkey;
    for (std::size_t k = 0; k < result.keys.size() && result.workedOut; ++k) {
        for (const FunctionalDependency& dependency : dependencies) {
            superkey.clear();
            std::set_difference(result.keys[k].begin(), result.keys[k].end(),
                                dependency.rhs.begin(), dependency.rhs.end(),
                                std::back_inserter(superkey));
            const std::size_t keptOfKey = superkey.size();
            superkey.insert(superkey.end(), dependency.lhs.begin(), dependency.lhs.end());
            std::inplace_merge(superkey.begin(),
                               superkey.begin() + static_cast<std::ptrdiff_t>(keptOfKey),
                               superkey.end());
            superkey.erase(std::unique(superkey.begin(), superkey.end()), superkey.end());

            // Whether a key found already lies inside: a look at every key, paid for by the names
            // looked at.
            ++stamp;
            for (AttributeId id : superkey) {
                mark[id] = stamp;
            }
            std::size_t looked = superkey.size();
            const bool holdsAKey =
                std::any_of(result.keys.begin(), result.keys.end(), [&](const IdSet& key) {
                    for (AttributeId id : key) {
                        ++looked;
                        if (mark[id] != stamp) {
                            return false;
                        }
                    }
                    return true;
                });
            if (!work.spend(internal::WorkBudget::unitsOfSteps(looked))) {
                result.workedOut = false;
                break;
            }
            if (holdsAKey) {
                continue;
            }
            std::optional<IdSet> key = shrinker.shrink(superkey, work);
            if (!key) {
                result.workedOut = false;
                break;
            }
            result.keys.push_back(std::move(*key));
        }
    }
    std::sort(result.keys.begin(), result.keys.end());
    std::vector<unsigned char> prime(universe, 0);
    for (const IdSet& key : result.keys) {
        for (AttributeId id : key) {
            prime[id] = 1;
        }
    }
    for (std::size_t id = 0; id < universe; ++id) {
        if (prime[id] != 0) {
            result.prime.push_back(static_cast<AttributeId>(id));
        }
    }
    return result;
}

}  // namespace fdpreserve
