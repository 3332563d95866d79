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
        : closure_(dependencies, universe),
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
        closureCost_ = internal::WorkBudget::closureCost(dependencies.size());
        std::size_t entries = 0;
        for (const FunctionalDependency& dependency : dependencies) {
            entries += dependency.lhs.size() + dependency.rhs.size();
        }
        // A closure of the polynomial method may count off every name of every side.
        pairClosureCost_ = 1 + entries / 16;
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

    // The first violation of the scheme in name order of its lhs, then rhs, among lhs made only
    // of names that some lhs of the list holds: a violation X -> A leaves one on those names of
    // X, since any other name only adds itself to a closure. Its lhs's subsets are walked in name
    // order (a set before those that extend it), and none past a superkey of the scheme.
    Search firstViolation(internal::WorkBudget& budget, CoverDependency& violation) {
        IdSet candidates;
        for (AttributeId id : scheme_) {
            if (inLhs_[id] != 0) {
                candidates.push_back(id);
            }
        }
        IdSet set;
        return extend(candidates, 0, set, budget, violation);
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
            IdSet rest;
            for (AttributeId id : part) {
                if (id != a && id != b) {
                    rest.push_back(id);
                }
            }
            if (closureInScheme(rest).size() != scheme_.size()) {
                violation = CoverDependency{std::move(rest), IdSet{a}, closure_.reason(a)};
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
    Search extend(const IdSet& candidates, std::size_t from, IdSet& set,
                  internal::WorkBudget& budget, CoverDependency& violation) {
        for (std::size_t i = from; i < candidates.size(); ++i) {
            set.push_back(candidates[i]);
            if (!budget.spend(closureCost_)) {
                return Search::outOfBudget;
            }
            const IdSet closure = closureInScheme(set);
            if (closure.size() != scheme_.size()) {
                if (closure.size() != set.size()) {
                    AttributeId added = 0;
                    for (std::size_t k = 0; k < closure.size(); ++k) {
                        if (k == set.size() || closure[k] != set[k]) {
                            added = closure[k];
                            break;
                        }
                    }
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
            if (!spendPairClosure()) {
                return std::nullopt;
            }
            rest.clear();
            for (AttributeId id : part) {
                if (id != a) {
                    rest.push_back(id);
                }
            }
            closure_.close(rest, a);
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
                if (!spendPairClosure()) {
                    return std::nullopt;
                }
                closure_.close(withoutBoth, a);
                if (closure_.reached(a)) {
                    return std::pair{a, b};
                }
            }
        }
        return std::nullopt;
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

    internal::SwitchableClosure closure_;
    std::vector<unsigned char> inScheme_;
    std::vector<unsigned char> inLhs_;
    std::vector<unsigned char> inRhs_;
    std::vector<unsigned char> traced_;
    IdSet scheme_;
    std::size_t closureCost_ = 1;
    std::size_t pairClosureCost_ = 1;
    std::size_t pairUnitsLeft_ = 0;
    bool pairSearchSpent_ = false;

    bool spendPairClosure() {
        if (pairClosureCost_ > pairUnitsLeft_) {
            pairSearchSpent_ = true;
            return false;
        }
        pairUnitsLeft_ -= pairClosureCost_;
        return true;
    }
};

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
    internal::WorkBudget work = internal::WorkBudget::of(budget);
    for (std::size_t i = 0; i < result.schemes.size();) {
        const IdSet scheme = result.schemes[i];
        // A scheme of two names or fewer is in BCNF whatever holds.
        if (known[i] != 0 || scheme.size() <= 2) {
            ++i;
            continue;
        }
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
        result.schemes[i] = split.first;
        result.schemes.insert(result.schemes.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                              split.second);
        known[i] = firstKnown ? 1 : 0;
        known.insert(known.begin() + static_cast<std::ptrdiff_t>(i) + 1, 0);
        result.splits.push_back(std::move(split));
    }
    return result;
}

}  // namespace fdpreserve
