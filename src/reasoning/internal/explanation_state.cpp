// ExplanationState: the marks of one explanation, and forgetting them.
#include "reasoning/internal/explanation_state.h"

namespace fdpreserve::internal {

ExplanationState::ExplanationState(std::size_t mentionedCount, std::size_t keptSchemeCount)
    : nameMarks_(mentionedCount, 0), lookedAt_(keptSchemeCount, 0) {
    reached.reserve(mentionedCount);
}

void ExplanationState::mark(LocalName name, std::uint8_t marks) {
    // A name joins marked_ only on its first mark, so marked_ holds each marked name once.
    if (nameMarks_[name] == 0) {
        marked_.push_back(name);
    }
    nameMarks_[name] |= marks;
}

void ExplanationState::reach(LocalName name) {
    if (has(name, kWantedByRhs)) {
        --missingCount;
    }
    mark(name, kReached);
    reached.push_back(name);
}

void ExplanationState::noteLookAt(SchemeNumber number) {
    if (lookedAt_[number] == 0) {
        looked_.push_back(number);
    }
    // The stamp is one more than the size, so 0 still means never. A look with 3 names reached
    // stores 4, and notLookedAtSince(number, 3) is then true, because reached[3] came after the
    // look.
    lookedAt_[number] = static_cast<std::uint32_t>(reached.size() + 1);
}

void ExplanationState::restartFromLhs() {
    // Only names past lhs lose kReached. kWantedByRhs, kNeeded and the look stamps are left as
    // they are.
    for (std::size_t i = lhsReached; i < reached.size(); ++i) {
        nameMarks_[reached[i]] &= static_cast<std::uint8_t>(~kReached);
    }
    reached.resize(lhsReached);
    missingCount = missingAtStart;
    stepSchemes.clear();
}

// Only the listed names and schemes are cleared, so the cost follows what this explanation
// touched.
void ExplanationState::reset() {
    for (LocalName name : marked_) {
        nameMarks_[name] = 0;
    }
    marked_.clear();
    for (SchemeNumber number : looked_) {
        lookedAt_[number] = 0;
    }
    looked_.clear();
    lhs = {};
    rhs = {};
    lhsHasUnmentioned = false;
    reached.clear();
    lhsReached = 0;
    missingCount = 0;
    missingAtStart = 0;
    stepSchemes.clear();
}

}  // namespace fdpreserve::internal
