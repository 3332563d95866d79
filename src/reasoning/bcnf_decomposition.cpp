// The textbook's BCNF decomposition: the first scheme with a violation on its exact projection
// split on it, until none has one; past the budget, Tsou and Fischer's polynomial method.
#include "reasoning/bcnf_decomposition.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "reasoning/internal/switchable_closure.h"
#include "reasoning/internal/work_budget.h"

namespace fdpreserve {
namespace {

enum class Search { found, none, outOfBudget };

// The closures that a scheme's violations are sought with, under the whole list, cut to the
// scheme: `inScheme` marks the scheme's names.
class SchemeClosures {
  public:
    SchemeClosures(const DependencyList& dependencies, std::size_t universe)
        : dependencies_(dependencies),
          closure_(dependencies, universe),
          inScheme_(universe, 0),
          inLhs_(universe, 0),
          inRhs_(universe, 0),
          traced_(universe, 0) {
        for (const FunctionalDependency& dependency : dependencies) {
            for (AttributeId id : dependency.lhs) {
                inLhs_[id] = 1;
            }
            for (AttributeId id : dependency.rhs) {
                inRhs_[id] = 1;
            }
        }
    }

    // Gives the polynomial method `budget` units for all its closures; past them findPair stops.
    void limitPairSearch(std::size_t budget) { pairUnitsLeft_ = budget; }
    bool pairSearchSpent() const { return pairSearchSpent_; }

    void setScheme(const IdSet& scheme) {
        for (AttributeId id : scheme_) {
            inScheme_[id] = 0;
        }
        scheme_ = scheme;
        for (AttributeId id : scheme_) {
            inScheme_[id] = 1;
        }
    }

    // X+ ∩ scheme, ascending.
    IdSet closureInScheme(const IdSet& set) {
        IdSet closure;
        for (AttributeId id : closure_.close(set)) {
            if (inScheme_[id] != 0) {
                closure.push_back(id);
            }
        }
        std::sort(closure.begin(), closure.end());
        return closure;
    }

    // The scheme's violation as the textbook finds it: the first dependency of the list, in
    // file order, whose lhs lies in the scheme and whose closure there adds a name but is not the
    // whole scheme, on the first of its own rhs names that the scheme holds (else the first name
    // its closure adds); when none has one, a dependency that only the projection holds: the
    // first lhs in name order among those made only of names that some lhs of the list holds (a
    // violation X -> A leaves one on those names of X, since any other name only adds itself to a
    // closure), walked a set before those that extend it and none past a superkey of the scheme,
    // then made as small as it goes (each name in order left out while A still follows).
    Search firstViolation(internal::WorkBudget& budget, CoverDependency& violation) {
        // The look at each lhs is paid for with the next closure, or at the end.
        std::size_t looked = 0;
        for (const FunctionalDependency& dependency : dependencies_) {
            looked += dependency.lhs.size();
            if (!std::all_of(dependency.lhs.begin(), dependency.lhs.end(),
                             [&](AttributeId id) { return inScheme_[id] != 0; })) {
                continue;
            }
            IdSet lhs(dependency.lhs.begin(), dependency.lhs.end());
            std::sort(lhs.begin(), lhs.end());
            const IdSet closure = closureInScheme(lhs);
            if (!payForClosure(budget, looked)) {
                return Search::outOfBudget;
            }
            looked = 0;
            if (closure.size() == scheme_.size() || closure.size() == lhs.size()) {
                continue;
            }
            AttributeId added = firstAdded(lhs, closure);
            for (AttributeId id : dependency.rhs) {
                if (inScheme_[id] != 0 && !std::binary_search(lhs.begin(), lhs.end(), id)) {
                    added = id;
                    break;
                }
            }
            closure_.close(lhs);
            violation = CoverDependency{std::move(lhs), IdSet{added}, closure_.reason(added)};
            return Search::found;
        }
        if (!budget.spend(internal::WorkBudget::unitsOfSteps(looked))) {
            return Search::outOfBudget;
        }
        IdSet candidates;
        for (AttributeId id : scheme_) {
            if (inLhs_[id] != 0) {
                candidates.push_back(id);
            }
        }
        IdSet set;
        const Search search = extend(candidates, 0, set, budget, violation);
        if (search != Search::found) {
            return search;
        }
        const AttributeId name = violation.rhs.front();
        IdSet lhs = violation.lhs;
        for (std::size_t i = 0; i < lhs.size();) {
            IdSet without = lhs;
            without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
            closure_.close(without, name);
            if (!payForClosure(budget, lhs.size())) {
                return Search::outOfBudget;
            }
            if (closure_.reached(name)) {
                lhs = std::move(without);
            } else {
                ++i;
            }
        }
        closure_.close(lhs);
        violation = CoverDependency{std::move(lhs), IdSet{name}, closure_.reason(name)};
        return Search::found;
    }

