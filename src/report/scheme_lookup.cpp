// SchemeLookup: one walk to remember the checkpoints, then short walks from them.
#include "report/scheme_lookup.h"

#include <iterator>

namespace fdpreserve {

SchemeLookup::SchemeLookup(const Decomposition& decomposition) {
    std::size_t index = 0;
    for (auto at = decomposition.begin(); at != decomposition.end(); ++at, ++index) {
        if (index % kStride == 0) {
            checkpoints_.push_back(at);
        }
    }
}

AttributeSetView SchemeLookup::scheme(std::size_t index) const {
    auto at = checkpoints_[index / kStride];
    std::advance(at, static_cast<std::ptrdiff_t>(index % kStride));
    return *at;
}

}  // namespace fdpreserve
