// IndexedClosure against the plain closure that it must answer as: a queue of the names reached,
// each followed in turn, every dependency of its lhs counted down in list order, and each name
// keeping the dependency that reached it first.
#include "reasoning/internal/indexed_closure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "reasoning/dependency_list.h"

namespace fdpreserve {
namespace {

using internal::IndexedClosure;
using LocalName = IndexedClosure::LocalName;

constexpr std::size_t kInStart = ~std::size_t{0};

// The plain closure of `start` (ids) under `dependencies`, with the dependency that first
// reached each name, or kInStart.
std::vector<std::size_t> plainReasons(const std::vector<FunctionalDependency>& dependencies,
                                      std::size_t universe, const std::vector<AttributeId>& start) {
    constexpr std::size_t kUnreached = ~std::size_t{0} - 1;
    std::vector<std::size_t> reason(universe, kUnreached);
    std::vector<AttributeId> queue;
    const auto reach = [&](AttributeId id, std::size_t why) {
        if (reason[id] == kUnreached) {
            reason[id] = why;
            queue.push_back(id);
        }
    };
    for (AttributeId id : start) {
        reach(id, kInStart);
    }
    std::vector<std::size_t> left(dependencies.size());
    for (std::size_t d = 0; d < dependencies.size(); ++d) {
        left[d] = dependencies[d].lhs.size();
        if (left[d] == 0) {
            for (AttributeId id : dependencies[d].rhs) {
                reach(id, d);
            }
        }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        for (std::size_t d = 0; d < dependencies.size(); ++d) {
            const AttributeSetView lhs = dependencies[d].lhs;
            if (std::find(lhs.begin(), lhs.end(), queue[head]) != lhs.end() && --left[d] == 0) {
                for (AttributeId id : dependencies[d].rhs) {
                    reach(id, d);
                }
            }
        }
    }
    return reason;
}

// The names of `start` that the derivations of `found` rest on, by the first reasons, as
// findInClosure promises them: ascending here, since only the set is promised.
std::vector<AttributeId> plainStartUsed(const std::vector<FunctionalDependency>& dependencies,
                                        const std::vector<std::size_t>& reason,
                                        const std::vector<AttributeId>& start,
                                        const std::vector<AttributeId>& found) {
    std::vector<bool> seen(reason.size(), false);
    std::vector<AttributeId> trace(found);
    std::vector<AttributeId> used;
    bool emptyLhsUsed = false;
    for (AttributeId id : found) {
        seen[id] = true;
    }
    for (std::size_t next = 0; next < trace.size(); ++next) {
        const AttributeId id = trace[next];
        if (reason[id] == kInStart) {
            used.push_back(id);
            continue;
        }
        const AttributeSetView lhs = dependencies[reason[id]].lhs;
        emptyLhsUsed = emptyLhsUsed || lhs.empty();
        for (AttributeId cause : lhs) {
            if (!seen[cause]) {
                seen[cause] = true;
                trace.push_back(cause);
            }
        }
    }
    if (emptyLhsUsed && used.empty()) {
        used.push_back(start.front());
    }
    std::sort(used.begin(), used.end());
    return used;
}

struct Shape {
    const char* label;
    std::size_t names;
    std::size_t dependencies;
    std::size_t widestLhs;  // lhs of 1 to this many names
    std::size_t emptyLhs;   // dependencies with an empty lhs, added last
    std::size_t widestStart;
};

// Dense two-name lhs close nearly any start to every name, where the last names reached come
// from the dependencies into them alone and the closure of a start that fires a dependency known
// to close to everything is answered without following it; sparse ones close to a few names;
// wide and single lhs are counted down and fired alone; starts repeat, so kept and memorised
// closures are asked again, with other names and with their reasons.
TEST(IndexedClosure, AnswersAsThePlainClosureInItsOrder) {
    const Shape shapes[] = {
        {"dense pairs: nearly every start closes to every name", 24, 400, 2, 0, 6},
        {"sparse pairs: small closures", 40, 30, 2, 0, 4},
        {"single names and pairs", 20, 60, 2, 0, 3},
        {"wide lhs among pairs", 16, 200, 4, 0, 6},
        {"an empty lhs fires for every start", 16, 80, 2, 2, 4},
        {"a few names, many dependencies each", 6, 60, 3, 0, 3},
    };
    std::mt19937_64 random(20261216);
    for (const Shape& shape : shapes) {
        for (int problem = 0; problem < 20; ++problem) {
            const auto below = [&](std::size_t limit) {
                return static_cast<std::size_t>(random() % limit);
            };
            DependencyList list;
            std::vector<AttributeId> lhs;
            std::vector<AttributeId> rhs;
            for (std::size_t d = 0; d < shape.dependencies + shape.emptyLhs; ++d) {
                lhs.clear();
                if (d < shape.dependencies) {
                    const std::size_t width = 1 + below(shape.widestLhs);
                    while (lhs.size() < width) {
                        lhs.push_back(static_cast<AttributeId>(below(shape.names)));
                        std::sort(lhs.begin(), lhs.end());
                        lhs.erase(std::unique(lhs.begin(), lhs.end()), lhs.end());
                    }
                }
                rhs.assign(1, static_cast<AttributeId>(below(shape.names)));
                if (below(4) == 0) {
                    rhs.push_back(static_cast<AttributeId>(below(shape.names)));
                    std::sort(rhs.begin(), rhs.end());
                    rhs.erase(std::unique(rhs.begin(), rhs.end()), rhs.end());
                }
                list.append(lhs, rhs);
            }
            const std::vector<FunctionalDependency> dependencies(list.begin(), list.end());
            IndexedClosure closure(list, shape.names, problem % 2 == 0 ? 1 << 20 : 0);

            // A few starts, each asked several times in a shuffled order.
            std::vector<std::vector<AttributeId>> starts;
            for (int s = 0; s < 6; ++s) {
                std::vector<AttributeId> start;
                const std::size_t width = 1 + below(shape.widestStart);
                for (std::size_t i = 0; i < width; ++i) {
                    const auto id = static_cast<AttributeId>(below(shape.names));
                    if (closure.localName(id) != IndexedClosure::kUnmentioned &&
                        closure.canFire(closure.localName(id))) {
                        start.push_back(id);
                    }
                }
                std::sort(start.begin(), start.end());
                start.erase(std::unique(start.begin(), start.end()), start.end());
                if (!start.empty()) {
                    starts.push_back(start);
                }
            }
            for (int ask = 0; ask < 60 && !starts.empty(); ++ask) {
                const std::vector<AttributeId>& start = starts[below(starts.size())];
                const std::vector<std::size_t> reason =
                    plainReasons(dependencies, shape.names, start);
                std::vector<LocalName> localStart;
                for (AttributeId id : start) {
                    localStart.push_back(closure.localName(id));
                }
                // Candidates: a few names that some rhs holds, in any order.
                std::vector<LocalName> candidates;
                std::vector<AttributeId> expected;
                for (int c = 0; c < 4; ++c) {
                    const auto id = static_cast<AttributeId>(below(shape.names));
                    const LocalName name = closure.localName(id);
                    if (name == IndexedClosure::kUnmentioned || !closure.canBeDerived(name) ||
                        std::find(candidates.begin(), candidates.end(), name) != candidates.end()) {
                        continue;
                    }
                    candidates.push_back(name);
                    if (reason[id] != ~std::size_t{0} - 1) {
                        expected.push_back(id);
                    }
                }
                const bool traced = below(2) == 0;
                std::vector<LocalName> found;
                std::vector<LocalName> used;
                closure.findInClosure(localStart, candidates, found, traced ? &used : nullptr);
                std::vector<AttributeId> foundIds;
                for (LocalName name : found) {
                    foundIds.push_back(closure.id(name));
                }
                const std::string where = std::string(shape.label) + ", problem " +
                                          std::to_string(problem) + ", ask " + std::to_string(ask);
                ASSERT_EQ(foundIds, expected) << where;
                if (traced) {
                    std::vector<AttributeId> usedIds;
                    for (LocalName name : used) {
                        usedIds.push_back(closure.id(name));
                    }
                    std::sort(usedIds.begin(), usedIds.end());
                    ASSERT_EQ(usedIds, plainStartUsed(dependencies, reason, start, expected))
                        << where;
                }
            }
        }
    }
}

}  // namespace
}  // namespace fdpreserve
