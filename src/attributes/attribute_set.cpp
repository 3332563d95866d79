// AttributeSet: walking in name order.
#include "attributes/attribute_set.h"

#include <algorithm>

namespace fdpreserve {

std::vector<AttributeId> AttributeSet::ids() const {
    std::vector<AttributeId> sorted(members().begin(), members().end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

}  // namespace fdpreserve