    // Tsou and Fischer: a scheme Y is in BCNF when no A, B of it have A in the closure of Y less
    // both. While such a pair is found, either Y less both is no superkey of the scheme (a true
    // violation: `violates`) or B goes from Y; what is left is in BCNF, and the last A that paid
    // for a B gives the split Y, scheme − A, lossless since Y − A determines A.
    Search pairSplit(CoverDependency& violation, bool& violates) {
        IdSet part = scheme_;
        AttributeId lastA = internal::SwitchableClosure::kNoName;
        for (;;) {
            std::optional<std::pair<AttributeId, AttributeId>> pair = findPair(part);
            if (pairSearchSpent_) {
                return Search::outOfBudget;
            }
            if (!pair) {
                break;
            }
            const auto [a, b] = *pair;
            // The last closure derived A from names of part less both: those its derivation
            // rests on.
            IdSet used = startNamesUsed(a);
            IdSet rest;
            for (AttributeId id : part) {
                if (id != a && id != b) {
                    rest.push_back(id);
                }
            }
            if (closureInScheme(rest).size() != scheme_.size()) {
                // Part less both is no superkey, so neither is any set inside it: split on the
                // fewest names that still give A, as the textbook would, not on part less both,
                // whose split would shed one name at a time.
                IdSet lhs = smallestGiving(std::move(used), a);
                if (pairSearchSpent_) {
                    return Search::outOfBudget;
                }
                closure_.close(lhs);
                violation = CoverDependency{std::move(lhs), IdSet{a}, closure_.reason(a)};
                violates = true;
                return Search::found;
            }
            part.erase(std::lower_bound(part.begin(), part.end(), b));
            lastA = a;
        }
        if (part.size() == scheme_.size()) {
            return Search::none;
        }
        IdSet lhs = part;
        lhs.erase(std::lower_bound(lhs.begin(), lhs.end(), lastA));
        closure_.close(lhs);
        violation = CoverDependency{std::move(lhs), IdSet{lastA}, closure_.reason(lastA)};
        violates = false;
        return Search::found;
    }

  private:
    // The first name of `closure` that `set` lacks; both ascending, the set inside the closure.
    static AttributeId firstAdded(const IdSet& set, const IdSet& closure) {
        for (std::size_t k = 0; k < closure.size(); ++k) {
            if (k == set.size() || closure[k] != set[k]) {
                return closure[k];
            }
        }
        return closure.back();
    }

    Search extend(const IdSet& candidates, std::size_t from, IdSet& set,
                  internal::WorkBudget& budget, CoverDependency& violation) {
        for (std::size_t i = from; i < candidates.size(); ++i) {
            set.push_back(candidates[i]);
            const IdSet closure = closureInScheme(set);
            if (!payForClosure(budget, set.size())) {
                return Search::outOfBudget;
            }
            if (closure.size() != scheme_.size()) {
                if (closure.size() != set.size()) {
                    const AttributeId added = firstAdded(set, closure);
                    violation = CoverDependency{set, IdSet{added}, closure_.reason(added)};
                    return Search::found;
                }
                const Search below = extend(candidates, i + 1, set, budget, violation);
                if (below != Search::none) {
                    return below;
                }
            }
            set.pop_back();
        }
        return Search::none;
    }

