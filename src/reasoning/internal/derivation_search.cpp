// DerivationSearch: the worklist over the schemes, driven by the names as they are reached.
#include "reasoning/internal/derivation_search.h"

#include <algorithm>
#include <utility>

namespace fdpreserve::internal {
namespace {

// Both views are taken as sorted ascending, as std::includes requires; an empty `names` is held by
// every scheme.
bool holdsAll(AttributeSetView scheme, AttributeSetView names) {
    return std::includes(scheme.begin(), scheme.end(), names.begin(), names.end());
}

}  // namespace

// The members are built in their declared order, and each reads an earlier one: schemes_ indexes
// the decomposition through closure_, and state_ is sized by the mentioned names and the number of
// kept schemes.
DerivationSearch::DerivationSearch(const Decomposition& decomposition,
                                   const DependencyList& dependencies, std::size_t universe)
    : closure_(dependencies, universe, ClosureMemo::kDefaultBytes),
      schemes_(decomposition, closure_),
      state_(closure_.mentionedCount(), schemes_.size()) {}

// A mentioned name answers from its mark. An unmentioned id can only have come from lhs, so it is
// searched in lhs, and only when start() saw such an id there.
bool DerivationSearch::isReached(AttributeId id) const {
    const LocalName name = closure_.localName(id);
    if (name != IndexedClosure::kUnmentioned) {
        return state_.has(name, ExplanationState::kReached);
    }
    // Only lhs brings names that no dependency mentions.
    return state_.lhsHasUnmentioned && std::binary_search(state_.lhs.begin(), state_.lhs.end(), id);
}

void DerivationSearch::start(AttributeSetView lhs, AttributeSetView rhs) {
    state_.reset();
    state_.lhs = lhs;
    state_.rhs = rhs;
    for (AttributeId id : lhs) {
        const LocalName name = closure_.localName(id);
        if (name == IndexedClosure::kUnmentioned) {
            state_.lhsHasUnmentioned = true;
        } else if (!state_.has(name, ExplanationState::kReached)) {
            state_.reach(name);
        }
    }
    // restartFromLhs() cuts `reached` back to this count, leaving only lhs's names.
    state_.lhsReached = state_.reached.size();
    // rhs is read after lhs is reached, so only the names lhs lacks are counted: for lhs {a, b}
    // and rhs {b, c}, only c is marked kWantedByRhs, and missingCount is 1.
    for (AttributeId id : rhs) {
        const LocalName name = closure_.localName(id);
        if (name == IndexedClosure::kUnmentioned) {
            // No step derives it: only lhs can hold it.
            if (!std::binary_search(lhs.begin(), lhs.end(), id)) {
                ++state_.missingCount;
            }
        } else if (!state_.has(name, ExplanationState::kReached)) {
            state_.mark(name, ExplanationState::kWantedByRhs);
            ++state_.missingCount;
        }
    }
    state_.missingAtStart = state_.missingCount;
}

// Ties keep the name seen first, lhs before rhs. The result is kUnmentioned both when every name
// is unmentioned and when no mentioned name can fire.
DerivationSearch::LocalName DerivationSearch::nameHeldByFewest() const {
    LocalName fewest = IndexedClosure::kUnmentioned;
    bool anyCanFire = false;
    for (AttributeSetView side : {state_.lhs, state_.rhs}) {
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

void DerivationSearch::search(std::vector<DerivationStep>& steps) {
    // For a dependency that follows from the list, a scheme that holds lhs and rhs derives rhs in
    // one step. Every such scheme holds the name of lhs or rhs held by the fewest kept schemes.
    const LocalName rarest = nameHeldByFewest();
    // Only the first scheme of holding(rarest) that holds all of lhs and rhs is looked at; the
    // loop ends after that look, whether or not it took a step.
    if (!rhsReached() && rarest != IndexedClosure::kUnmentioned) {
        for (SchemeNumber number : schemes_.holding(rarest)) {
            const AttributeSetView names = schemes_.scheme(number).names;
            if (holdsAll(names, state_.lhs) && holdsAll(names, state_.rhs)) {
                lookAt(number, steps, false);
                break;
            }
        }
    }

    // Every name that can fire, once reached, sends the search to the schemes that hold it; a
    // scheme looked at since that name was reached already saw it.
    for (std::size_t head = 0; head < state_.reached.size() && !rhsReached(); ++head) {
        // `reached` grows while this loop runs, so names added by lookAt() are reached later in
        // the same loop.
        const LocalName name = state_.reached[head];
        if (!closure_.canFire(name)) {
            continue;
        }
        for (SchemeNumber number : schemes_.holding(name)) {
            // The stamp compares the look with reached[head]: a scheme looked at after this name
            // joined `reached` already had it in its share and is skipped.
            if (state_.notLookedAtSince(number, head)) {
                lookAt(number, steps, false);
                if (rhsReached()) {
                    break;
                }
            }
        }
    }
}

void DerivationSearch::restartFromLhs() {
    state_.restartFromLhs();
}

void DerivationSearch::lookAt(SchemeNumber number, std::vector<DerivationStep>& steps,
                              bool onlyNeeded) {
    const SchemeIndex::Scheme& scheme = schemes_.scheme(number);
    start_.clear();
    candidates_.clear();
    found_.clear();
    // start_ gets the scheme's reached names that can fire, candidates_ gets its unreached names
    // that can be derived, and ids that no dependency mentions go to neither.
    for (AttributeId id : scheme.names) {
        const LocalName name = closure_.localName(id);
        if (name == IndexedClosure::kUnmentioned) {
            continue;
        }
        if (state_.has(name, ExplanationState::kReached)) {
            if (closure_.canFire(name)) {
                start_.push_back(name);
            }
        } else if (closure_.canBeDerived(name)) {
            candidates_.push_back(name);
        }
    }
    // findInClosure fills found_ with the candidates that lie in the closure of start_.
    closure_.findInClosure(start_, candidates_, found_);
    const bool taken = onlyNeeded ? std::any_of(found_.begin(), found_.end(),
                                                [this](LocalName name) { return isNeeded(name); })
                                  : !found_.empty();
    if (taken) {
        DerivationStep step;
        step.scheme = scheme.position;
        // `from` is filled before the found names are reached, so it holds the scheme's ids
        // reached before the step, unmentioned lhs ids included, and never the ids the step adds.
        for (AttributeId id : scheme.names) {
            if (isReached(id)) {
                step.from.push_back(id);
            }
        }
        for (LocalName name : found_) {
            step.adds.push_back(closure_.id(name));
            state_.reach(name);
        }
        steps.push_back(std::move(step));
        // stepSchemes stays parallel to `steps`, so the shortening can take each step again from
        // its kept scheme.
        state_.stepSchemes.push_back(number);
    }
    // What the step added needs no second look here: the closure of the grown share is the same.
    state_.noteLookAt(number);
}

// `candidates_` gets the added names that are needed. The closure of the step's firing `from`
// names is then searched for them, and the start names it used (`used_`) are marked kNeeded. An
// earlier step, read next when walking backwards, is then kept if it adds one of those names.
bool DerivationSearch::markNeededShare(const DerivationStep& step) {
    candidates_.clear();
    for (AttributeId id : step.adds) {
        const LocalName name = closure_.localName(id);
        if (isNeeded(name)) {
            candidates_.push_back(name);
        }
    }
    // A step that adds nothing needed marks nothing and costs no closure.
    if (candidates_.empty()) {
        return false;
    }
    start_.clear();
    for (AttributeId id : step.from) {
        const LocalName name = closure_.localName(id);
        if (name != IndexedClosure::kUnmentioned && closure_.canFire(name)) {
            start_.push_back(name);
        }
    }
    found_.clear();
    used_.clear();
    closure_.findInClosure(start_, candidates_, found_, &used_);
    for (LocalName name : used_) {
        state_.mark(name, ExplanationState::kNeeded);
    }
    return true;
}

}  // namespace fdpreserve::internal
