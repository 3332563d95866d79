// AttributeSetList: an ordered, append-only list of attribute sets laid out in one flat array.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "attributes/attribute_names.h"
#include "util/growing_array.h"

namespace fdpreserve {

// A read-only look at one set of a list: its ids, ascending and without duplicates once the list
// has been put in name order.
using AttributeSetView = std::span<const AttributeId>;

// The sets of a list sit back to back in one array, each as its size followed by its ids, so a
// list of millions of small sets costs a few bytes per name and no allocation per set. The list is
// only appended to and walked from first to last, as the run needs.
class AttributeSetList {
  public:
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = AttributeSetView;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = AttributeSetView;

        Iterator() = default;
        explicit Iterator(const AttributeId* at) : at_(at) {}
        AttributeSetView operator*() const { return {at_ + 1, at_[0]}; }
        Iterator& operator++() {
            at_ += 1 + at_[0];
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator&) const = default;

      private:
        const AttributeId* at_ = nullptr;
    };

    // Opens a new, empty set at the end of the list; insertAttribute fills it.
    void beginSet();
    // Adds `id` to the set opened last, unless that set already holds it.
    void insertAttribute(AttributeId id) {
        const std::size_t held = words_[openSet_];
        // Sets are mostly a few names, where a look at them finds a repeat at once; only a long
        // set marks its names, so a file of millions of distinct names needs no marks at all.
        if (held >= kLookedOver) {
            if (!markNew(id)) {
                return;
            }
        } else {
            const AttributeId* first = words_.data() + openSet_ + 1;
            for (std::size_t i = 0; i < held; ++i) {
                if (first[i] == id) {
                    return;
                }
            }
            if (held + 1 == kLookedOver) {
                markOpenSet();
                markNew(id);
            }
        }
        words_.push_back(id);
        ++words_[openSet_];
        idLimit_ = std::max<std::size_t>(idLimit_, std::size_t{id} + 1);
    }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Iterator begin() const { return Iterator(words_.data()); }
    Iterator end() const { return Iterator(words_.data() + words_.size()); }

    // One more than the largest id in any set; 0 when no set holds a name.
    std::size_t idLimit() const { return idLimit_; }

    // Replaces every id by newIdOf[id] and sorts each set, as the run does once every name is
    // known and the names have been put in name order.
    void renumber(const std::vector<AttributeId>& newIdOf);

  private:
    static constexpr std::size_t kLookedOver = 16;

    // Marks the names of the open set, which holds kLookedOver - 1 of them, as held by it.
    void markOpenSet();
    // Marks `id` as held by the open set; false when it was already.
    bool markNew(AttributeId id);

    GrowingArray<AttributeId> words_;
    std::size_t count_ = 0;
    std::size_t openSet_ = 0;  // where the size of the set opened last is stored
    std::size_t idLimit_ = 0;
    // For each id, the number (from 1) of the last long set it was inserted into: finds a
    // repeated name in one step however long the line, so a line of repeats costs no memory.
    std::vector<std::size_t> lastSetOf_;
};

}  // namespace fdpreserve