    // The first A (in name order) of `part` with a B (the first one found) such that A is in the
    // closure of part less both. B is sought among the names that one derivation of A from part
    // less A does without, and only when it rests on all of them, closure by closure.
    std::optional<std::pair<AttributeId, AttributeId>> findPair(const IdSet& part) {
        IdSet rest;
        for (AttributeId a : part) {
            if (inRhs_[a] == 0) {
                continue;
            }
            rest.clear();
            for (AttributeId id : part) {
                if (id != a) {
                    rest.push_back(id);
                }
            }
            closure_.close(rest, a);
            if (!payForPairClosure(part.size())) {
                return std::nullopt;
            }
            if (!closure_.reached(a)) {
                continue;
            }
            const std::vector<AttributeId> used = startNamesUsed(a);
            for (AttributeId b : rest) {
                if (!std::binary_search(used.begin(), used.end(), b)) {
                    return std::pair{a, b};
                }
            }
            IdSet withoutBoth;
            for (AttributeId b : rest) {
                withoutBoth.clear();
                for (AttributeId id : rest) {
                    if (id != b) {
                        withoutBoth.push_back(id);
                    }
                }
                closure_.close(withoutBoth, a);
                if (!payForPairClosure(rest.size())) {
                    return std::nullopt;
                }
                if (closure_.reached(a)) {
                    return std::pair{a, b};
                }
            }
        }
        return std::nullopt;
    }

    // `set` less every name, in order, without which the closure of the rest still reaches
    // `name`: a set with no name to spare.
    IdSet smallestGiving(IdSet set, AttributeId name) {
        IdSet without;
        for (std::size_t i = 0; i < set.size();) {
            without.clear();
            for (std::size_t k = 0; k < set.size(); ++k) {
                if (k != i) {
                    without.push_back(set[k]);
                }
            }
            closure_.close(without, name);
            if (!payForPairClosure(set.size())) {
                return set;
            }
            if (closure_.reached(name)) {
                set = without;
            } else {
                ++i;
            }
        }
        return set;
    }

    // The start names that the last closure's derivation of `name` rests on, ascending.
    std::vector<AttributeId> startNamesUsed(AttributeId name) {
        std::vector<AttributeId> trace{name};
        traced_[name] = 1;
        std::vector<AttributeId> used;
        for (std::size_t next = 0; next < trace.size(); ++next) {
            const AttributeId at = trace[next];
            const std::size_t reason = closure_.reason(at);
            if (reason == internal::SwitchableClosure::kStart) {
                used.push_back(at);
                continue;
            }
            for (AttributeId cause : closure_.lhs(reason)) {
                if (traced_[cause] == 0) {
                    traced_[cause] = 1;
                    trace.push_back(cause);
                }
            }
        }
        for (AttributeId id : trace) {
            traced_[id] = 0;
        }
        std::sort(used.begin(), used.end());
        return used;
    }

    const DependencyList& dependencies_;
    internal::SwitchableClosure closure_;
    std::vector<unsigned char> inScheme_;
    std::vector<unsigned char> inLhs_;
    std::vector<unsigned char> inRhs_;
    std::vector<unsigned char> traced_;
    IdSet scheme_;
    std::size_t pairUnitsLeft_ = 0;
    bool pairSearchSpent_ = false;

