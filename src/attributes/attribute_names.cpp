// AttributeNames: interning by open addressing over one byte arena.
#include "attributes/attribute_names.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>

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

// The upper half of a well-mixed hash of the name and its length.
std::uint32_t tagOf(std::string_view name) {
    const std::uint64_t hash = mix(keyOf(name), name.size()) * kMultiplier;
    return static_cast<std::uint32_t>(hash >> 32);
}

// The first eight bytes of a name as one number, the first byte highest, zeros past its end:
// names whose numbers differ are in the order of their numbers.
std::uint64_t orderKey(std::string_view name) {
    unsigned char first[8] = {};
    if (!name.empty()) {  // the empty name's data() may be null, which memcpy must never get
        std::memcpy(first, name.data(), std::min<std::size_t>(name.size(), 8));
    }
    std::uint64_t key = 0;
    for (const unsigned char byte : first) {
        key = (key << 8) | byte;
    }
    return key;
}

// Ids stay below this, so that the table, at most half full, needs at most 2^32 slots and a tag
// can place any slot.
constexpr std::size_t kMaxNames = std::size_t{1} << 31;

}  // namespace

AttributeNames::AttributeNames() {
    starts_.push_back(0);
    rehash(6);
}

AttributeId AttributeNames::intern(std::string_view name) {
    if (slots_.empty()) {
        restoreTable();
    }
    return internTagged(name, tagOf(name));
}

void AttributeNames::internAll(std::span<const std::string_view> names, AttributeId* ids) {
    if (slots_.empty()) {
        restoreTable();
    }
    constexpr std::size_t kBatch = 8;
    std::uint32_t tags[kBatch];
    for (std::size_t done = 0; done < names.size(); done += kBatch) {
        const std::size_t count = std::min(kBatch, names.size() - done);
        for (std::size_t i = 0; i < count; ++i) {
            tags[i] = tagOf(names[done + i]);
            __builtin_prefetch(&slots_[firstSlot(tags[i])]);
        }
        // A rehash in between only makes a later prefetch useless, never wrong.
        for (std::size_t i = 0; i < count; ++i) {
            ids[done + i] = internTagged(names[done + i], tags[i]);
        }
    }
}

std::optional<AttributeId> AttributeNames::find(std::string_view name) const {
    if (slots_.empty()) {
        return findInNameOrder(name);
    }
    const std::uint32_t tag = tagOf(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = firstSlot(tag); slots_[slot].idPlusOne != 0; slot = (slot + 1) & mask) {
        if (slots_[slot].tag == tag && this->name(slots_[slot].idPlusOne - 1) == name) {
            return slots_[slot].idPlusOne - 1;
        }
    }
    return std::nullopt;
}

AttributeId AttributeNames::internTagged(std::string_view name, std::uint32_t tag) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = firstSlot(tag);
    while (AttributeId stored = slots_[slot].idPlusOne) {
        if (slots_[slot].tag == tag && this->name(stored - 1) == name) {
            return stored - 1;
        }
        slot = (slot + 1) & mask;
    }
    const std::size_t id = size();
    if (id >= kMaxNames) {
        // More than an id can number: a size that no table can be allocated for, reported as
        // running out of memory is, in one line, by every program.
        throw std::bad_array_new_length();
    }
    bytes_.append(name.data(), name.size());
    starts_.push_back(bytes_.size());
    slots_[slot] = {tag, static_cast<AttributeId>(id + 1)};
    if ((id + 1) * 2 > slots_.size()) {
        rehash(32 - slotShift_ + 1);
    }
    return static_cast<AttributeId>(id);
}

void AttributeNames::rehash(unsigned slotBits) {
    std::vector<Slot> old(std::size_t{1} << slotBits);
    old.swap(slots_);
    slotShift_ = 32 - slotBits;
    for (const Slot& entry : old) {
        if (entry.idPlusOne != 0) {
            place(entry);
        }
    }
}

void AttributeNames::place(Slot entry) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = firstSlot(entry.tag);
    while (slots_[slot].idPlusOne != 0) {
        slot = (slot + 1) & mask;
    }
    slots_[slot] = entry;
}

std::vector<AttributeId> AttributeNames::sortByName() {
    // The table goes while the names are sorted and copied, which is when the most memory is held;
    // from here on a name is found by binary search, until a new name brings the table back.
    std::vector<Slot>().swap(slots_);
    std::vector<AttributeId> byName = idsInNameOrder();

    GrowingArray<char> bytes;
    bytes.reserve(bytes_.size());
    GrowingArray<std::uint64_t> starts;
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
    return newIdOf;
}

std::vector<AttributeId> AttributeNames::idsInNameOrder() const {
    // Sorting by the first eight bytes as one number decides almost every comparison without
    // reaching into the arena; only names that tie there compare their bytes.
    struct Ranked {
        std::uint64_t key;
        AttributeId id;
    };
    std::vector<Ranked> ranked(size());
    for (std::size_t id = 0; id < ranked.size(); ++id) {
        ranked[id] = {orderKey(name(static_cast<AttributeId>(id))), static_cast<AttributeId>(id)};
    }
    std::sort(ranked.begin(), ranked.end(),
              [](const Ranked& a, const Ranked& b) { return a.key < b.key; });
    for (auto run = ranked.begin(); run != ranked.end();) {
        const auto end = std::find_if(run, ranked.end(),
                                      [&](const Ranked& other) { return other.key != run->key; });
        if (end - run > 1) {
            // string_view compares through char_traits<char>, which orders bytes as unsigned.
            std::sort(run, end,
                      [this](const Ranked& a, const Ranked& b) { return name(a.id) < name(b.id); });
        }
        run = end;
    }
    std::vector<AttributeId> byName(ranked.size());
    for (std::size_t rank = 0; rank < ranked.size(); ++rank) {
        byName[rank] = ranked[rank].id;
    }
    return byName;
}

std::optional<AttributeId> AttributeNames::findInNameOrder(std::string_view wanted) const {
    std::size_t low = 0;
    std::size_t high = size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (name(static_cast<AttributeId>(middle)) < wanted) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low < size() && name(static_cast<AttributeId>(low)) == wanted) {
        return static_cast<AttributeId>(low);
    }
    return std::nullopt;
}

void AttributeNames::restoreTable() {
    unsigned slotBits = 6;
    while ((std::size_t{1} << slotBits) < 2 * (size() + 1)) {
        ++slotBits;
    }
    slots_.assign(std::size_t{1} << slotBits, Slot{});
    slotShift_ = 32 - slotBits;
    for (std::size_t id = 0; id < size(); ++id) {
        const auto attribute = static_cast<AttributeId>(id);
        place({tagOf(name(attribute)), attribute + 1});
    }
}

}  // namespace fdpreserve
