// AgainstAccount: a problem file compared with the assignment's, for a grader: the same relation
// (every name of either file), and dependencies that imply each other.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "problem/problem.h"
#include "util/deadline.h"

namespace fdpreserve {

// The assignment that every problem file of a run is compared with: its path as the report shows
// it, its problem, and every name of its relation, gathered once for all the files.
class Assignment {
  public:
    // `problem` must outlive the assignment.
    Assignment(std::string_view path, const Problem& problem);

    std::string_view path() const { return path_; }
    const Problem& problem() const { return problem_; }
    // Every name of the schemes and the dependencies, in name order.
    std::span<const std::string_view> names() const { return names_; }

  private:
    std::string path_;
    const Problem& problem_;
    std::vector<std::string_view> names_;
};

// A dependency of one file that the other file's dependencies do not imply: its line in its own
// file and its sides, each in name order.
struct UnimpliedDependency {
    std::size_t line = 0;
    std::vector<std::string_view> lhs;
    std::vector<std::string_view> rhs;
};

// What differs between a problem file (the submission) and the assignment; the names look into
// both problems and the assignment's path, which must outlive the account. Names are compared by
// their bytes, since the two files have separate dictionaries.
struct AgainstAccount {
    std::string_view assignment;  // the assignment's path, as Assignment::path
    // Names of the assignment's relation that the submission's lacks, and the other way round;
    // in name order.
    std::vector<std::string_view> missingNames;
    std::vector<std::string_view> extraNames;
    // The assignment's dependencies that the submission's do not imply, on the assignment's lines;
    // and the submission's that the assignment's do not imply, on its own lines; in file order.
    std::vector<UnimpliedDependency> notImpliedBySubmission;
    std::vector<UnimpliedDependency> notImpliedByAssignment;

    // The same relation and equivalent dependencies: nothing differs.
    bool same() const {
        return missingNames.empty() && extraNames.empty() && notImpliedBySubmission.empty() &&
               notImpliedByAssignment.empty();
    }
};

// Compares `submission` with the assignment: in time near-linear in both files, a closure per
// dependency (dependenciesNotImplied) beside a walk over the scheme lines of the submission.
// The closures count against `deadline`, when given.
AgainstAccount compareWithAssignment(const Assignment& assignment, const Problem& submission,
                                     Deadline* deadline = nullptr);

}  // namespace fdpreserve
