// AttributeSetList: building, renumbering.
#include "attributes/attribute_set_list.h"

#include <algorithm>

namespace fdpreserve {

// The size word starts at zero and sits at openSet_, and count_ numbers sets from 1, so a mark
// left in lastSetOf_ by an earlier set never matches the new one.
void AttributeSetList::beginSet() {
    openSet_ = words_.size();
    words_.push_back(0);
    ++count_;
}

void AttributeSetList::markOpenSet() {
    const AttributeId* first = words_.data() + openSet_ + 1;
    // Runs once, when the open set holds kLookedOver - 1 names, so that markNew can catch a repeat
    // of any of them from then on.
    for (std::size_t i = 0; i + 1 < kLookedOver; ++i) {
        markNew(first[i]);
    }
}

bool AttributeSetList::markNew(AttributeId id) {
    if (id >= lastSetOf_.size()) {
        // Growing to at least double keeps repeated resizes cheap; new entries are 0, which no set
        // number equals.
        lastSetOf_.resize(std::max<std::size_t>(std::size_t{id} + 1, lastSetOf_.size() * 2), 0);
    }
    if (lastSetOf_[id] == count_) {
        return false;
    }
    lastSetOf_[id] = count_;
    return true;
}

void AttributeSetList::renumber(const std::vector<AttributeId>& newIdOf) {
    idLimit_ = 0;
    AttributeId* at = words_.data();
    AttributeId* const end = at + words_.size();
    // Each set is its size word followed by that many ids, so `last` is also where the next set's
    // size word sits.
    while (at != end) {
        AttributeId* first = at + 1;
        AttributeId* last = first + *at;
        for (AttributeId* id = first; id != last; ++id) {
            *id = newIdOf[*id];
            idLimit_ = std::max<std::size_t>(idLimit_, std::size_t{*id} + 1);
        }
        if (last - first <= 16) {
            // Scheme lines and dependency sides are mostly a few names: insertion sort wins.
            for (AttributeId* next = first + 1; next < last; ++next) {
                const AttributeId value = *next;
                AttributeId* hole = next;
                for (; hole != first && hole[-1] > value; --hole) {
                    *hole = hole[-1];
                }
                *hole = value;
            }
        } else {
            std::sort(first, last);
        }
        at = last;
    }
    // The marks hold old ids; nothing is inserted after renumbering, so they are let go.
    lastSetOf_ = {};
}

}  // namespace fdpreserve
