// The candidate keys of a relation: R is every id below the universe.
#pragma once

#include <cstddef>
#include <vector>

#include "reasoning/dependency_list.h"
#include "reasoning/relation_closures.h"

namespace fdpreserve {

// Every candidate key of R (each ascending, in name order: setComesBefore), and the prime names
// (in some key). The number of keys can be exponential, so the enumeration is output-sensitive
// and runs under a budget of work (closures counted, so the same problem always gets the same
// answer); past it `workedOut` is false, `keys` holds the keys found so far (always one at least,
// oneKeyOfRelation's, which takes polynomial time and no budget) and `prime` their names, which
// are prime for certain.
struct RelationKeys {
    bool workedOut = true;
    std::vector<IdSet> keys;
    IdSet prime;

    friend bool operator==(const RelationKeys&, const RelationKeys&) = default;
};

inline constexpr std::size_t kRelationKeyBudget = 1000000;

// The keys of R = {0, ..., universe - 1} under `dependencies`.
RelationKeys keysOfRelation(const DependencyList& dependencies, std::size_t universe,
                            std::size_t budget = kRelationKeyBudget);

// One candidate key of R, found in polynomial time: a superkey built upward (the names that no
// rhs holds, then each name in name order that those before do not determine), shrunk name by
// name in name order.
IdSet oneKeyOfRelation(const DependencyList& dependencies, std::size_t universe);

}  // namespace fdpreserve
