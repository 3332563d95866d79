// writeProposalProblem: a proposed decomposition of a relation as a problem file.
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "reasoning/problem.h"
#include "reasoning/relation_closures.h"
#include "report/normalization_account.h"

namespace fdpreserve {

// Which of a relation's proposals: the 3NF synthesis or the BCNF decomposition.
enum class Proposal { synthesis, decomposition };

// Writes the schemes of `proposal` in `account` (of `relation`, read from the problem file
// `file`) as a problem file for fdpreserve-explain: a scheme per line, its names in name order
// joined by commas, an empty line, then the file's own dependency lines exactly as they stand,
// each ended by a line feed. What fdpreserve-normalize --emit prints, and what the page writes
// into its editor.
void writeProposalProblem(const Problem& relation, const NormalizationAccount& account,
                          Proposal proposal, std::string_view file, std::ostream& out);

}  // namespace fdpreserve
