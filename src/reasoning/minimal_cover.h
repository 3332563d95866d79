// The minimal and canonical covers of a dependency list, found the textbook's way, with its steps.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "reasoning/dependency_list.h"
#include "reasoning/relation_closures.h"
#include "util/deadline.h"

namespace fdpreserve {

// lhs -> rhs of a cover; `from` is the index in the list of the dependency it came from (for a
// canonical one, of its first part).
struct CoverDependency {
    IdSet lhs;
    IdSet rhs;
    std::size_t from = 0;

    friend bool operator==(const CoverDependency&, const CoverDependency&) = default;
};

enum class CoverAction {
    split,       // a rhs of several names into one dependency per name (`names`)
    extraneous,  // a lhs name (`names`, one) dropped: `closure` is the closure of the lhs less it
    redundant,   // a dependency dropped: `closure` is its lhs's closure under the others kept
    merge,       // the canonical cover: dependencies of one lhs merged (`names`: the merged rhs)
};

// The `closure` of a step that shows none (a split or a merge).
inline constexpr std::size_t kNoClosure = std::numeric_limits<std::size_t>::max();

// One step, on the dependency `lhs` -> `rhs` as it stood, which came from list index
// `dependency`. `closure` indexes the cover's `closures`.
struct CoverStep {
    CoverAction action = CoverAction::split;
    std::size_t dependency = 0;
    IdSet lhs;
    IdSet rhs;
    IdSet names;
    std::size_t closure = kNoClosure;

    friend bool operator==(const CoverStep&, const CoverStep&) = default;
};

// The textbook's steps in this order: split every rhs into single names (a name that the lhs
// holds is dropped as trivial, as a redundant step); drop extraneous lhs names, dependency by
// dependency in file order and in each lhs in name order; drop redundant dependencies, in file
// order, each against the others still kept; then merge by lhs, in order of first appearance.
// So a list that is already minimal comes back as itself, in its own order.
struct MinimalCover {
    std::vector<CoverDependency> minimal;    // single names on the right
    std::vector<CoverDependency> canonical;  // the minimal one merged by lhs
    std::vector<CoverStep> steps;
    // Each closure that the steps show, once, in order of first use: the steps show a few closures
    // again and again (the closure of one name, for each lhs of two names that holds it).
    std::vector<IdSet> closures;

    friend bool operator==(const MinimalCover&, const MinimalCover&) = default;
};

// Polynomial: a closure per different lhs less a name, and per dependency, each counting against
// `deadline` when given. Every id must be below `universe`.
MinimalCover minimalCover(const DependencyList& dependencies, std::size_t universe,
                          Deadline* deadline = nullptr);
// The same, its closures under the list taken from `closures` (of `dependencies`), which other
// answers about the list share.
MinimalCover minimalCover(const DependencyList& dependencies, std::size_t universe,
                          ListClosures& closures, Deadline* deadline = nullptr);

}  // namespace fdpreserve
