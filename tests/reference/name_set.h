// NameSet: attribute names held as plain strings, the representation of the reference checks.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace fdpreserve {

// std::string compares bytes as unsigned values, a name before every longer name that begins with
// it: exactly the tool's name order, so no comparison of our own can hide a fault.
using NameSet = std::set<std::string>;

struct NameDependency {
    NameSet lhs;
    NameSet rhs;
    friend bool operator==(const NameDependency&, const NameDependency&) = default;
};

// The two lists of a problem, in file order, with repeats kept.
struct NameProblem {
    std::vector<NameSet> schemes;
    std::vector<NameDependency> dependencies;
    friend bool operator==(const NameProblem&, const NameProblem&) = default;
};

// {"", "A", "\303\251"}: every name escaped, so a report shows blanks, CRs and NULs.
std::string describeNames(const NameSet& names);
std::string describeProblem(const NameProblem& problem);

}  // namespace fdpreserve
