// projectOntoScheme: the minimal lhs of every name, level by level, then the redundant ones out.
#include "reasoning/internal/projection.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <unordered_map>

namespace fdpreserve::internal {
namespace {

using LocalName = IndexedClosure::LocalName;

// Closures under the whole list of sets of the scheme's names, cut to the scheme.
class SchemeClosures {
  public:
    SchemeClosures(IndexedClosure& closure, std::span<const AttributeId> names)
        : closure_(closure) {
        for (unsigned i = 0; i < names.size(); ++i) {
            const LocalName name = closure.localName(names[i]);
            local_.push_back(name);
            if (name == IndexedClosure::kUnmentioned) {
                continue;
            }
            if (closure.canFire(name)) {
                firing_ |= localBit(i);
            }
            if (closure.canBeDerived(name)) {
                candidates_.push_back(name);
                candidateBits_.push_back(i);
            }
        }
    }

    // The names that some lhs of the list holds.
    LocalSet firing() const { return firing_; }

    LocalSet closureOf(LocalSet set) {
        start_.clear();
        for (LocalSet rest = set; rest != 0; rest &= rest - 1) {
            const LocalName name = local_[static_cast<unsigned>(std::countr_zero(rest))];
            if (name != IndexedClosure::kUnmentioned) {
                start_.push_back(name);
            }
        }
        found_.clear();
        closure_.findInClosure(start_, candidates_, found_);
        // found_ follows the order of candidates_.
        LocalSet result = set;
        std::size_t at = 0;
        for (LocalName name : found_) {
            while (candidates_[at] != name) {
                ++at;
            }
            result |= localBit(candidateBits_[at]);
        }
        return result;
    }

  private:
    IndexedClosure& closure_;
    std::vector<LocalName> local_;
    LocalSet firing_ = 0;
    std::vector<LocalName> candidates_;
    std::vector<unsigned> candidateBits_;
    std::vector<LocalName> start_;
    std::vector<LocalName> found_;
};

// The bits above the highest bit of a non-empty set.
LocalSet bitsAbove(LocalSet set) {
    const int highest = 63 - std::countl_zero(set);
    return ~((LocalSet{2} << highest) - 1);
}

// Every X -> A of the projection with X minimal for A; nothing once the budget is spent.
std::optional<std::vector<LocalDependency>> minimalLhsDependencies(SchemeClosures& closures,
                                                                   std::size_t closureCost,
                                                                   WorkBudget& budget) {
    std::vector<LocalDependency> found;
    // The closure of every set that passed; the empty set's closure is empty, as for any start.
    std::unordered_map<LocalSet, LocalSet> closureOf{{0, 0}};
    std::vector<LocalSet> level{0};
    std::vector<LocalSet> next;
    const LocalSet firing = closures.firing();
    while (!level.empty()) {
        next.clear();
        for (LocalSet smaller : level) {
            const LocalSet smallerClosure = closureOf.at(smaller);
            const LocalSet above = smaller == 0 ? firing : firing & bitsAbove(smaller);
            for (LocalSet rest = above & ~smallerClosure; rest != 0; rest &= rest - 1) {
                const LocalSet grown = smaller | (rest & (~rest + 1));
                // What the sets one name smaller reach; none of them may reach the name it lacks.
                LocalSet reachedBySubsets = smallerClosure;
                bool passes = true;
                for (LocalSet others = smaller; others != 0 && passes; others &= others - 1) {
                    const LocalSet left = others & (~others + 1);
                    const auto subset = closureOf.find(grown & ~left);
                    passes = subset != closureOf.end() && (subset->second & left) == 0;
                    if (passes) {
                        reachedBySubsets |= subset->second;
                    }
                }
                if (!passes) {
                    continue;
                }
                if (!budget.spend(closureCost)) {
                    return std::nullopt;
                }
                const LocalSet closure = closures.closureOf(grown);
                closureOf.emplace(grown, closure);
                next.push_back(grown);
                for (LocalSet fresh = closure & ~reachedBySubsets; fresh != 0; fresh &= fresh - 1) {
                    found.push_back({grown, static_cast<unsigned>(std::countr_zero(fresh))});
                }
            }
        }
        level.swap(next);
    }
    return found;
}

}  // namespace

std::optional<std::vector<LocalDependency>> projectOntoScheme(IndexedClosure& closure,
                                                              std::span<const AttributeId> names,
                                                              std::size_t closureCost,
                                                              WorkBudget& budget) {
    SchemeClosures closures(closure, names);
    std::optional<std::vector<LocalDependency>> minimal =
        minimalLhsDependencies(closures, closureCost, budget);
    if (!minimal) {
        return std::nullopt;
    }
    // Every lhs is already as small as it can be; what is left is to drop the dependencies that
    // the others imply. The wider lhs go first, and among equals the later in name order, so the
    // cover keeps the simplest statements.
    std::vector<LocalDependency> candidates = std::move(*minimal);
    std::sort(candidates.begin(), candidates.end(),
              [](const LocalDependency& a, const LocalDependency& b) {
                  const int widthA = std::popcount(a.lhs);
                  const int widthB = std::popcount(b.lhs);
                  return widthA != widthB ? widthA > widthB : comesBefore(b, a);
              });
    std::vector<LocalDependency> others;
    for (std::size_t i = 0; i < candidates.size();) {
        others.clear();
        others.insert(others.end(), candidates.begin(),
                      candidates.begin() + static_cast<std::ptrdiff_t>(i));
        others.insert(others.end(), candidates.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                      candidates.end());
        if (!budget.spend(WorkBudget::closureCost(others.size()))) {
            return std::nullopt;
        }
        if ((localClosure(candidates[i].lhs, others) & localBit(candidates[i].rhs)) != 0) {
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    std::sort(candidates.begin(), candidates.end(), comesBefore);
    return candidates;
}

}  // namespace fdpreserve::internal
