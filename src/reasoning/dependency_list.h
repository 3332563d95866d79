// DependencyList: the functional dependencies of the problem, in file order.
#pragma once

#include <cstddef>
#include <iterator>

#include "attributes/attribute_set_list.h"

namespace fdpreserve {

// One functional dependency lhs -> rhs, as a look at the sets held by its list.
struct FunctionalDependency {
    AttributeSetView lhs;  // the determinant
    AttributeSetView rhs;
};

// The dependencies' sides live in one list, each left side directly followed by its right side. A
// dependency that repeats an earlier one is a dependency of its own.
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

    // The list of sides: appending a dependency is appending its lhs and then its rhs here.
    AttributeSetList& sides() { return sides_; }
    const AttributeSetList& sides() const { return sides_; }

    std::size_t size() const { return sides_.size() / 2; }
    bool empty() const { return sides_.empty(); }
    Iterator begin() const { return Iterator(sides_.begin()); }
    Iterator end() const { return Iterator(sides_.end()); }

  private:
    AttributeSetList sides_;
};

}  // namespace fdpreserve
