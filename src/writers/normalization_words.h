// The words that every format of the relation's report shares: what the checks of a proposal
// said, and what a decomposition past its budgets is.
#pragma once

#include <string>
#include <string_view>

#include "report/normalization_account.h"

namespace fdpreserve {

// "lossless join, preserves every dependency, every scheme in 3NF", and the like; `third` when
// the proposal is the 3NF synthesis, which is held to 3NF rather than BCNF.
std::string checkedWords(const ProposalCheck& check, bool third);

// Why a BCNF decomposition may hold a scheme split without need, or one still breaking BCNF.
constexpr std::string_view kPolynomialSplitsNote =
    "past the budget for exact projections, the remaining schemes were split by Tsou and "
    "Fischer's polynomial method, which may split a scheme already in BCNF";
constexpr std::string_view kUnfinishedSplitsNote =
    "not worked out: past the budget of the polynomial method, the schemes above were not split "
    "further, and some may break BCNF";

}  // namespace fdpreserve
