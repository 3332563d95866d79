// AgainstAccount: the names of both relations set against each other, and the dependencies of
// each file tested against the other's.
#include "report/against_account.h"

#include <algorithm>
#include <iterator>

#include "problem/problem_lines.h"
#include "problem/scheme_names.h"
#include "reasoning/implied_dependencies.h"

namespace fdpreserve {
namespace {

// One name per id, in the order of `ids`, so a side listed in name order stays in name order.
std::vector<std::string_view> namesOf(const AttributeNames& names, AttributeSetView ids) {
    std::vector<std::string_view> shown;
    shown.reserve(ids.size());
    for (AttributeId id : ids) {
        shown.push_back(names.name(id));
    }
    return shown;
}

// The dependencies of `tested` that `given`'s do not imply, with their lines in `tested`'s file.
std::vector<UnimpliedDependency> unimplied(const Problem& tested, const Problem& given,
                                           Deadline* deadline) {
    // The loop below pairs these indexes with the dependencies by one cursor, so it relies on them
    // being ascending and without repeats.
    const std::vector<std::size_t> indexes = dependenciesNotImplied(
        tested.dependencies, tested.names, given.dependencies, given.names, deadline);
    std::vector<UnimpliedDependency> found;
    found.reserve(indexes.size());
    std::size_t index = 0;
    std::size_t next = 0;
    // Walks the list once, taking a dependency when its position equals the next index; for
    // indexes {1, 3} it takes positions 1 and 3 and stops before position 4, so the tail after the
    // last unimplied dependency is never walked.
    for (const FunctionalDependency& dependency : tested.dependencies) {
        if (next == indexes.size()) {
            break;
        }
        if (indexes[next] == index) {
            found.push_back({dependencyLine(tested, index), namesOf(tested.names, dependency.lhs),
                             namesOf(tested.names, dependency.rhs)});
            ++next;
        }
        ++index;
    }
    return found;
}

}  // namespace

// The assignment's names are gathered here once, from its dictionary and its other names, so each
// compared submission reuses them.
Assignment::Assignment(std::string_view path, const Problem& problem)
    : path_(path), problem_(problem), names_(everyName(problem.names, allOtherNames(problem))) {}

AgainstAccount compareWithAssignment(const Assignment& assignment, const Problem& submission,
                                     Deadline* deadline) {
    AgainstAccount account;
    account.assignment = assignment.path();
    // Both lists are in name order, which `set_difference` needs; each name is compared by its
    // bytes.
    const std::span<const std::string_view> theirs = assignment.names();
    const std::vector<std::string_view> ours =
        everyName(submission.names, allOtherNames(submission));
    std::set_difference(theirs.begin(), theirs.end(), ours.begin(), ours.end(),
                        std::back_inserter(account.missingNames));
    std::set_difference(ours.begin(), ours.end(), theirs.begin(), theirs.end(),
                        std::back_inserter(account.extraNames));
    // Each direction tests one file's dependencies against the other's, and both count against the
    // same `deadline`.
    account.notImpliedBySubmission = unimplied(assignment.problem(), submission, deadline);
    account.notImpliedByAssignment = unimplied(submission, assignment.problem(), deadline);
    return account;
}

}  // namespace fdpreserve
