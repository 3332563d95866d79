// AttributeNames: interning by open addressing over one byte arena.
#include "attributes/attribute_names.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace fdpreserve {
namespace {

// A fast multiplicative hash over eight bytes at a time; names are short and hashed once each
// time they are read, so this sits on the reading phase's hot path.
std::uint64_t hashBytes(std::string_view bytes) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
    std::uint64_t hash = bytes.size() * kMultiplier;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
        p += 8;
        left -= 8;
    }
    if (left != 0) {
        // The last one to seven bytes, read without a byte loop: two overlapping four-byte loads,
        // or the first, middle and last byte.
        std::uint64_t word;
        if (left >= 4) {
            std::uint32_t low;
            std::uint32_t high;
            std::memcpy(&low, p, 4);
            std::memcpy(&high, p + left - 4, 4);
            word = low | (std::uint64_t{high} << 32);
        } else {
            const auto byte = [p](std::size_t i) {
                return std::uint64_t{static_cast<unsigned char>(p[i])};
            };
            word = byte(0) | (byte(left / 2) << 8) | (byte(left - 1) << 16);
        }
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    }
    hash *= kMultiplier;
    return hash ^ (hash >> 32);
}

}  // namespace

AttributeNames::AttributeNames() {
    rehash(64);
}

AttributeId AttributeNames::intern(std::string_view name) {
    const std::uint64_t hash = hashBytes(name);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    while (AttributeId stored = slots_[slot].idPlusOne) {
        if (slots_[slot].tag == tag && this->name(stored - 1) == name) {
            return stored - 1;
        }
        slot = (slot + 1) & mask;
    }
    const std::size_t id = size();
    // The last id is kept free so that id + 1 always fits in a slot.
    if (id >= std::numeric_limits<AttributeId>::max() - 1) {
        throw std::length_error("too many distinct attribute names");
    }
    bytes_.append(name.data(), name.size());
    starts_.push_back(bytes_.size());
    slots_[slot] = {tag, static_cast<AttributeId>(id + 1)};
    if ((id + 1) * 2 > slots_.size()) {
        rehash(slots_.size() * 2);
    }
    return static_cast<AttributeId>(id);
}

void AttributeNames::rehash(std::size_t slotCount) {
    slots_.assign(slotCount, Slot{});
    const std::size_t mask = slotCount - 1;
    for (AttributeId id = 0; id < size(); ++id) {
        const std::uint64_t hash = hashBytes(name(id));
        std::size_t slot = hash & mask;
        while (slots_[slot].idPlusOne != 0) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = {static_cast<std::uint32_t>(hash >> 32), id + 1};
    }
}

std::vector<AttributeId> AttributeNames::sortByName() {
    std::vector<AttributeId> byName(size());
    std::iota(byName.begin(), byName.end(), AttributeId{0});
    // string_view compares through char_traits<char>, which orders bytes as unsigned values.
    std::sort(byName.begin(), byName.end(),
              [this](AttributeId a, AttributeId b) { return name(a) < name(b); });

    GrowingArray<char> bytes;
    bytes.reserve(bytes_.size());
    std::vector<std::uint64_t> starts;
    starts.reserve(starts_.size());
    starts.push_back(0);
    std::vector<AttributeId> newIdOf(size());
    for (std::size_t rank = 0; rank < byName.size(); ++rank) {
        std::string_view text = name(byName[rank]);
        bytes.append(text.data(), text.size());
        starts.push_back(bytes.size());
        newIdOf[byName[rank]] = static_cast<AttributeId>(rank);
    }
    bytes_ = std::move(bytes);
    starts_ = std::move(starts);
    rehash(slots_.size());
    return newIdOf;
}

}  // namespace fdpreserve
