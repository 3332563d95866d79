// SchemeAnalysis: one scheme on its own under the whole dependency list: the dependencies that
// hold inside it, its candidate keys and its normal form.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "attributes/attribute_names.h"
#include "attributes/attribute_set_list.h"
#include "reasoning/dependency_list.h"

namespace fdpreserve {

namespace internal {
class IndexedClosure;
class WorkBudget;
}  // namespace internal

// lhs -> rhs inside a scheme, with a single name on the right; lhs lists ids ascending, which is
// name order.
struct ProjectedDependency {
    std::vector<AttributeId> lhs;
    AttributeId rhs = 0;

    friend bool operator==(const ProjectedDependency&, const ProjectedDependency&) = default;
};

// Boyce-Codd normal form; else third normal form; else neither.
enum class NormalForm { boyceCodd, third, none };

// A scheme R on its own. Worked out: `projection` is a minimal cover of the dependencies that
// hold inside R (every X -> A with X and A in R and A in the closure of X under the whole list):
// single names on the right, no lhs name that can go, no dependency that the others imply, in
// name order (lhs names compared in turn, a shorter lhs before a longer one that begins with it,
// then rhs). `keys` are the candidate keys of R, each ascending, in the same order (the ids of
// them: names of R without an id are in every key, and a report adds them back). The normal
// form follows from the projection: Boyce-Codd when every lhs of it is a key or holds one, third
// when every one that is not has a key name (a prime name) on the right; `violation` is the first
// dependency of `projection` that breaks the form next above the one R has, so a third-normal-
// form scheme shows an lhs that is not a key, and a scheme in neither also a right side that is
// in no key. Not worked out: the work would have passed the budget; only `workedOut` is
// meaningful then.
//
// Of R's minimal covers, `projection` is this one: start from every X -> A of the projection with
// no lhs name that can go, and drop, one at a time, each that those still kept imply, trying the
// widest lhs first and, among lhs of one width, the later in name order first. So where A,B->C and
// D->C each follow from the rest, A,B->C goes and D->C stays. The cover depends only on what holds
// inside R, never on how the file writes it, and need not have the fewest dependencies: the cycle
// A->B, B->C, C->A gives A->B; A->C; B->A; C->A.
struct SchemeAnalysis {
    bool workedOut = false;
    std::vector<ProjectedDependency> projection;
    std::vector<std::vector<AttributeId>> keys;
    NormalForm normalForm = NormalForm::boyceCodd;
    std::optional<ProjectedDependency> violation;

    friend bool operator==(const SchemeAnalysis&, const SchemeAnalysis&) = default;
};

// Works out schemes one at a time under one dependency list. The projection and the keys of a
// scheme can be exponential in its names, so each scheme gets a budget of work, and all of them
// share `reportBudget`, so that no report is slow however many schemes it holds: while some of it
// is left, a scheme whose names that some dependency holds number at most kAlwaysWorkedOut is
// worked out whatever it costs (which its few names bound), one with more than 64 such names
// never, and the rest while their work fits `budget` units and what is left; every scheme's work
// is taken from what is left, and once nothing is, no scheme is worked out. A scheme that no
// dependency fires inside costs nothing and is always worked out. A unit is about a microsecond: a
// closure under up to 256 dependencies, the list's or a scheme's cover, costs one, a closure under
// more one for every 256. Names of a scheme that no dependency holds cost nothing: they are in
// every key and in no projected dependency. The same schemes asked in the same order get the same
// answers.
class SchemeAnalyzer {
  public:
    static constexpr std::size_t kAlwaysWorkedOut = 10;
    // About 20 ms for a scheme; the schemes of every family of bench/ fit in far less.
    static constexpr std::size_t kDefaultBudget = 20000;
    // About a second for a whole report.
    static constexpr std::size_t kDefaultReportBudget = 1000000;

    // Every id of the list must be below `universe`. Copies what it needs of the list.
    SchemeAnalyzer(const DependencyList& dependencies, std::size_t universe,
                   std::size_t budget = kDefaultBudget,
                   std::size_t reportBudget = kDefaultReportBudget);
    ~SchemeAnalyzer();
    SchemeAnalyzer(const SchemeAnalyzer&) = delete;
    SchemeAnalyzer& operator=(const SchemeAnalyzer&) = delete;

    // Any set of ids below the universe, ascending without repeats: a scheme of the problem, or a
    // scheme that a repair proposes. `otherNames` says that the scheme also holds names without an
    // id, which no dependency holds (a Problem gives ids to no others): they are in every key, and
    // the keys list only the ids.
    SchemeAnalysis analyze(AttributeSetView scheme, bool otherNames = false);

  private:
    // The account of held_ and inert_ within `budget`.
    SchemeAnalysis workOut(internal::WorkBudget& budget);

    std::unique_ptr<internal::IndexedClosure> closure_;
    std::size_t closureCost_;  // of a closure under the whole list
    std::size_t budget_;
    std::size_t reportLeft_;
    std::vector<AttributeId> held_;   // the scheme's names that some dependency holds
    std::vector<AttributeId> inert_;  // the others
    bool otherNames_ = false;         // whether the scheme holds names without an id
};

}  // namespace fdpreserve
