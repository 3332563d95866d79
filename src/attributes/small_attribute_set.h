// SmallAttributeSet: a set of attribute ids below 64 * Words, as that many machine words.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "attributes/attribute_names.h"
#include "attributes/attribute_set_list.h"
#include "attributes/set_operations.h"

namespace fdpreserve {

// While a problem has at most a few hundred names, a whole set fits in one to four words: copying
// is a few moves, an inclusion test is a masked compare per word and the size a population count,
// which is what keeps the closure's inner loop at a handful of instructions per dependency.
template <std::size_t Words>
class SmallAttributeSet {
  public:
    static constexpr std::size_t kCapacity = 64 * Words;

    std::size_t size() const {
        std::size_t count = 0;
        for (std::uint64_t word : words_) {
            count += static_cast<std::size_t>(std::popcount(word));
        }
        return count;
    }
    bool contains(AttributeId id) const { return (words_[id >> 6] >> (id & 63)) & 1U; }
    // Adds `id`, which must be below kCapacity.
    void insertAttribute(AttributeId id) { words_[id >> 6] |= std::uint64_t{1} << (id & 63); }
    void clear() { words_ = {}; }

    // Whether this set holds every name of `candidate`: a masked compare and an or per word.
    bool holdsAllOf(const SmallAttributeSet& candidate) const {
        std::uint64_t missing = 0;
        for (std::size_t i = 0; i < Words; ++i) {
            missing |= candidate.words_[i] & ~words_[i];
        }
        return missing == 0;
    }
    // Adds every name of `source`: an or per word.
    void insertAllOf(const SmallAttributeSet& source) {
        for (std::size_t i = 0; i < Words; ++i) {
            words_[i] |= source.words_[i];
        }
    }

    friend bool operator==(const SmallAttributeSet&, const SmallAttributeSet&) = default;

  private:
    std::array<std::uint64_t, Words> words_{};
};

template <std::size_t Words>
SmallAttributeSet<Words> toSmallAttributeSet(AttributeSetView ids) {
    SmallAttributeSet<Words> set;
    insertAll(set, ids);
    return set;
}

}  // namespace fdpreserve
