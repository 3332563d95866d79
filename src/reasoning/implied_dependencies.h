// dependenciesNotImplied: the dependencies of one list that another list does not imply, the two
// lists read from different problems and compared by their names.
#pragma once

#include <cstddef>
#include <vector>

#include "attributes/attribute_names.h"
#include "reasoning/dependency_list.h"
#include "util/deadline.h"

namespace fdpreserve {

// The indexes, ascending, of the dependencies X->Y of `tested` that `given` does not imply: Y holds
// a name outside the closure of X under `given`. Each list's ids are those of its own dictionary
// (`testedNames`, `givenNames`), each side's ids ascending, as a Problem's are; a name is the same
// in both when its bytes are, and a name that `given` never mentions lies only in the closures of
// the sets that hold it. An empty X has the empty closure, as in attributeClosure.
//
// `given` is indexed once and each tested dependency takes one closure, which costs the index
// entries of the names it reaches and stops once its rhs is found; consecutive dependencies with
// one lhs share it (IndexedClosure). So a list of many dependencies is never walked whole per
// dependency.
// Each closure counts against `deadline`, when given.
std::vector<std::size_t> dependenciesNotImplied(const DependencyList& tested,
                                                const AttributeNames& testedNames,
                                                const DependencyList& given,
                                                const AttributeNames& givenNames,
                                                Deadline* deadline = nullptr);

}  // namespace fdpreserve
