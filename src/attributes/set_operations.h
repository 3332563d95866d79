// The operations of the reasoning on any working set: containsAll, insertAll, intersectInto.
#pragma once

#include "attributes/attribute_names.h"
#include "attributes/attribute_set_list.h"

namespace fdpreserve {

// `Set` is a working set (AttributeSet, SmallAttributeSet) with contains and insertAttribute; the
// argument names say which set is read and which grows.

// True when `container` holds every name of `candidate`; true for an empty candidate.
template <class Set>
bool containsAll(const Set& container, AttributeSetView candidate) {
    for (AttributeId id : candidate) {
        if (!container.contains(id)) {
            return false;
        }
    }
    return true;
}

// Inserts every name of `source` into `target`: the target becomes the union of both.
template <class Set>
void insertAll(Set& target, AttributeSetView source) {
    for (AttributeId id : source) {
        target.insertAttribute(id);
    }
}

// Inserts into `target` every name that both `first` and `second` hold; the target keeps the
// names that it held.
template <class Set>
void intersectInto(AttributeSetView first, const Set& second, Set& target) {
    for (AttributeId id : first) {
        if (second.contains(id)) {
            target.insertAttribute(id);
        }
    }
}

}  // namespace fdpreserve
