// The explanation engine: a worklist over the schemes, driven by the names as they are reached.
#include "reasoning/explanation.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace fdpreserve {

using internal::IndexedClosure;
using internal::SchemeIndex;
namespace {

constexpr std::uint8_t kReached = 1;
constexpr std::uint8_t kWantedByRhs = 2;  // a name of rhs that lhs lacks
constexpr std::uint8_t kNeeded = 4;       // a later step of the derivation rests on it

// Derivations up to this length are searched for steps they can do without, at a cost of about
// the cube of their length in looks at schemes; longer ones keep the steps that rhs rests on.
constexpr std::size_t kFewSteps = 8;

bool holdsAll(AttributeSetView scheme, AttributeSetView names) {
    return std::includes(scheme.begin(), scheme.end(), names.begin(), names.end());
}

}  // namespace

Explainer::Explainer(const Decomposition& decomposition, const DependencyList& dependencies,
                     std::size_t universe)
    : closure_(dependencies, universe),
      schemes_(decomposition, closure_),
      nameState_(closure_.mentionedCount(), 0),
      lookedAt_(schemes_.size(), 0) {
    reached_.reserve(closure_.mentionedCount());
}

Explainer::LocalName Explainer::nameHeldByFewest(AttributeSetView lhs, AttributeSetView rhs) const {
    LocalName fewest = IndexedClosure::kUnmentioned;
    bool anyCanFire = false;
    for (AttributeSetView side : {lhs, rhs}) {
        for (AttributeId id : side) {
            const LocalName name = closure_.localName(id);
            if (name == IndexedClosure::kUnmentioned) {
                continue;
            }
            anyCanFire = anyCanFire || closure_.canFire(name);
            if (fewest == IndexedClosure::kUnmentioned ||
                schemes_.holding(name).size() < schemes_.holding(fewest).size()) {
                fewest = name;
            }
        }
    }
    return anyCanFire ? fewest : IndexedClosure::kUnmentioned;
}

bool Explainer::isNeeded(LocalName name) const {
    return (nameState_[name] & (kWantedByRhs | kNeeded)) != 0;
}

bool Explainer::isReached(AttributeId id, AttributeSetView lhs) const {
    const LocalName name = closure_.localName(id);
    if (name != IndexedClosure::kUnmentioned) {
        return (nameState_[name] & kReached) != 0;
    }
    // Only lhs brings names that no dependency mentions.
    return lhsHasUnmentioned_ && std::binary_search(lhs.begin(), lhs.end(), id);
}

void Explainer::reach(LocalName name) {
    if ((nameState_[name] & kWantedByRhs) != 0) {
        --missingCount_;
    }
    nameState_[name] |= kReached;
    reached_.push_back(name);
}

// One look at a scheme: the closure of what it shares with the reached set, searched only for the
// scheme's names that are not reached yet and can be derived. With `onlyNeeded`, a step is taken
// only when it adds a name marked needed.
void Explainer::examine(SchemeNumber number, AttributeSetView lhs,
                        std::vector<DerivationStep>& steps, bool onlyNeeded) {
    const SchemeIndex::Scheme& scheme = schemes_.scheme(number);
    start_.clear();
    candidates_.clear();
    found_.clear();
    for (AttributeId id : scheme.names) {
        const LocalName name = closure_.localName(id);
        if (name == IndexedClosure::kUnmentioned) {
            continue;
        }
        if ((nameState_[name] & kReached) != 0) {
            if (closure_.canFire(name)) {
                start_.push_back(name);
            }
        } else if (closure_.canBeDerived(name)) {
            candidates_.push_back(name);
        }
    }
    closure_.findInClosure(start_, candidates_, found_);
    const bool taken = onlyNeeded ? std::any_of(found_.begin(), found_.end(),
                                                [this](LocalName name) { return isNeeded(name); })
                                  : !found_.empty();
    if (taken) {
        DerivationStep step;
        step.scheme = scheme.position;
        for (AttributeId id : scheme.names) {
            if (isReached(id, lhs)) {
                step.from.push_back(id);
            }
        }
        for (LocalName name : found_) {
            step.adds.push_back(closure_.id(name));
            reach(name);
        }
        steps.push_back(std::move(step));
        stepSchemes_.push_back(number);
    }
    if (lookedAt_[number] == 0) {
        looked_.push_back(number);
    }
    // What the step added needs no second look here: the closure of the grown share is the same.
    lookedAt_[number] = static_cast<std::uint32_t>(reached_.size() + 1);
}

