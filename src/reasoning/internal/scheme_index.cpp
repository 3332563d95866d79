// SchemeIndex: one walk over the decomposition, then the index over the schemes kept.
#include "reasoning/internal/scheme_index.h"

#include <limits>
#include <new>

namespace fdpreserve::internal {

SchemeIndex::SchemeIndex(const Decomposition& decomposition, const IndexedClosure& closure) {
    std::size_t position = 0;
    for (AttributeSetView names : decomposition) {
        std::size_t mentioned = 0;
        bool canFire = false;
        bool canBeDerived = false;
        for (AttributeId id : names) {
            const IndexedClosure::LocalName name = closure.localName(id);
            if (name != IndexedClosure::kUnmentioned) {
                ++mentioned;
                canFire = canFire || closure.canFire(name);
                canBeDerived = canBeDerived || closure.canBeDerived(name);
            }
        }
        if (mentioned >= 2 && canFire && canBeDerived) {
            schemes_.push_back({position, names});
        }
        ++position;
    }
    if (schemes_.size() >= std::numeric_limits<SchemeNumber>::max()) {
        // More than an id can number: a size that no table can be allocated for, reported as
        // running out of memory is, in one line, by every program.
        throw std::bad_array_new_length();
    }

    const std::size_t mentionedCount = closure.mentionedCount();
    holdersStart_.assign(mentionedCount + 1, 0);
    for (const Scheme& scheme : schemes_) {
        for (AttributeId id : scheme.names) {
            const IndexedClosure::LocalName name = closure.localName(id);
            if (name != IndexedClosure::kUnmentioned) {
                ++holdersStart_[name + 1];
            }
        }
    }
    for (std::size_t name = 0; name < mentionedCount; ++name) {
        holdersStart_[name + 1] += holdersStart_[name];
    }
    holders_.resize(holdersStart_[mentionedCount]);
    std::vector<std::size_t> next(holdersStart_.begin(), holdersStart_.end() - 1);
    for (SchemeNumber number = 0; number < schemes_.size(); ++number) {
        for (AttributeId id : schemes_[number].names) {
            const IndexedClosure::LocalName name = closure.localName(id);
            if (name != IndexedClosure::kUnmentioned) {
                holders_[next[name]++] = number;
            }
        }
    }
}

}  // namespace fdpreserve::internal
