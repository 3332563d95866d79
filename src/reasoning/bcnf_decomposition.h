// The textbook's decomposition of a relation into Boyce-Codd normal form, split by split.
#pragma once

#include <cstddef>
#include <vector>

#include "reasoning/minimal_cover.h"

namespace fdpreserve {

// One split: `scheme` broke on `violation` (X -> A inside it, X not a superkey of it, a single
// name on the right; `from` is the list's dependency that added A to the closure of X) into
// `first` = X+ ∩ scheme and `second` = X ∪ (scheme − X+). Only past the budget may `violates` be
// false: then X is a superkey of the scheme, and the split is Tsou and Fischer's, `first` = X ∪
// {A} (in BCNF) and `second` = scheme − A, lossless as X determines A. A part that lies inside
// another scheme of the list (`firstDropped`, `secondDropped`) is dropped: it adds nothing to the
// join, and without the rule one scheme's parts may be split again and again, thousands of times
// on a relation of a hundred names.
struct BcnfSplit {
    IdSet scheme;
    CoverDependency violation;
    IdSet first;
    IdSet second;
    bool violates = true;
    bool firstDropped = false;
    bool secondDropped = false;

    friend bool operator==(const BcnfSplit&, const BcnfSplit&) = default;
};

// `schemes` in the order the splits leave them (a split's two parts take its place, first then
// second, each unless it lies inside another scheme of the list). The decomposition is lossless and
// every scheme is in BCNF on its projected dependencies (all that hold inside it, not only the
// list's). A scheme's violation is sought on its exact projection while the budget of work lasts
// (choices: the scheme first in the list; its violation the first dependency of the list, in
// file order, that breaks BCNF inside it, on the first of its rhs names that the scheme holds,
// else the first name it adds there; when none does, X -> A with X the first set in name order
// among those made of names that some lhs of the list holds, then A, and X then made as small as
// it goes, each name in order left out while A still follows; a scheme with a violation always
// has one such, as a name of no lhs only adds itself to a closure). Deciding
// whether a scheme is in BCNF on its projection is coNP-complete, so no polynomial test finds every
// violation: past the budget, the remaining schemes are split by Tsou and Fischer's polynomial
// method, which certifies BCNF where it finds no pair A, B with A in the closure of the scheme less
// both, and may split a scheme that is in BCNF already (`violates` false); `exact` is false then. A
// budget of work counts closures, so the same problem always gets the same answer.
struct BcnfDecomposition {
    std::vector<IdSet> schemes;
    std::vector<BcnfSplit> splits;
    bool exact = true;
    // False when even the polynomial method ran past its own budget: the splits made are kept
    // (the decomposition is lossless), and the schemes not split further may break BCNF.
    bool workedOut = true;

    friend bool operator==(const BcnfDecomposition&, const BcnfDecomposition&) = default;
};

inline constexpr std::size_t kBcnfBudget = 1000000;
// The polynomial method's closures are many (about the square of a scheme's names each split):
// its own budget, in units of about a microsecond, keeps a relation of thousands of names within
// seconds.
inline constexpr std::size_t kBcnfPolynomialBudget = 5000000;

// R is every id below `universe`.
BcnfDecomposition decomposeIntoBcnf(const DependencyList& dependencies, std::size_t universe,
                                    std::size_t budget = kBcnfBudget,
                                    std::size_t polynomialBudget = kBcnfPolynomialBudget);

}  // namespace fdpreserve
