// denseChaseIsLossless: the chase as the textbooks draw it, the speed baseline of the lossless-join
// test: a full tableau of rows x names cells, pass after pass over every dependency and every pair
// of rows, a merged symbol renamed down its whole column.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"

namespace baseline {

// Stops as soon as a row holds a in every column, as the library's chase does.
inline bool denseChaseIsLossless(const fdpreserve::Decomposition& decomposition,
                                 const fdpreserve::DependencyList& dependencies,
                                 std::size_t universe) {
    using Symbol = std::uint32_t;
    constexpr Symbol kA = 0;
    const std::size_t rows = decomposition.size();
    std::vector<Symbol> cells(rows * universe);
    std::vector<std::size_t> aCount(rows, 0);
    std::size_t row = 0;
    for (fdpreserve::AttributeSetView scheme : decomposition) {
        for (std::size_t name = 0; name < universe; ++name) {
            cells[row * universe + name] = static_cast<Symbol>(1 + row * universe + name);
        }
        for (fdpreserve::AttributeId id : scheme) {
            cells[row * universe + id] = kA;
        }
        aCount[row] = scheme.size();
        if (aCount[row] == universe) {
            return true;
        }
        ++row;
    }
    auto at = [&](std::size_t r, std::size_t name) -> Symbol& {
        return cells[r * universe + name];
    };
    bool changed = true;
    while (changed) {
        changed = false;
        for (const fdpreserve::FunctionalDependency& dependency : dependencies) {
            for (std::size_t first = 0; first < rows; ++first) {
                for (std::size_t second = first + 1; second < rows; ++second) {
                    const bool agree = std::all_of(dependency.lhs.begin(), dependency.lhs.end(),
                                                   [&](fdpreserve::AttributeId id) {
                                                       return at(first, id) == at(second, id);
                                                   });
                    if (!agree) {
                        continue;
                    }
                    for (fdpreserve::AttributeId id : dependency.rhs) {
                        const Symbol one = at(first, id);
                        const Symbol other = at(second, id);
                        if (one == other) {
                            continue;
                        }
                        const Symbol kept = std::min(one, other);
                        const Symbol gone = std::max(one, other);
                        for (std::size_t r = 0; r < rows; ++r) {
                            if (at(r, id) == gone) {
                                at(r, id) = kept;
                                if (kept == kA && ++aCount[r] == universe) {
                                    return true;
                                }
                            }
                        }
                        changed = true;
                    }
                }
            }
        }
    }
    return false;
}

}  // namespace baseline
