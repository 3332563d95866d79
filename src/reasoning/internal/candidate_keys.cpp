// candidateKeys: Lucchesi and Osborn's enumeration over one word per set.
#include "reasoning/internal/candidate_keys.h"

#include <algorithm>
#include <cstddef>

namespace fdpreserve::internal {
namespace {

// A key inside the superkey `set`: drops each name, the last in name order first, that the rest
// do without. Nothing once the budget is spent.
std::optional<LocalSet> shrinkToKey(LocalSet set, const std::vector<LocalDependency>& cover,
                                    LocalSet scheme, WorkBudget& budget) {
    for (int i = 63; i >= 0; --i) {
        const LocalSet name = localBit(static_cast<unsigned>(i));
        if ((set & name) == 0) {
            continue;
        }
        if (!budget.spend(WorkBudget::closureCost(cover.size()))) {
            return std::nullopt;
        }
        if (localClosure(set & ~name, cover) == scheme) {
            set &= ~name;
        }
    }
    return set;
}

}  // namespace

std::optional<std::vector<LocalSet>> candidateKeys(const std::vector<LocalDependency>& cover,
                                                   LocalSet scheme, WorkBudget& budget) {
    std::optional<LocalSet> first = shrinkToKey(scheme, cover, scheme, budget);
    if (!first) {
        return std::nullopt;
    }
    std::vector<LocalSet> keys{*first};
    for (std::size_t k = 0; k < keys.size(); ++k) {
        for (const LocalDependency& dependency : cover) {
            const LocalSet superkey = dependency.lhs | (keys[k] & ~localBit(dependency.rhs));
            const bool holdsAKey = std::any_of(
                keys.begin(), keys.end(), [&](LocalSet key) { return (key & ~superkey) == 0; });
            if (holdsAKey) {
                continue;
            }
            std::optional<LocalSet> key = shrinkToKey(superkey, cover, scheme, budget);
            if (!key) {
                return std::nullopt;
            }
            keys.push_back(*key);
        }
    }
    std::sort(keys.begin(), keys.end(), setComesBefore);
    return keys;
}

}  // namespace fdpreserve::internal
