// NormalizationAccount: everything the relation's report says, worked out once for its writers.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "reasoning/bcnf_decomposition.h"
#include "reasoning/minimal_cover.h"
#include "reasoning/problem.h"
#include "reasoning/relation_closures.h"
#include "reasoning/relation_keys.h"
#include "reasoning/relation_normal_form.h"
#include "reasoning/scheme_analysis.h"
#include "reasoning/synthesis.h"
#include "util/deadline.h"

namespace fdpreserve {

// What this project's own tests say of a proposed decomposition of R: whether its join is
// lossless (the chase), which dependencies of F it loses (indexes, ascending; the preservation
// test), and the weakest normal form among its schemes, each on its exact projection (nothing
// when some scheme was past the budget of the scheme accounts).
struct ProposalCheck {
    bool lossless = false;
    std::vector<std::size_t> lost;
    std::optional<NormalForm> normalForm;

    friend bool operator==(const ProposalCheck&, const ProposalCheck&) = default;
};

// The report of a relation: R is every name of `relation` (readRelation), F its dependencies.
struct NormalizationAccount {
    std::vector<ClosureWithSteps> closures;  // of each distinct lhs, in order of appearance
    std::vector<ClosureWithSteps> asked;     // of the sets asked for, with their steps
    RelationKeys keys;
    MinimalCover cover;
    RelationNormalForm normalForm;
    std::vector<SynthesizedScheme> synthesis;
    ProposalCheck synthesisCheck;
    BcnfDecomposition decomposition;
    ProposalCheck decompositionCheck;
};

// Works out the whole account of `relation`, with the closures of `asked` (sets of its ids) and
// their steps. The work that no budget bounds (the closures, the cover, the checks) counts
// against `deadline` when given, which throws DeadlineReached past it.
NormalizationAccount accountOfRelation(const Problem& relation, const std::vector<IdSet>& asked,
                                       Deadline* deadline = nullptr);

// The checks of one proposal of schemes (each ascending) for `relation`, whose minimal cover is
// `cover`, under `deadline` as accountOfRelation.
ProposalCheck checkProposal(const Problem& relation, const MinimalCover& cover,
                            const std::vector<IdSet>& schemes, Deadline* deadline = nullptr);

}  // namespace fdpreserve
