// LosslessAccount: the chase's answer read back as rows and, for two schemes, the short reason.
#include "report/lossless_account.h"

#include <algorithm>
#include <iterator>

#include "problem/problem_lossless.h"
#include "problem/scheme_names.h"

namespace fdpreserve {
namespace {

// The names without an id are never derived: a rest that holds one is determined by nothing.
TwoSchemeAccount twoSchemeAccount(const Problem& problem) {
    // The reason covers the names with ids. The names without one, taken from otherNames, are
    // split below.
    const TwoSchemeReason reason =
        twoSchemeReason(problem.decomposition, problem.dependencies, problem.universe());
    OtherNames otherNames(problem);
    const std::span<const std::string_view> firstOthers = otherNames.of(0);
    const std::vector<std::string_view> first(firstOthers.begin(), firstOthers.end());
    const std::span<const std::string_view> second = otherNames.of(1);
    std::vector<std::string_view> common;
    std::vector<std::string_view> firstRest;
    std::vector<std::string_view> secondRest;
    // std::set_intersection and std::set_difference need both lists ascending. For example, first
    // {X, Y} and second {Y} give common {Y}, firstRest {X} and secondRest {}.
    std::set_intersection(first.begin(), first.end(), second.begin(), second.end(),
                          std::back_inserter(common));
    std::set_difference(first.begin(), first.end(), second.begin(), second.end(),
                        std::back_inserter(firstRest));
    std::set_difference(second.begin(), second.end(), first.begin(), first.end(),
                        std::back_inserter(secondRest));
    TwoSchemeAccount account;
    // A rest counts as determined only when it holds no id-less name, since nothing derives those.
    // When both rests qualify, firstRest wins. Otherwise the answer stays neither.
    if (reason.determinesFirstRest && firstRest.empty()) {
        account.answer = TwoSchemeAnswer::firstRest;
    } else if (reason.determinesSecondRest && secondRest.empty()) {
        account.answer = TwoSchemeAnswer::secondRest;
    }
    account.common = mergedNames(problem.names, reason.common, common);
    account.firstRest = mergedNames(problem.names, reason.firstRest, firstRest);
    account.secondRest = mergedNames(problem.names, reason.secondRest, secondRest);
    return account;
}

}  // namespace

// effects[i] belongs to names[i], so each group keeps the order of step.names.
ChaseStepEffects effectsOf(const ChaseStep& step) {
    ChaseStepEffects effects;
    for (std::size_t i = 0; i < step.names.size(); ++i) {
        switch (step.effects[i]) {
            case ChaseEffect::firstGetsA:
                effects.firstGetsA.push_back(step.names[i]);
                break;
            case ChaseEffect::secondGetsA:
                effects.secondGetsA.push_back(step.names[i]);
                break;
            case ChaseEffect::symbolsJoined:
                effects.joined.push_back(step.names[i]);
                break;
        }
    }
    return effects;
}

// The two-scheme reason is worked out only for exactly two schemes with nothing uncovered.
// Otherwise twoSchemes_ stays empty.
LosslessAccount::LosslessAccount(const Problem& problem, Deadline* deadline)
    : problem_(problem), answer_(decideLosslessJoin(problem, deadline)) {
    if (problem.decomposition.size() == 2 && answer_.uncovered.empty()) {
        twoSchemes_ = twoSchemeAccount(problem);
    }
}

// The changes are grouped by ascending row, so the rows must be read in order starting with change
// 0. Each call consumes exactly its own row's changes.
void LosslessAccount::readRow(std::size_t index, AttributeSetView scheme, std::size_t& change,
                              OtherNames& otherNames, std::vector<AttributeId>& a,
                              TableauRowAccount& row) const {
    a.assign(scheme.begin(), scheme.end());
    row.shared.clear();
    for (; change < answer_.changes.size() && answer_.changes[change].row == index; ++change) {
        const TableauCell& cell = answer_.changes[change];
        // Symbol 0 marks a cell that gained a. Any other value is the number of a symbol shared
        // with another row.
        if (cell.symbol == 0) {
            a.push_back(cell.name);
        } else {
            row.shared.emplace_back(problem_.names.name(cell.name), cell.symbol);
        }
    }
    // Both parts are ascending: the scheme's ids, then the names that gained a.
    std::inplace_merge(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(scheme.size()), a.end());
    // The ids, now in order, are merged with the row's names that have no id.
    row.a = mergedNames(problem_.names, a, otherNames.of(index));
}

}  // namespace fdpreserve
