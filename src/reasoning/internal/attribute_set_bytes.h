// AttributeSetBytes: what the tuned closure and test need of an AttributeSet beyond its public
// face. Internal to the reasoning.
#pragma once

#include "attributes/attribute_set.h"

namespace fdpreserve::internal {

struct AttributeSetBytes {
    // One byte per id of the universe, not 0 exactly for the members: for scans that test many ids
    // in a row and keep the bytes at hand, since a byte store into the set could otherwise alias
    // the vector's own pointer and force a reload per test. Valid until the set is assigned to.
    static const unsigned char* held(const AttributeSet& set) { return set.held_.data(); }

    // Makes `target` hold exactly the names of `source`, both of one universe, at the cost of the
    // members of both rather than of two universe-sized copies: the closure assigns its start set
    // once per call (the sparse family of bench/compare.py shows it).
    static void assignMembers(AttributeSet& target, const AttributeSet& source) {
        target.clear();
        target.insertAllOf(source);
    }
};

}  // namespace fdpreserve::internal
