// Problem: a whole problem file in name order, as every explanation and report reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "attributes/attribute_names.h"
#include "reading/line_index.h"
#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"

namespace fdpreserve {

// A problem file as the explanations and reports read it. Only the names that some dependency
// holds have ids: a name that none holds is never derived, never fires a dependency and is in
// every key of its scheme, so the reasoning needs none of them, and a file of millions of such
// names costs no name table. They are read again from their scheme's line when a report shows a
// scheme (problem/scheme_names.h). Ids follow name order, so every set lists its ids ascending and
// a walk over ids is a walk in name order; every scheme line is kept, cut to its names with ids,
// so scheme i and dependency j stand where problem_lines.h says. Made by readProblem, and it looks
// into the bytes it was read from, which must outlive it. What the verdict alone reads is a
// VerdictInput, which promises neither order nor lines.
struct Problem {
    AttributeNames names;         // the names that some dependency holds
    Decomposition decomposition;  // each scheme line, cut to those names
    DependencyList dependencies;
    LineIndex schemeLines;                     // each scheme line's bytes, for its other names
    std::vector<std::uint64_t> otherNameBits;  // a bit per scheme: its line holds another name

    // Every id of the problem is below this: the number of names that dependencies hold.
    std::size_t universe() const { return names.size(); }

    // Whether the line of scheme `scheme` holds a name without an id.
    bool holdsOtherNames(std::size_t scheme) const {
        return (otherNameBits[scheme / 64] >> (scheme % 64) & 1) != 0;
    }
};

}  // namespace fdpreserve
