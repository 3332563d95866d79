// AttributeSet: the growing set of the reasoning (a closure, a reached set), over any number of
// names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "attributes/attribute_names.h"
#include "attributes/attribute_set_list.h"
#include "attributes/set_operations.h"

namespace fdpreserve {

// A set of attribute ids held two ways at once: one byte per id of the universe, for a membership
// test of one load and no shift (the closure's inner loop tests a dependency with little more; the
// sparse family of bench/compare.py), and the list of members, so that size, copying and emptying
// cost the number of members, not the number of names in the problem. The list grows with the
// members, so a set of a few names over millions costs a byte per name and no more. Ids must be
// below the universe size given at construction; ids() lists the members in id order, which is name
// order.
class AttributeSet {
  public:
    AttributeSet() = default;
    explicit AttributeSet(std::size_t universe) : held_(universe, 0), universe_(universe) {}

    // A copy or an assignment takes the source's universe and names.
    AttributeSet(const AttributeSet&) = default;
    AttributeSet(AttributeSet&&) noexcept = default;
    AttributeSet& operator=(AttributeSet&&) noexcept = default;
    AttributeSet& operator=(const AttributeSet& other);

    std::size_t size() const { return members_.size(); }
    bool empty() const { return members_.empty(); }
    // How many ids the set has room for.
    std::size_t universe() const { return universe_; }
    bool contains(AttributeId id) const { return held_[id] != 0; }

    // Adds `id` unless the set holds it already.
    void insertAttribute(AttributeId id) {
        if (held_[id] == 0) {
            held_[id] = 1;
            members_.push_back(id);
        }
    }

    // Removes every member, in time proportional to their number.
    void clear() {
        for (AttributeId id : members_) {
            held_[id] = 0;
        }
        members_.clear();
    }

    // The members in id order.
    std::vector<AttributeId> ids() const;
    // The members in no particular order, for walks whose result does not depend on it.
    AttributeSetView members() const { return members_; }
    // One byte per id of the universe, not 0 exactly for the members: for scans that test many
    // ids in a row and keep the bytes at hand. Valid until the set is assigned to.
    const unsigned char* heldBytes() const { return held_.data(); }

    friend bool operator==(const AttributeSet& a, const AttributeSet& b) {
        return a.ids() == b.ids();
    }

  private:
    std::vector<unsigned char> held_;
    std::vector<AttributeId> members_;
    std::size_t universe_ = 0;
};

inline AttributeSet& AttributeSet::operator=(const AttributeSet& other) {
    if (this == &other) {
        return *this;
    }
    if (universe() != other.universe()) {
        return *this = AttributeSet(other);
    }
    // Same universe: the closure assigns its start set once per call, and reusing the memory
    // instead of copying two universe-sized arrays keeps that at the cost of the members (the
    // sparse family of bench/compare.py shows it).
    clear();
    insertAll(*this, other.members());
    return *this;
}

inline bool containsAll(const AttributeSet& container, const AttributeSet& candidate) {
    return containsAll(container, candidate.members());
}
inline void insertAll(AttributeSet& target, const AttributeSet& source) {
    insertAll(target, source.members());
}

}  // namespace fdpreserve
