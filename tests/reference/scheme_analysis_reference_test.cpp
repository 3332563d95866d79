// Each scheme's account checked against the definitions on many seeded random problems.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "reference/escaped_text.h"
#include "reference/random_problem.h"
#include "reference/scheme_analysis_check.h"

namespace fdpreserve {
namespace {

#ifdef FDPRESERVE_SANITIZED
// The sanitized build runs a fifth as many problems to stay quick.
constexpr std::size_t kProblems = 300;
#else
constexpr std::size_t kProblems = 1500;
#endif

TEST(SchemeAnalysisReference, DenseProblemsOverEightNames) {
    // The fixed starting seed makes every run repeat the same problems. On a fault, the seed and
    // escaped text printed with it are enough to rerun the case.
    for (std::uint64_t seed = 9100001; seed < 9100001 + kProblems; ++seed) {
        const std::string text = randomSchemeProblemText(seed);
        ASSERT_EQ(checkSchemeAnalyses(text), "")
            << "seed " << seed << "\nproblem text " << escapedText(text);
    }
}

TEST(SchemeAnalysisReference, OddRandomProblems) {
    // Only the smallest and the largest band are run here, each with a third of kProblems.
    for (NameCount band : {NameCount::upTo64, NameCount::over256}) {
        // The multiplier keeps each band's seed range apart from the other's and from the dense
        // test's range. For example, enum value 0 starts at 9200001.
        const std::uint64_t firstSeed = 9200001 * (static_cast<std::uint64_t>(band) + 1);
        for (std::uint64_t seed = firstSeed; seed < firstSeed + kProblems / 3; ++seed) {
            const std::string text = randomProblemText(seed, band);
            ASSERT_EQ(checkSchemeAnalyses(text), "")
                << "seed " << seed << "\nproblem text " << escapedText(text);
        }
    }
}

}  // namespace
}  // namespace fdpreserve
