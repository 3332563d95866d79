// Bernstein's synthesis of a third-normal-form decomposition from a canonical cover.
#pragma once

#include <cstddef>
#include <vector>

#include "reasoning/minimal_cover.h"

namespace fdpreserve {

// A scheme of the synthesis: its names, the canonical cover's dependencies it came from (indexes,
// ascending), and whether it is the key scheme added because no other holds a key.
struct SynthesizedScheme {
    IdSet names;
    std::vector<std::size_t> from;
    bool key = false;

    friend bool operator==(const SynthesizedScheme&, const SynthesizedScheme&) = default;
};

// A scheme per lhs of the canonical cover with what it determines there (lhs ∪ rhs), in the
// cover's order; a scheme that another holds is dropped (its `from` joins the holder's; of two
// equal ones the first stays); then `key`, a candidate key of R, as a scheme of its own when no
// scheme holds a key of R. Lossless, dependency-preserving and every scheme in 3NF.
std::vector<SynthesizedScheme> synthesizeThirdNormalForm(const MinimalCover& cover,
                                                         const IdSet& key, std::size_t universe);

}  // namespace fdpreserve
