// AttributeSet: the growing set of the reasoning (a closure, a reached set), over any number of
// names.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "attributes/attribute_names.h"
#include "attributes/attribute_set_list.h"

namespace fdpreserve {

// A set of attribute ids held two ways at once: one bit per id of the universe, for a membership
// test of one load, and the list of members, so that size, copying and emptying cost the number of
// members, not the number of names in the problem. Ids must be below the universe size given at
// construction; ids() lists the members in id order, which is name order.
class AttributeSet {
  public:
    static constexpr bool kHeldInRegisters = false;

    AttributeSet() = default;
    explicit AttributeSet(std::size_t universe)
        : bits_((universe + 63) / 64, 0), members_(universe), words_(bits_.size()) {}

    // Copying keeps the universe; assigning into a set of the same universe reuses its memory.
    AttributeSet(const AttributeSet&) = default;
    AttributeSet(AttributeSet&&) noexcept = default;
    AttributeSet& operator=(AttributeSet&&) noexcept = default;
    AttributeSet& operator=(const AttributeSet& other) {
        if (this != &other) {
            if (words_ == other.words_) {
                clear();
                for (AttributeId id : other.members()) {
                    insertAttribute(id);
                }
            } else {
                bits_ = other.bits_;
                members_ = other.members_;
                size_ = other.size_;
                words_ = other.words_;
            }
        }
        return *this;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // How many ids the set has room for.
    std::size_t universe() const { return members_.size(); }
    bool contains(AttributeId id) const { return (bits_[id >> 6] >> (id & 63)) & 1U; }

    // Adds `id` unless the set holds it already.
    void insertAttribute(AttributeId id) {
        std::uint64_t& word = bits_[id >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (id & 63);
        if ((word & bit) == 0) {
            word |= bit;
            members_[size_++] = id;
        }
    }

    // Removes every member, in time proportional to their number.
    void clear() {
        for (AttributeId id : members()) {
            bits_[id >> 6] = 0;
        }
        size_ = 0;
    }

    // The members in id order.
    std::vector<AttributeId> ids() const;
    // The members in no particular order, for walks whose result does not depend on it.
    AttributeSetView members() const { return {members_.data(), size_}; }

    friend bool operator==(const AttributeSet& a, const AttributeSet& b) {
        return a.ids() == b.ids();
    }

  private:
    std::vector<std::uint64_t> bits_;
    std::vector<AttributeId> members_;  // room for the whole universe; the first size_ are members
    std::size_t size_ = 0;
    std::size_t words_ = 0;  // bits_.size(), kept at hand for the assignment's test
};

// The operations the reasoning performs on sets; the names say which set is read and which grows.
inline bool containsAll(const AttributeSet& container, AttributeSetView candidate) {
    for (AttributeId id : candidate) {
        if (!container.contains(id)) {
            return false;
        }
    }
    return true;
}
inline bool containsAll(const AttributeSet& container, const AttributeSet& candidate) {
    return containsAll(container, candidate.members());
}
inline void insertAll(AttributeSet& target, AttributeSetView source) {
    for (AttributeId id : source) {
        target.insertAttribute(id);
    }
}
inline void insertAll(AttributeSet& target, const AttributeSet& source) {
    insertAll(target, source.members());
}
// Inserts into `target` every name that both `first` and `second` hold; the target keeps its names.
// Like a walk over two sorted ranges, it ends at once when either set is empty.
inline void intersectInto(AttributeSetView first, const AttributeSet& second,
                          AttributeSet& target) {
    if (second.empty() || first.empty()) {
        return;
    }
    // Most small sets share nothing with `second`. Testing up to four ids without a branch (an
    // index past the end is clamped to the last id, tested twice) saves the mispredicted loop
    // exit that sets of varying length cost in the preservation test's walk over the schemes.
    const std::size_t last = first.size() - 1;
    if (last < 4) {
        // Bits, not booleans, so that the four tests are combined without short-circuit branches.
        const auto bit = [&](std::size_t i) {
            return static_cast<unsigned>(second.contains(first[std::min(i, last)]));
        };
        const unsigned any = bit(0) | bit(1) | bit(2) | bit(3);
        if (any == 0) {
            return;
        }
    }
    for (AttributeId id : first) {
        if (second.contains(id)) {
            target.insertAttribute(id);
        }
    }
}

}  // namespace fdpreserve
