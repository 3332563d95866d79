// NameClosures: a row of bits per name, taken by the counters when first needed, and the passes
// over the dependencies of several lhs names.
#include "reasoning/internal/name_closures.h"

#include <algorithm>
#include <bit>

namespace fdpreserve::internal {
namespace {

// Rows of every name in at most this many bytes: a universe of 2,048 names.
constexpr std::size_t kRowBytes = std::size_t{1} << 19;

}  // namespace

// A row takes the universe rounded up to whole words, so 2,048 names give 32 words each and 2,048
// × 32 × 8 bytes, exactly kRowBytes; 2,049 names give 33 words and no longer fit.
bool NameClosures::suits(std::size_t universe) {
    const std::size_t words = (universe + kBits - 1) / kBits;
    return universe * words * sizeof(Word) <= kRowBytes;
}

// Only dependencies whose lhs does not hold exactly one name are copied into the flat arrays. The
// offsets start at 0, so dependency d spans [lhsStart_[d], lhsStart_[d + 1]).
NameClosures::NameClosures(const DependencyList& dependencies, std::size_t universe)
    : counters_(dependencies, universe),
      words_((universe + kBits - 1) / kBits),
      rows_(universe * words_, 0),
      known_(universe, 0),
      set_(words_, 0) {
    lhsStart_.push_back(0);
    rhsStart_.push_back(0);
    for (const FunctionalDependency& dependency : dependencies) {
        if (dependency.lhs.size() != 1) {
            lhs_.insert(lhs_.end(), dependency.lhs.begin(), dependency.lhs.end());
            rhs_.insert(rhs_.end(), dependency.rhs.begin(), dependency.rhs.end());
            lhsStart_.push_back(lhs_.size());
            rhsStart_.push_back(rhs_.size());
        }
    }
}

// The row is filled from the counters' closure of the single name on first request and kept from
// then on. rows_ is never resized, so the returned pointer stays valid.
const NameClosures::Word* NameClosures::row(AttributeId id) {
    Word* row = &rows_[id * words_];
    if (known_[id] == 0) {
        const AttributeId start[] = {id};
        for (AttributeId reached : counters_.close(start)) {
            row[reached / kBits] |= Word{1} << (reached % kBits);
        }
        known_[id] = 1;
    }
    return row;
}

IdSet NameClosures::closeAll(const IdSet& start) {
    IdSet closure;
    if (start.empty()) {
        return closure;
    }
    // set_ is scratch shared by every call, so it must start empty each time.
    std::fill(set_.begin(), set_.end(), 0);
    for (AttributeId id : start) {
        unite(row(id));
    }
    // There is one more offset entry than there are dependencies of several names.
    const std::size_t several = lhsStart_.size() - 1;
    bool added = true;
    for (int pass = 0; added; ++pass) {
        // When four whole passes have each added a name, the counters close the original start
        // instead, and their queue is returned sorted.
        if (pass == kPasses) {
            counters_.close(start);
            return counters_.sortedClosure();
        }
        added = false;
        for (std::size_t d = 0; d < several; ++d) {
            bool holdsLhs = true;
            for (std::size_t i = lhsStart_[d]; i < lhsStart_[d + 1] && holdsLhs; ++i) {
                // An empty lhs leaves holdsLhs true, so such a dependency fires here for any start
                // that is not empty.
                holdsLhs = has(lhs_[i]);
            }
            if (!holdsLhs) {
                continue;
            }
            for (std::size_t i = rhsStart_[d]; i < rhsStart_[d + 1]; ++i) {
                if (!has(rhs_[i])) {
                    // Uniting the rhs name's row adds everything that name determines, not just
                    // the name itself.
                    unite(row(rhs_[i]));
                    added = true;
                }
            }
        }
    }
    // The bits are counted first so that the result is reserved once.
    std::size_t count = 0;
    for (Word bits : set_) {
        count += static_cast<std::size_t>(std::popcount(bits));
    }
    closure.reserve(count);
    for (std::size_t w = 0; w < words_; ++w) {
        // Clearing the lowest bit each step gives the ids in ascending order; for example, bit 3
        // of word 1 gives id 67.
        for (Word bits = set_[w]; bits != 0; bits &= bits - 1) {
            closure.push_back(static_cast<AttributeId>(
                w * kBits + static_cast<std::size_t>(std::countr_zero(bits))));
        }
    }
    return closure;
}

}  // namespace fdpreserve::internal
