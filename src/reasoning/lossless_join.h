// The lossless-join test: whether joining the projections of every relation that satisfies the
// dependencies onto the schemes gives that relation back, decided by the chase, with a
// certificate either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "attributes/attribute_names.h"
#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"
#include "util/deadline.h"

namespace fdpreserve {

// What one merge of a chase step did to the cells of a name in its two rows.
enum class ChaseEffect : std::uint8_t {
    firstGetsA,     // the first row's symbol became a (the second row held a)
    secondGetsA,    // the second row's symbol became a
    symbolsJoined,  // neither held a: their two symbols became one
};

// One step of the chase: the rows `firstRow` < `secondRow` (indexes into the decomposition, a row
// per scheme) agree on the lhs of dependency `dependency` (its index in the list), so their
// symbols for `names` (ids of its rhs, ascending) are made one; effects[i] says how for names[i].
// Replayed in order from the starting tableau, each step finds its rows agreeing on the lhs and
// its names' symbols still apart.
struct ChaseStep {
    std::size_t dependency = 0;
    std::size_t firstRow = 0;
    std::size_t secondRow = 0;
    std::vector<AttributeId> names;
    std::vector<ChaseEffect> effects;

    friend bool operator==(const ChaseStep&, const ChaseStep&) = default;
};

// A cell of the final tableau that differs from the starting one, where row r holds a for the
// names of scheme r and a symbol of its own for every other name: `symbol` 0 is a; any other value
// numbers a symbol that at least two rows share, numbered from 1 in order of first appearance
// (row by row, names ascending).
struct TableauCell {
    // Twelve bytes: a lossy chain or star changes cells by the square of its length.
    std::uint32_t row = 0;
    AttributeId name = 0;
    std::uint32_t symbol = 0;

    friend bool operator==(const TableauCell&, const TableauCell&) = default;
};

// The answer and its certificate. R is every name of the universe.
//
// Lossless: `row` ends with a for every name, and `steps` are the chase steps that lead there (the
// others left out); `changes` is empty.
//
// Lossy: `changes` (sorted by row, then name) turn the starting tableau into the final one, a
// relation that satisfies every dependency, holds a in every row's own scheme and has no row of
// all a, while the join of its projections holds that row. `steps` is empty and `row` 0.
//
// `uncovered` (ascending) lists the names of R that no scheme holds; when it is not empty the join
// is lossy for that reason alone, as no row can hold a for such a name.
struct LosslessJoin {
    bool lossless = false;
    std::vector<AttributeId> uncovered;
    std::vector<ChaseStep> steps;
    std::size_t row = 0;
    std::vector<TableauCell> changes;

    friend bool operator==(const LosslessJoin&, const LosslessJoin&) = default;
};

// Decides whether the join of `decomposition` is lossless under `dependencies`, over R = the ids
// below `universe` (every id of both lists must be below it). Dependencies with an empty lhs are
// allowed: every two rows agree on it. The chase looks only at the cells that can change: a row
// joins it once it holds a name of some lhs, a name once some dependency holds it, so a problem of
// millions of schemes that no dependency touches costs one pass over them. Before any tableau, a
// row is sought whose scheme's closure under the dependencies that lie in some scheme is every
// name: that row ends all a by steps that each change it alone, and a long chain or a star is
// decided by one closure of its length.
//
// When `completeRow` is given, R also holds names without an id, which no dependency holds and so
// no step changes: only a row r with completeRow(r) holds a for every one of them from the start,
// and only such a row can end with a for every name. It is asked only of rows that hold a for
// every id, or that hold every name that the dependencies lying in a scheme cannot derive, which
// most problems have none of.
//
// The chase counts a unit against `deadline`, when given, for every row it looks at anew.
LosslessJoin decideLosslessJoin(const Decomposition& decomposition,
                                const DependencyList& dependencies, std::size_t universe,
                                const std::function<bool(std::size_t)>& completeRow = {},
                                Deadline* deadline = nullptr);

// The textbook's short reason for two schemes R1 and R2: the closure of their common names under
// the dependencies holds R1 - R2 (`determinesFirstRest`), R2 - R1 (`determinesSecondRest`),
// both, or neither. When the two schemes hold every name, the join is lossless exactly when one
// of the two holds.
struct TwoSchemeReason {
    std::vector<AttributeId> common;      // R1 and R2, ascending
    std::vector<AttributeId> firstRest;   // R1 - R2, ascending
    std::vector<AttributeId> secondRest;  // R2 - R1, ascending
    bool determinesFirstRest = false;
    bool determinesSecondRest = false;

    friend bool operator==(const TwoSchemeReason&, const TwoSchemeReason&) = default;
};

// The reason for a decomposition of exactly two schemes.
TwoSchemeReason twoSchemeReason(const Decomposition& decomposition,
                                const DependencyList& dependencies, std::size_t universe);

}  // namespace fdpreserve
