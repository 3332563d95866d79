// AttributeNames: the dictionary that gives every distinct attribute name of a run one small id.
#pragma once

#include <cstdint>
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

    std::string_view name(AttributeId id) const {
        return {bytes_.data() + starts_[id],
                static_cast<std::size_t>(starts_[id + 1] - starts_[id])};
    }
    std::size_t size() const { return starts_.size() - 1; }

    // Renumbers the names so that ids follow name order: bytes compared as unsigned values, a
    // name before every longer name that begins with it. Returns the new id of every old id.
    std::vector<AttributeId> sortByName();

  private:
    // A slot of the open-addressing table. Its key is the name itself for a name of up to eight
    // bytes, so finding such a name never touches the byte arena.
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t length = 0;   // the low bits of the length; longer names compare their bytes
        AttributeId idPlusOne = 0;  // 0 when the slot is free
    };

    void rehash(std::size_t slotCount);

    GrowingArray<char> bytes_;              // every name, back to back
    std::vector<std::uint64_t> starts_{0};  // name i is bytes_[starts_[i], starts_[i + 1])
    std::vector<Slot> slots_;
};

}  // namespace fdpreserve
