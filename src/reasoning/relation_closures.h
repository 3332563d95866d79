// The closures a relation's exercises ask for: of every left side of its dependencies, and of a
// set with the textbook's steps.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "attributes/attribute_names.h"
#include "reasoning/dependency_list.h"
#include "util/deadline.h"

namespace fdpreserve {

// A set of ids, ascending without repeats, which is name order.
using IdSet = std::vector<AttributeId>;

// One step of a closure: dependency `dependency` (its index in the list) fired and added `adds`.
struct ClosureStep {
    std::size_t dependency = 0;
    IdSet adds;

    friend bool operator==(const ClosureStep&, const ClosureStep&) = default;
};

// The closure of `of` and how it grew.
struct ClosureWithSteps {
    IdSet of;
    IdSet closure;
    std::vector<ClosureStep> steps;

    friend bool operator==(const ClosureWithSteps&, const ClosureWithSteps&) = default;
};

namespace internal {
class NameClosures;
class SwitchableClosure;
}  // namespace internal

// Whole closures under one list, each start taken once: a relation's report shows the closures of
// its lhs, and its cover's steps those of the lhs less a name (a two-name lhs less one name is one
// name, asked again and again) and of the lhs of the dependencies dropped. Past a budget of bytes
// a closure is taken anew each time it is asked, as what it keeps is not shown anywhere.
class ListClosures {
  public:
    // Every id must be below `universe`; the list must outlive this. Each closure taken counts
    // against `deadline` when given.
    ListClosures(const DependencyList& dependencies, std::size_t universe,
                 Deadline* deadline = nullptr);
    ~ListClosures();
    ListClosures(const ListClosures&) = delete;
    ListClosures& operator=(const ListClosures&) = delete;

    // The closure of `start` (ascending), ascending; valid until the next call.
    const IdSet& of(const IdSet& start);

  private:
    // One of the two: rows of bits over a small universe, the counters over any other.
    std::unique_ptr<internal::NameClosures> rows_;
    std::unique_ptr<internal::SwitchableClosure> closure_;
    std::size_t cost_;
    Deadline* deadline_;
    std::map<IdSet, std::size_t> indexOf_;  // into kept_
    std::vector<IdSet> kept_;
    std::size_t bytesLeft_ = std::size_t{32} << 20;
    IdSet last_;
};

// The closure of `start` as the textbook computes it by hand: passes over the list in file order,
// each dependency whose lhs the result holds and whose rhs adds a name firing (a step), until a
// pass adds nothing. Every id must be below `universe`.
ClosureWithSteps closureWithSteps(const IdSet& start, const DependencyList& dependencies,
                                  std::size_t universe);

// The closure of each distinct lhs of the list, in order of first appearance (steps empty).
// Linear in the list per distinct lhs at most; what lhs share is computed once. Each closure
// counts against `deadline` when given.
std::vector<ClosureWithSteps> closuresOfLeftSides(const DependencyList& dependencies,
                                                  std::size_t universe,
                                                  Deadline* deadline = nullptr);
// The same, taken from `closures` (of `dependencies`).
std::vector<ClosureWithSteps> closuresOfLeftSides(const DependencyList& dependencies,
                                                  ListClosures& closures);

}  // namespace fdpreserve
