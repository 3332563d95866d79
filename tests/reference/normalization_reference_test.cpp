// A relation's closures, keys, covers, normal form, synthesis and BCNF decomposition checked
// against their definitions on many seeded random relations.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "reference/normalization_check.h"

namespace fdpreserve {
namespace {

#ifdef FDPRESERVE_SANITIZED
constexpr std::uint64_t kProblems = 500;
#else
constexpr std::uint64_t kProblems = 4000;
#endif

TEST(NormalizationReference, RandomRelations) {
    std::size_t alreadyMinimal = 0;
    std::size_t notWorkedOut = 0;
    std::size_t splitByPairs = 0;
    for (std::uint64_t seed = 7300001; seed < 7300001 + kProblems; ++seed) {
        std::size_t universe = 0;
        const DependencyList dependencies = randomRelationProblem(seed, universe);
        // Budgets from none to enough for most: the keys and the decomposition stop anywhere.
        const std::size_t smallBudget = seed % 60;
        const NormalizationReport report = checkNormalization(dependencies, universe, smallBudget);
        ASSERT_EQ(report.faults, "") << "seed " << seed << ", " << universe << " names\n"
                                     << describeRelationProblem(dependencies);
        alreadyMinimal += report.alreadyMinimal ? 1 : 0;
        notWorkedOut += report.notWorkedOut ? 1 : 0;
        splitByPairs += report.splitByPairs ? 1 : 0;
    }
    // The families the checks exist for did come up.
    EXPECT_GT(alreadyMinimal, kProblems / 20);
    EXPECT_GT(notWorkedOut, kProblems / 20);
    EXPECT_GT(splitByPairs, kProblems / 50);
}

}  // namespace
}  // namespace fdpreserve
