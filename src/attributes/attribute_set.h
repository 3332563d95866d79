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

namespace internal {
struct AttributeSetBytes;
}  // namespace internal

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
    AttributeSet& operator=(const AttributeSet&) = default;
    AttributeSet& operator=(AttributeSet&&) noexcept = default;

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

    // Adds every name of `source`, whose ids must be below this set's universe.
    void insertAllOf(const AttributeSet& source) {
        for (AttributeId id : source.members_) {
            insertAttribute(id);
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

    friend bool operator==(const AttributeSet& a, const AttributeSet& b) {
        return a.ids() == b.ids();
    }

  private:
    // The closure's inner loop reads the membership bytes directly
    // (reasoning/internal/attribute_set_bytes.h).
    friend struct internal::AttributeSetBytes;

    std::vector<unsigned char> held_;
    std::vector<AttributeId> members_;
    std::size_t universe_ = 0;
};

}  // namespace fdpreserve
