// The textbook's decomposition of a relation into Boyce-Codd normal form, split by split.
#pragma once

#include <cstddef>
#include <vector>

#include "reasoning/minimal_cover.h"

namespace fdpreserve {

// One split: `scheme` broke on `violation` (X -> A inside it, X not a superkey of it, a single
// name on the right) into `first` = X+ ∩ scheme and `second` = X ∪ (scheme − X+).
struct BcnfSplit {
    IdSet scheme;
    CoverDependency violation;
    IdSet first;
    IdSet second;

    friend bool operator==(const BcnfSplit&, const BcnfSplit&) = default;
};

// `schemes` in the order the splits leave them (a split's two parts take its place, first then
// second). The decomposition is lossless and every scheme is in BCNF on its projected
// dependencies (all that hold inside it, not only the list's). A scheme's violation is sought on
// its exact projection while the budget of work lasts (choices: the scheme first in the list;
// its violation the first X -> A with X the first set in name order, then A); past the budget a
// polynomial test that still finds a violation whenever there is one (Tsou and Fischer's) is used
// for the remaining schemes, and `exact` is false.
struct BcnfDecomposition {
    std::vector<IdSet> schemes;
    std::vector<BcnfSplit> splits;
    bool exact = true;

    friend bool operator==(const BcnfDecomposition&, const BcnfDecomposition&) = default;
};

inline constexpr std::size_t kBcnfBudget = 1000000;

// R is every id below `universe`.
BcnfDecomposition decomposeIntoBcnf(const DependencyList& dependencies, std::size_t universe,
                                    std::size_t budget = kBcnfBudget);

}  // namespace fdpreserve
