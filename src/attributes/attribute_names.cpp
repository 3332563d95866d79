// AttributeNames: interning by open addressing over one byte arena.
#include "attributes/attribute_names.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace fdpreserve {
namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
constexpr std::size_t kShortName = 8;

std::uint64_t mix(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * kMultiplier;
    return hash ^ (hash >> 29);
}

// The bytes of a name of at most eight bytes in one word, read without a byte loop (two
// overlapping four-byte loads, or the first, middle and last byte). With the length, the word
// tells such a name apart from every other.
std::uint64_t packShortName(const char* p, std::size_t length) {
    if (length >= 4) {
        std::uint32_t low;
        std::uint32_t high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + length - 4, 4);
        return low | (std::uint64_t{high} << 32);
    }
    if (length == 0) {
        return 0;
    }
    const auto byte = [p](std::size_t i) {
        return std::uint64_t{static_cast<unsigned char>(p[i])};
    };
    return byte(0) | (byte(length / 2) << 8) | (byte(length - 1) << 16);
}

// The key a slot holds: the packed bytes of a short name, a hash of a longer one.
std::uint64_t keyOf(std::string_view name) {
    if (name.size() <= kShortName) {
        return packShortName(name.data(), name.size());
    }
    std::uint64_t hash = name.size() * kMultiplier;
    const char* p = name.data();
    std::size_t left = name.size();
    for (; left >= 8; p += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        hash = mix(hash, word);
    }
    return mix(hash, packShortName(p, left));
}

std::size_t firstSlot(std::uint64_t key, std::size_t length, std::size_t mask) {
    const std::uint64_t hash = mix(key, length) * kMultiplier;
    return (hash ^ (hash >> 32)) & mask;
}

}  // namespace

AttributeNames::AttributeNames() {
    rehash(64);
}

AttributeId AttributeNames::intern(std::string_view name) {
    const std::uint64_t key = keyOf(name);
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = firstSlot(key, name.size(), mask);
    while (AttributeId stored = slots_[slot].idPlusOne) {
        // A short name is settled by its key; a longer one only when its bytes agree too.
        if (slots_[slot].key == key &&
            slots_[slot].length == static_cast<std::uint32_t>(name.size()) &&
            (name.size() <= kShortName || this->name(stored - 1) == name)) {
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
    slots_[slot] = {key, static_cast<std::uint32_t>(name.size()), static_cast<AttributeId>(id + 1)};
    if ((id + 1) * 2 > slots_.size()) {
        rehash(slots_.size() * 2);
    }
    return static_cast<AttributeId>(id);
}

void AttributeNames::rehash(std::size_t slotCount) {
    slots_.assign(slotCount, Slot{});
    const std::size_t mask = slotCount - 1;
    for (AttributeId id = 0; id < size(); ++id) {
        const std::string_view text = name(id);
        const std::uint64_t key = keyOf(text);
        std::size_t slot = firstSlot(key, text.size(), mask);
        while (slots_[slot].idPlusOne != 0) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = {key, static_cast<std::uint32_t>(text.size()), id + 1};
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
