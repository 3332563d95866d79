// shortenDerivation: first the steps that rhs rests on, walking back; then, for a short
// derivation, every step that the others can do without.
#include "reasoning/internal/derivation_shortening.h"

#include <cstddef>

namespace fdpreserve::internal {
namespace {

using SchemeNumber = DerivationSearch::SchemeNumber;

// Derivations up to this length are searched for steps they can do without, at a cost of about
// the cube of their length in looks at schemes; longer ones keep the steps that rhs rests on.
constexpr std::size_t kFewSteps = 8;

// Walks the derivation backwards and keeps a step only when it adds a name that rhs or a kept
// later step needs; what a kept step needs is the part of its share on which the closure of the
// names needed from it rests. The kept steps are then taken again from lhs, each sharing and
// adding what it does now: a name needed from a dropped step may come from an earlier one instead,
// and a kept step that no longer adds a needed name is left out too. Every name needed from a step
// is then reached at the latest by that step, so the steps still reach rhs.
void keepNeededSteps(DerivationSearch& search, std::vector<DerivationStep>& steps) {
    std::vector<bool> keep(steps.size(), false);
    for (std::size_t i = steps.size(); i-- > 0;) {
        keep[i] = search.markNeededShare(steps[i]);
    }

    const std::vector<SchemeNumber> schemes = search.stepSchemes();
    search.restartFromLhs();
    std::vector<DerivationStep> shorter;
    for (std::size_t i = 0; i < steps.size() && !search.rhsReached(); ++i) {
        if (keep[i]) {
            search.lookAt(schemes[i], shorter, true);
        }
    }
    steps.swap(shorter);
}

// Tries the derivation without each of its steps in turn, the others taken again from lhs, and
// keeps the first that still reaches rhs, until none can be done without. Each try costs a look
// per step, so this is for short derivations.
void dropSpareSteps(DerivationSearch& search, std::vector<DerivationStep>& steps) {
    std::vector<SchemeNumber> schemes = search.stepSchemes();
    std::vector<DerivationStep> trial;
    for (std::size_t without = 0; without < schemes.size();) {
        search.restartFromLhs();
        trial.clear();
        for (std::size_t i = 0; i < schemes.size() && !search.rhsReached(); ++i) {
            if (i != without) {
                search.lookAt(schemes[i], trial, false);
            }
        }
        if (search.rhsReached()) {
            steps.swap(trial);
            schemes = search.stepSchemes();
            without = 0;
        } else {
            ++without;
        }
    }
}

}  // namespace

void shortenDerivation(DerivationSearch& search, std::vector<DerivationStep>& steps) {
    if (steps.size() <= 1) {
        return;
    }
    keepNeededSteps(search, steps);
    if (steps.size() > 1 && steps.size() <= kFewSteps) {
        dropSpareSteps(search, steps);
    }
}

}  // namespace fdpreserve::internal
