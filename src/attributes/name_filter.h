// NameFilter: a quick, nearly always right "no" for names that a dictionary does not hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "attributes/attribute_names.h"

namespace fdpreserve {

// The first min(length, 8) bytes of a name in one little-endian word, the rest zero: what the
// filter looks at. Callers that may read eight bytes at `bytes` can form it with one load and a
// mask instead.
inline std::uint64_t firstBytesWord(const char* bytes, std::size_t length) {
    std::uint64_t word = 0;
    if (length != 0) {  // the empty name may have no bytes at all to point at
        std::memcpy(&word, bytes, length < 8 ? length : 8);
    }
    return word;
}

// A bit per bucket of a hash of a name's first eight bytes and its length, set for every name of
// the dictionary it was made from. Telling a scheme's names apart from the few that the
// dependencies name then costs one multiply and one bit test per name, against a whole table
// probe; only a name whose bit is set needs the dictionary's own look-up. Little memory: a few
// bits per held name.
class NameFilter {
  public:
    explicit NameFilter(const AttributeNames& names);

    // False only when the dictionary does not hold the name with these first bytes (as from
    // firstBytesWord) and this length.
    bool mayHold(std::uint64_t firstBytes, std::size_t length) const {
        const std::size_t bucket = bucketOf(firstBytes, length);
        return (bits_[bucket / 64] >> (bucket % 64) & 1) != 0;
    }

  private:
    std::size_t bucketOf(std::uint64_t firstBytes, std::size_t length) const {
        constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>(
            ((firstBytes ^ (std::uint64_t{length} << 56)) * kMultiplier) >> shift_);
    }

    std::vector<std::uint64_t> bits_;
    unsigned shift_;
};

}  // namespace fdpreserve
