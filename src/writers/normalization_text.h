// writeNormalizationText: the relation's report as text, the answers of an exercise sheet in
// order.
#pragma once

#include <ostream>

#include "reasoning/problem.h"
#include "report/normalization_account.h"

namespace fdpreserve {

// Writes R and F, the closures, the keys, the minimal cover with its steps and the canonical
// cover, R's normal form, the 3NF synthesis and the BCNF decomposition, each proposal with what
// the checks said.
void writeNormalizationText(const Problem& relation, const NormalizationAccount& account,
                            std::ostream& out);

}  // namespace fdpreserve
