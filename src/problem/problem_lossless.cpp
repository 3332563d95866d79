// The lossless-join test of a Problem: which rows can hold every other name, then the chase.
#include "problem/problem_lossless.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

#include "problem/scheme_names.h"

namespace fdpreserve {

// A scheme that holds every other name holds the most of them, so the first scheme with the most
// is the only candidate to check the others against: the other names of every line either all
// stand in it, and then exactly the schemes with as many hold them all, or some does not, and
// then none does. Two passes over the lines and the candidate's names, never a table of all names.
std::vector<std::uint8_t> schemesHoldingEveryOtherName(const Problem& problem) {
    const std::size_t schemes = problem.decomposition.size();
    OtherNames otherNames(problem);
    std::size_t most = 0;
    std::size_t candidate = 0;
    for (std::size_t scheme = 0; scheme < schemes; ++scheme) {
        if (problem.holdsOtherNames(scheme)) {
            const std::size_t count = otherNames.of(scheme).size();
            if (count > most) {
                most = count;
                candidate = scheme;
            }
        }
    }
    if (most == 0) {
        return std::vector<std::uint8_t>(schemes, 1);
    }
    const std::span<const std::string_view> candidateNames = otherNames.of(candidate);
    const std::vector<std::string_view> every(candidateNames.begin(), candidateNames.end());
    std::vector<std::uint8_t> holding(schemes, 0);
    for (std::size_t scheme = 0; scheme < schemes; ++scheme) {
        if (!problem.holdsOtherNames(scheme)) {
            continue;
        }
        const std::span<const std::string_view> others = otherNames.of(scheme);
        if (!std::includes(every.begin(), every.end(), others.begin(), others.end())) {
            return std::vector<std::uint8_t>(schemes, 0);
        }
        holding[scheme] = others.size() == most ? 1 : 0;
    }
    return holding;
}

LosslessJoin decideLosslessJoin(const Problem& problem, Deadline* deadline) {
    // Worked out only when some row holds a for every name with an id.
    std::vector<std::uint8_t> complete;
    const std::function<bool(std::size_t)> completeRow = [&](std::size_t row) {
        if (complete.empty()) {
            complete = schemesHoldingEveryOtherName(problem);
        }
        return static_cast<bool>(complete[row]);
    };
    return decideLosslessJoin(problem.decomposition, problem.dependencies, problem.universe(),
                              completeRow, deadline);
}

}  // namespace fdpreserve
