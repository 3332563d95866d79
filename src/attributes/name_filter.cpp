// NameFilter: sized to the dictionary, so that a bucket is rarely shared.
#include "attributes/name_filter.h"

#include <algorithm>
#include <bit>

namespace fdpreserve {
namespace {

// At least sixteen buckets per name keep false hits rare; the bounds keep a small filter in the
// first-level cache and a huge one (where nearly every name is held anyway) at one megabyte.
constexpr unsigned kFewestBits = 12;
constexpr unsigned kMostBits = 23;

unsigned bucketBitsFor(std::size_t nameCount) {
    // Capped first, so that the product cannot wrap where size_t has 32 bits.
    const std::size_t buckets = std::min(nameCount, std::size_t{1} << kMostBits) * 16;
    return std::clamp(static_cast<unsigned>(std::bit_width(buckets)), kFewestBits, kMostBits);
}

}  // namespace

NameFilter::NameFilter(const AttributeNames& names) {
    const unsigned bucketBits = bucketBitsFor(names.size());
    bits_.assign((std::size_t{1} << bucketBits) / 64, 0);
    shift_ = 64 - bucketBits;
    for (std::size_t id = 0; id < names.size(); ++id) {
        const std::string_view name = names.name(static_cast<AttributeId>(id));
        const std::size_t bucket = bucketOf(firstBytesWord(name.data(), name.size()), name.size());
        bits_[bucket / 64] |= std::uint64_t{1} << (bucket % 64);
    }
}

}  // namespace fdpreserve
