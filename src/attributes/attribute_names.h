// AttributeNames: the dictionary that gives every distinct attribute name of a run one small id.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "util/growing_array.h"

namespace fdpreserve {

// The id of an attribute name. Once a run has put its names in name order, ids compare exactly
// as the names do, so every walk over sorted ids is a walk in name order.
using AttributeId = std::uint32_t;

// Interns byte strings. A name is any byte string, NUL bytes and the empty string included;
// two names are the same exactly when their bytes are.
class AttributeNames {
  public:
    AttributeNames();

    // Returns the id of `name`, giving a new name the next free id.
    AttributeId intern(std::string_view name);
    // The id of `name` when it has one; nothing is added. After sortByName, and until a new name
    // comes, by binary search.
    std::optional<AttributeId> find(std::string_view name) const;
    // intern for each of `names` in turn, the ids written to `ids`. Faster than one at a time: the
    // table slots of all of them are fetched from memory together.
    void internAll(std::span<const std::string_view> names, AttributeId* ids);

    std::string_view name(AttributeId id) const {
        return {bytes_.data() + starts_[id],
                static_cast<std::size_t>(starts_[id + 1] - starts_[id])};
    }
    std::size_t size() const { return starts_.size() - 1; }

    // Renumbers the names so that ids follow name order: bytes compared as unsigned values, a
    // name before every longer name that begins with it. Returns the new id of every old id. The
    // hash table is given up (a sorted run only looks names up now and then); intern builds it
    // again.
    std::vector<AttributeId> sortByName();

  private:
    // A slot of the open-addressing table: eight bytes, so that millions of distinct names cost
    // little (the distinct family of bench/compare.py). The tag is the upper half of the name's
    // hash and also places the slot, so growing the table never reads a name again; only names
    // whose tags agree compare their bytes.
    struct Slot {
        std::uint32_t tag = 0;
        AttributeId idPlusOne = 0;  // 0 when the slot is free
    };

    std::size_t firstSlot(std::uint32_t tag) const { return tag >> slotShift_; }
    AttributeId internTagged(std::string_view name, std::uint32_t tag);
    // Moves every slot into a table of 2^slotBits slots, 1 <= slotBits <= 32.
    void rehash(unsigned slotBits);
    // Puts `entry` in the first free slot from its tag's; the table must have one.
    void place(Slot entry);
    // A table of every name, after sortByName gave it up.
    void restoreTable();
    std::vector<AttributeId> idsInNameOrder() const;
    std::optional<AttributeId> findInNameOrder(std::string_view name) const;

    GrowingArray<char> bytes_;            // every name, back to back
    GrowingArray<std::uint64_t> starts_;  // name i is bytes_[starts_[i], starts_[i + 1])
    std::vector<Slot> slots_;             // empty once sorted by name, until a new name comes
    unsigned slotShift_ = 31;             // 32 less the number of bits of a slot index
};

}  // namespace fdpreserve
