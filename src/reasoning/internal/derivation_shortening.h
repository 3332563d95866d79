// shortenDerivation: a found derivation cut down to the steps that rhs rests on.
#pragma once

#include <vector>

#include "reasoning/explanation.h"
#include "reasoning/internal/derivation_search.h"

namespace fdpreserve::internal {

// `steps` must be what search.search() appended since search.start(lhs, rhs), with rhs reached.
// Leaves in `steps` a derivation of rhs from lhs out of the same schemes, in the same order, each
// step sharing and adding what it does when the steps before it are taken from lhs: every step
// adds a name that rhs or a later step's `from` needs, and a derivation of a few steps has no step
// that the others, taken again, can do without. A derivation of one step stays as it is.
// Afterwards the search's reached set is that of the last derivation tried, which need not be
// `steps`: read the result from `steps`.
void shortenDerivation(DerivationSearch& search, std::vector<DerivationStep>& steps);

}  // namespace fdpreserve::internal
