// AttributeSetList: building, renumbering.
#include "attributes/attribute_set_list.h"

#include <algorithm>

namespace fdpreserve {

void AttributeSetList::beginSet() {
    openSet_ = words_.size();
    words_.push_back(0);
    ++count_;
}

void AttributeSetList::insertAttribute(AttributeId id) {
    if (id >= lastSetOf_.size()) {
        lastSetOf_.resize(std::max<std::size_t>(id + 1, lastSetOf_.size() * 2), 0);
    }
    if (lastSetOf_[id] == count_) {
        return;
    }
    lastSetOf_[id] = count_;
    words_.push_back(id);
    ++words_[openSet_];
    idLimit_ = std::max<std::size_t>(idLimit_, std::size_t{id} + 1);
}

void AttributeSetList::renumber(const std::vector<AttributeId>& newIdOf) {
    idLimit_ = 0;
    AttributeId* at = words_.data();
    AttributeId* const end = at + words_.size();
    while (at != end) {
        AttributeId* first = at + 1;
        AttributeId* last = first + *at;
        for (AttributeId* id = first; id != last; ++id) {
            *id = newIdOf[*id];
            idLimit_ = std::max<std::size_t>(idLimit_, std::size_t{*id} + 1);
        }
        std::sort(first, last);
        at = last;
    }
    // The marks hold old ids; nothing is inserted after renumbering, so they are let go.
    lastSetOf_ = {};
}

}  // namespace fdpreserve