// Tries the derivation without each of its steps in turn, the others taken again from lhs, and
// keeps the first that still reaches rhs, until none can be done without. Each try costs a look
// per step, so this is for short derivations.
void Explainer::dropSpareSteps(AttributeSetView lhs, std::vector<DerivationStep>& steps) {
    std::vector<SchemeNumber> schemes = stepSchemes_;
    std::vector<DerivationStep> trial;
    for (std::size_t without = 0; without < schemes.size();) {
        restartFromLhs();
        trial.clear();
        for (std::size_t i = 0; i < schemes.size() && missingCount_ != 0; ++i) {
            if (i != without) {
                examine(schemes[i], lhs, trial, false);
            }
        }
        if (missingCount_ == 0) {
            steps.swap(trial);
            schemes = stepSchemes_;
            without = 0;
        } else {
            ++without;
        }
    }
}

// Back to the reached set of lhs alone, for another run of steps; what the names are needed for
// stays.
void Explainer::restartFromLhs() {
    for (LocalName name : reached_) {
        nameState_[name] &= static_cast<std::uint8_t>(~kReached);
    }
    // reached_ keeps every name it ever held, so that clearState finds all their marks.
    for (std::size_t i = 0; i < lhsReached_; ++i) {
        nameState_[reached_[i]] |= kReached;
    }
    missingCount_ = missingAtStart_;
    stepSchemes_.clear();
}

// Walks the derivation backwards and keeps a step only when it adds a name that rhs or a kept
// later step needs; what a kept step needs is the part of its share on which the closure of the
// names needed from it rests. The kept steps are then taken again from lhs, each sharing and
// adding what it does now: a name needed from a dropped step may come from an earlier one instead,
// and a kept step that no longer adds a needed name is left out too. Every name needed from a step
// is then reached at the latest by that step, so the steps still reach rhs.
void Explainer::shortenDerivation(AttributeSetView lhs, std::vector<DerivationStep>& steps) {
    std::vector<bool> keep(steps.size(), false);
    for (std::size_t i = steps.size(); i-- > 0;) {
        candidates_.clear();
        for (AttributeId id : steps[i].adds) {
            if (isNeeded(closure_.localName(id))) {
                candidates_.push_back(closure_.localName(id));
            }
        }
        if (candidates_.empty()) {
            continue;
        }
        keep[i] = true;
        start_.clear();
        for (AttributeId id : steps[i].from) {
            const LocalName name = closure_.localName(id);
            if (name != IndexedClosure::kUnmentioned && closure_.canFire(name)) {
                start_.push_back(name);
            }
        }
        found_.clear();
        used_.clear();
        closure_.findInClosure(start_, candidates_, found_, &used_);
        for (LocalName name : used_) {
            nameState_[name] |= kNeeded;
        }
    }

    std::vector<SchemeNumber> schemes = stepSchemes_;
    restartFromLhs();
    std::vector<DerivationStep> shorter;
    for (std::size_t i = 0; i < steps.size() && missingCount_ != 0; ++i) {
        if (keep[i]) {
            examine(schemes[i], lhs, shorter, true);
        }
    }
    steps.swap(shorter);
}

