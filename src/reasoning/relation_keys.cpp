// The keys of a relation: one by shrinking R, every one by Lucchesi and Osborn's enumeration.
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
        : closure_(dependencies, universe), inRhs_(universe, 0) {
        for (const FunctionalDependency& dependency : dependencies) {
            for (AttributeId id : dependency.rhs) {
                inRhs_[id] = 1;
            }
        }
        closureCost_ = internal::WorkBudget::closureCost(dependencies.size());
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
            if (!budget.spend(closureCost_)) {
                return std::nullopt;
            }
            rest.assign(set.begin(), set.begin() + static_cast<std::ptrdiff_t>(i));
            rest.insert(rest.end(), set.begin() + static_cast<std::ptrdiff_t>(i) + 1, set.end());
            closure_.close(rest, name);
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
    std::size_t closureCost_ = 1;
};

IdSet everyName(std::size_t universe) {
    IdSet names(universe);
    for (std::size_t id = 0; id < universe; ++id) {
        names[id] = static_cast<AttributeId>(id);
    }
    return names;
}

}  // namespace

RelationKeys keysOfRelation(const DependencyList& dependencies, std::size_t universe,
                            std::size_t budget) {
    internal::WorkBudget work = internal::WorkBudget::of(budget);
    KeyShrinker shrinker(dependencies, universe);
    RelationKeys result;
    std::optional<IdSet> first = shrinker.shrink(everyName(universe), work);
    if (first) {
        result.keys.push_back(std::move(*first));
    } else {
        result.workedOut = false;
    }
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

            // Whether a key found already lies inside: a look at every key, paid for like a
            // closure over as many names.
            if (!work.spend(internal::WorkBudget::closureCost(result.keys.size()))) {
                result.workedOut = false;
                break;
            }
            ++stamp;
            for (AttributeId id : superkey) {
                mark[id] = stamp;
            }
            const bool holdsAKey =
                std::any_of(result.keys.begin(), result.keys.end(), [&](const IdSet& key) {
                    return std::all_of(key.begin(), key.end(),
                                       [&](AttributeId id) { return mark[id] == stamp; });
                });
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

IdSet oneKeyOfRelation(const DependencyList& dependencies, std::size_t universe) {
    internal::WorkBudget work = internal::WorkBudget::unlimited();
    return *KeyShrinker(dependencies, universe).shrink(everyName(universe), work);
}

}  // namespace fdpreserve
