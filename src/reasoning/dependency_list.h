// DependencyList: the functional dependencies of the problem, in file order.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

#include "attributes/attribute_names.h"
#include "attributes/attribute_set_list.h"

namespace fdpreserve {

// One functional dependency lhs -> rhs, as a look at the sets held by its list.
struct FunctionalDependency {
    AttributeSetView lhs;  // the determinant
    AttributeSetView rhs;
};

// Appended to while the problem is read, then walked from first to last. A dependency that
// repeats an earlier one is a dependency of its own.
class DependencyList {
  public:
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = FunctionalDependency;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = FunctionalDependency;

        Iterator() = default;
        explicit Iterator(AttributeSetList::Iterator at) : at_(at) {}
        FunctionalDependency operator*() const {
            AttributeSetList::Iterator rhs = std::next(at_);
            return {*at_, *rhs};
        }
        Iterator& operator++() {
            std::advance(at_, 2);
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator&) const = default;

      private:
        AttributeSetList::Iterator at_;
    };

    // Appends the dependency lhsText -> rhsText, each side read by parseAttributeList; the left
    // side is read first.
    void appendParsed(std::string_view lhsText, std::string_view rhsText, AttributeNames& names);

    // Appends the dependency lhs -> rhs as given: any sets of ids, an empty lhs included, which no
    // problem file gives.
    void append(AttributeSetView lhs, AttributeSetView rhs);

    std::size_t size() const { return sides_.size() / 2; }
    bool empty() const { return sides_.empty(); }
    Iterator begin() const { return Iterator(sides_.begin()); }
    Iterator end() const { return Iterator(sides_.end()); }

    // One more than the largest id on either side of any dependency; 0 when there is none.
    std::size_t idLimit() const { return sides_.idLimit(); }
    // Replaces every id by newIdOf[id] and sorts every side (AttributeSetList::renumber).
    void renumber(const std::vector<AttributeId>& newIdOf) { sides_.renumber(newIdOf); }

  private:
    // Each left side directly followed by its right side.
    AttributeSetList sides_;
};

}  // namespace fdpreserve