    // Pays for the last closure, what it took and `steps` more (a set built or sorted for it),
    // once it is taken: false once the budget cannot.
    bool payForClosure(internal::WorkBudget& budget, std::size_t steps) {
        return budget.spend(internal::WorkBudget::unitsOfSteps(steps + 2 * closure_.lastWork()));
    }
    bool payForPairClosure(std::size_t steps) {
        const std::size_t units =
            internal::WorkBudget::unitsOfSteps(steps + 2 * closure_.lastWork());
        if (units > pairUnitsLeft_) {
            pairSearchSpent_ = true;
            return false;
        }
        pairUnitsLeft_ -= units;
        return true;
    }
};

// Whether `part` lies inside a scheme of `schemes` other than the `skip`th; `marks` is all zero
// before and after, one entry per name.
bool liesInsideAnother(const std::vector<IdSet>& schemes, std::size_t skip, const IdSet& part,
                       std::vector<unsigned char>& marks) {
    for (AttributeId id : part) {
        marks[id] = 1;
    }
    bool inside = false;
    for (std::size_t j = 0; j < schemes.size() && !inside; ++j) {
        if (j == skip || schemes[j].size() < part.size()) {
            continue;
        }
        std::size_t held = 0;
        for (AttributeId id : schemes[j]) {
            held += marks[id];
        }
        inside = held == part.size();
    }
    for (AttributeId id : part) {
        marks[id] = 0;
    }
    return inside;
}

}  // namespace

BcnfDecomposition decomposeIntoBcnf(const DependencyList& dependencies, std::size_t universe,
                                    std::size_t budget, std::size_t polynomialBudget) {
    BcnfDecomposition result;
    IdSet everyName(universe);
    for (std::size_t id = 0; id < universe; ++id) {
        everyName[id] = static_cast<AttributeId>(id);
    }
    result.schemes.push_back(std::move(everyName));
    // Whether a scheme is known to be in BCNF already: a part that Tsou and Fischer's split
    // leaves is.
    std::vector<unsigned char> known{0};

    SchemeClosures closures(dependencies, universe);
    closures.limitPairSearch(polynomialBudget);
    std::vector<unsigned char> marks(universe, 0);
    internal::WorkBudget work = internal::WorkBudget::of(budget);
    for (std::size_t i = 0; i < result.schemes.size();) {
        // A scheme of two names or fewer is in BCNF whatever holds.
        if (known[i] != 0 || result.schemes[i].size() <= 2) {
            ++i;
            continue;
        }
        const IdSet scheme = result.schemes[i];
        closures.setScheme(scheme);
        CoverDependency violation;
        bool violates = true;
        Search search = Search::outOfBudget;
        if (result.exact) {
            search = closures.firstViolation(work, violation);
            result.exact = search != Search::outOfBudget;
        }
        if (search == Search::outOfBudget) {
            search = closures.pairSplit(violation, violates);
            if (search == Search::outOfBudget) {
                // Every split so far is lossless; the schemes left as they are may break BCNF.
                result.workedOut = false;
                break;
            }
        }
        if (search == Search::none) {
            ++i;
            continue;
        }
        BcnfSplit split{scheme, violation, {}, {}, violates};
        bool firstKnown = false;
        if (violates) {
            split.first = closures.closureInScheme(violation.lhs);
            std::set_difference(scheme.begin(), scheme.end(), split.first.begin(),
                                split.first.end(), std::back_inserter(split.second));
            const std::size_t kept = split.second.size();
            split.second.insert(split.second.end(), violation.lhs.begin(), violation.lhs.end());
            std::inplace_merge(split.second.begin(),
                               split.second.begin() + static_cast<std::ptrdiff_t>(kept),
                               split.second.end());
        } else {
            std::set_union(violation.lhs.begin(), violation.lhs.end(), violation.rhs.begin(),
                           violation.rhs.end(), std::back_inserter(split.first));
            std::set_difference(scheme.begin(), scheme.end(), violation.rhs.begin(),
                                violation.rhs.end(), std::back_inserter(split.second));
            firstKnown = true;
        }
        split.firstDropped = liesInsideAnother(result.schemes, i, split.first, marks);
        split.secondDropped = liesInsideAnother(result.schemes, i, split.second, marks);
        // The parts that stay take the scheme's place, first then second.
        std::vector<std::pair<IdSet, unsigned char>> staying;
        if (!split.firstDropped) {
            staying.emplace_back(split.first, firstKnown ? 1 : 0);
        }
        if (!split.secondDropped) {
            staying.emplace_back(split.second, 0);
        }
        const auto at = static_cast<std::ptrdiff_t>(i);
        result.schemes.erase(result.schemes.begin() + at);
        known.erase(known.begin() + at);
        for (std::size_t k = 0; k < staying.size(); ++k) {
            result.schemes.insert(result.schemes.begin() + at + static_cast<std::ptrdiff_t>(k),
                                  std::move(staying[k].first));
            known.insert(known.begin() + at + static_cast<std::ptrdiff_t>(k), staying[k].second);
        }
        result.splits.push_back(std::move(split));
    }
    return result;
}

}  // namespace fdpreserve
