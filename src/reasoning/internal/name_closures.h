// NameClosures: whole closures over a few names, as unions of the closures of single names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "reasoning/dependency_list.h"
#include "reasoning/internal/switchable_closure.h"
#include "reasoning/relation_closures.h"

namespace fdpreserve::internal {

// A relation's report shows the closure of every lhs and of every lhs less a name: on a list of a
// thousand dependencies over a hundred names, a thousand closures that each count off most of the
// list. Here the closure of each single name is taken once, by the counters, and kept as a row of
// bits; the closure of a set is the union of its names' rows, grown by the dependencies of several
// lhs names whose lhs it holds (each adding the rows of its rhs), pass after pass until none adds a
// name. The union of closed sets is closed under the dependencies of one lhs name, so only those
// of several need passes, and a row adds all that a name determines at once, so a pass or two
// ends it. When the passes go on (a long chain of such dependencies), the counters take over.
class NameClosures {
  public:
    // Whether the rows of every name fit: a small universe, the rows at most a few megabytes.
    static bool suits(std::size_t universe);

    NameClosures(const DependencyList& dependencies, std::size_t universe);

    // The closure of `start` (ids ascending), ascending. As attributeClosure, the closure of an
    // empty start is empty, and a dependency with an empty lhs fires for any other start.
    IdSet closeAll(const IdSet& start);

  private:
    using Word = std::uint64_t;
    static constexpr std::size_t kBits = 64;
    static constexpr int kPasses = 4;

    const Word* row(AttributeId id);
    void unite(const Word* other) {
        for (std::size_t w = 0; w < words_; ++w) {
            set_[w] |= other[w];
        }
    }
    bool has(AttributeId id) const { return ((set_[id / kBits] >> (id % kBits)) & 1U) != 0; }

    SwitchableClosure counters_;
    std::size_t words_;
    std::vector<Word> rows_;  // over the names: its closure, once `known_`
    std::vector<unsigned char> known_;
    // The dependencies whose lhs holds no name or several: lhs and rhs of dependency i at
    // [lhsStart_[i], lhsStart_[i + 1]) and likewise.
    std::vector<AttributeId> lhs_;
    std::vector<std::size_t> lhsStart_;
    std::vector<AttributeId> rhs_;
    std::vector<std::size_t> rhsStart_;
    std::vector<Word> set_;
};

}  // namespace fdpreserve::internal