void Explainer::startFrom(AttributeSetView lhs, AttributeSetView rhs) {
    lhsHasUnmentioned_ = false;
    for (AttributeId id : lhs) {
        const LocalName name = closure_.localName(id);
        if (name == IndexedClosure::kUnmentioned) {
            lhsHasUnmentioned_ = true;
        } else if ((nameState_[name] & kReached) == 0) {
            reach(name);
        }
    }
    lhsReached_ = reached_.size();
    missingCount_ = 0;
    for (AttributeId id : rhs) {
        const LocalName name = closure_.localName(id);
        if (name == IndexedClosure::kUnmentioned) {
            // No step derives it: only lhs can hold it.
            if (!std::binary_search(lhs.begin(), lhs.end(), id)) {
                ++missingCount_;
            }
        } else if ((nameState_[name] & kReached) == 0) {
            nameState_[name] |= kWantedByRhs;
            ++missingCount_;
        }
    }
    missingAtStart_ = missingCount_;
}

void Explainer::search(AttributeSetView lhs, AttributeSetView rhs,
                       std::vector<DerivationStep>& steps) {
    // For a dependency that follows from the list, a scheme that holds lhs and rhs derives rhs in
    // one step. Every such scheme holds the name of lhs or rhs held by the fewest kept schemes.
    const LocalName rarest = nameHeldByFewest(lhs, rhs);
    if (missingCount_ != 0 && rarest != IndexedClosure::kUnmentioned) {
        for (SchemeNumber number : schemes_.holding(rarest)) {
            const AttributeSetView names = schemes_.scheme(number).names;
            if (holdsAll(names, lhs) && holdsAll(names, rhs)) {
                examine(number, lhs, steps, false);
                break;
            }
        }
    }

    // Every name that can fire, once reached, sends the search to the schemes that hold it; a
    // scheme looked at since that name was reached already saw it.
    for (std::size_t head = 0; head < reached_.size() && missingCount_ != 0; ++head) {
        const LocalName name = reached_[head];
        if (!closure_.canFire(name)) {
            continue;
        }
        for (SchemeNumber number : schemes_.holding(name)) {
            if (lookedAt_[number] <= head + 1) {
                examine(number, lhs, steps, false);
                if (missingCount_ == 0) {
                    break;
                }
            }
        }
    }
}

void Explainer::clearState(AttributeSetView rhs) {
    for (LocalName name : reached_) {
        nameState_[name] = 0;
    }
    reached_.clear();
    for (AttributeId id : rhs) {
        const LocalName name = closure_.localName(id);
        if (name != IndexedClosure::kUnmentioned) {
            nameState_[name] = 0;
        }
    }
    for (SchemeNumber number : looked_) {
        lookedAt_[number] = 0;
    }
    looked_.clear();
    stepSchemes_.clear();
}

DependencyExplanation Explainer::explain(const FunctionalDependency& dependency) {
    const AttributeSetView lhs = dependency.lhs;
    const AttributeSetView rhs = dependency.rhs;
    DependencyExplanation explanation;
    startFrom(lhs, rhs);
    search(lhs, rhs, explanation.steps);
    explanation.preserved = missingCount_ == 0;
    if (explanation.preserved && explanation.steps.size() > 1) {
        shortenDerivation(lhs, explanation.steps);
        if (explanation.steps.size() > 1 && explanation.steps.size() <= kFewSteps) {
            dropSpareSteps(lhs, explanation.steps);
        }
    }

    explanation.reached.assign(lhs.begin(), lhs.end());
    for (const DerivationStep& step : explanation.steps) {
        explanation.reached.insert(explanation.reached.end(), step.adds.begin(), step.adds.end());
    }
    std::sort(explanation.reached.begin(), explanation.reached.end());
    if (!explanation.preserved) {
        for (AttributeId id : rhs) {
            if (!isReached(id, lhs)) {
                explanation.missing.push_back(id);
            }
        }
        std::set_union(lhs.begin(), lhs.end(), explanation.missing.begin(),
                       explanation.missing.end(), std::back_inserter(explanation.repair));
    }
    clearState(rhs);
    return explanation;
}

}  // namespace fdpreserve
