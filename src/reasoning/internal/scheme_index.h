// SchemeIndex: the schemes that can ever add a name to a reached set, found from each name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "attributes/attribute_set_list.h"
#include "reasoning/decomposition.h"
#include "reasoning/internal/indexed_closure.h"

namespace fdpreserve::internal {

// A step with a scheme adds names of the scheme that a dependency derives from what the reached
// set shares with it. So a scheme can add a name only when it holds a name that can fire, a name
// that can be derived, and two names that dependencies mention (with one, it either shares that
// name or nothing that fires). Only such schemes are kept: on a problem of millions of scheme
// lines and a few dependencies they are a few, and the index costs next to nothing.
class SchemeIndex {
  public:
    using SchemeNumber = std::uint32_t;  // among the kept schemes, in file order

    struct Scheme {
        std::size_t position;    // in the decomposition, from 0
        AttributeSetView names;  // a look at the decomposition's own storage
    };

    // Keeps looks into `decomposition`, which must outlive the index unchanged.
    SchemeIndex(const Decomposition& decomposition, const IndexedClosure& closure);

    std::size_t size() const { return schemes_.size(); }
    const Scheme& scheme(SchemeNumber number) const { return schemes_[number]; }

    // The kept schemes that hold `name`, any name that a dependency mentions, ascending (so in
    // file order). A name that can only be derived is held by few schemes where the lhs that
    // derives it is held by many, as a star's centre is.
    std::span<const SchemeNumber> holding(IndexedClosure::LocalName name) const {
        return {holders_.data() + holdersStart_[name],
                holdersStart_[name + 1] - holdersStart_[name]};
    }

  private:
    std::vector<Scheme> schemes_;
    std::vector<std::size_t> holdersStart_;  // over the mentioned names
    std::vector<SchemeNumber> holders_;
};

}  // namespace fdpreserve::internal
