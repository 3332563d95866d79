// AttributeSet: copying, emptying and walking in name order.
#include "attributes/attribute_set.h"

#include <algorithm>

namespace fdpreserve {

AttributeSet& AttributeSet::operator=(const AttributeSet& other) {
    if (this == &other) {
        return *this;
    }
    if (bits_.size() != other.bits_.size()) {
        bits_ = other.bits_;
        members_ = other.members_;
        return *this;
    }
    clear();
    for (AttributeId id : other.members_) {
        insertAttribute(id);
    }
    return *this;
}

void AttributeSet::clear() {
    for (AttributeId id : members_) {
        bits_[id >> 6] = 0;
    }
    members_.clear();
}

std::vector<AttributeId> AttributeSet::ids() const {
    std::vector<AttributeId> sorted = members_;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

}  // namespace fdpreserve
