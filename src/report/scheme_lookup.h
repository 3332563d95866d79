// SchemeLookup: a scheme of a Decomposition found by its index.
#pragma once

#include <cstddef>
#include <vector>

#include "attributes/attribute_set_list.h"
#include "reasoning/decomposition.h"

namespace fdpreserve {

// A decomposition is a list walked from first to last; a report that names the schemes of
// derivation steps needs them by index. A position is remembered every kStride schemes, so a
// lookup walks fewer than kStride schemes and a problem of millions of schemes costs a few bytes
// per thousand schemes, not an entry per scheme.
class SchemeLookup {
  public:
    static constexpr std::size_t kStride = 64;

    // `decomposition` must outlive the lookup.
    explicit SchemeLookup(const Decomposition& decomposition);

    // The scheme at `index`, which must be below the decomposition's size.
    AttributeSetView scheme(std::size_t index) const;

  private:
    std::vector<AttributeSetList::Iterator> checkpoints_;  // scheme k * kStride, for every k
};

}  // namespace fdpreserve
