// The textbook definition of dependency preservation, over std::set<std::string>.
#include "reference/textbook_preservation.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

namespace fdpreserve {

// Repeats whole passes over the list until a pass adds no name. The closure only grows within the
// start names and the rhs names, so the loop ends.
NameSet textbookClosure(const NameSet& start, const std::vector<NameDependency>& dependencies) {
    NameSet closure = start;
    bool grew = true;
    while (grew) {
        grew = false;
        for (const NameDependency& dependency : dependencies) {
            if (std::includes(closure.begin(), closure.end(), dependency.lhs.begin(),
                              dependency.lhs.end())) {
                for (const std::string& name : dependency.rhs) {
                    // The insert comes first, so || never skips it once grew is already true.
                    grew = closure.insert(name).second || grew;
                }
            }
        }
    }
    return closure;
}

std::size_t projectionSubsetCount(const NameProblem& problem, std::size_t largestScheme) {
    std::size_t count = 0;
    for (const NameSet& scheme : problem.schemes) {
        // The 63-name cap keeps the shift below the width of a 64-bit size_t, and SIZE_MAX makes
        // any budget comparison fail.
        if (scheme.size() > largestScheme || scheme.size() >= 63) {
            return std::numeric_limits<std::size_t>::max();
        }
        count += std::size_t{1} << scheme.size();
    }
    return count;
}

// Each subset of each scheme gets its closure under the whole list, cut to the scheme, including
// the empty subset.
std::vector<NameDependency> projectedDependencies(const NameProblem& problem) {
    std::vector<NameDependency> projected;
    for (const NameSet& scheme : problem.schemes) {
        const std::vector<std::string> members(scheme.begin(), scheme.end());
        const std::uint64_t subsetCount = std::uint64_t{1} << members.size();
        for (std::uint64_t subset = 0; subset < subsetCount; ++subset) {
            NameSet determinant;
            for (std::size_t i = 0; i < members.size(); ++i) {
                if ((subset >> i) & 1U) {
                    determinant.insert(members[i]);
                }
            }
            const NameSet closure = textbookClosure(determinant, problem.dependencies);
            NameSet determined;
            std::set_intersection(closure.begin(), closure.end(), scheme.begin(), scheme.end(),
                                  std::inserter(determined, determined.end()));
            // The cut closure always contains the determinant, because it is a subset of the
            // scheme. So a larger size means it adds a name.
            if (determined.size() > determinant.size()) {
                projected.push_back({std::move(determinant), std::move(determined)});
            }
        }
    }
    return projected;
}

bool followsFrom(const NameDependency& dependency, const std::vector<NameDependency>& projected) {
    // The rhs follows when every rhs name is in the closure of the lhs under the given list.
    const NameSet reached = textbookClosure(dependency.lhs, projected);
    return std::includes(reached.begin(), reached.end(), dependency.rhs.begin(),
                         dependency.rhs.end());
}

}  // namespace fdpreserve
