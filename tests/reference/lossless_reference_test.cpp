// The chase checked against a dense chase, its certificates on their own terms, and on tiny
// problems against the definition of a lossless join.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "reference/escaped_text.h"
#include "reference/lossless_check.h"
#include "reference/random_problem.h"

namespace fdpreserve {
namespace {

#ifdef FDPRESERVE_SANITIZED
constexpr std::uint64_t kProblems = 400;
#else
constexpr std::uint64_t kProblems = 1500;
#endif

void expectAgreement(const std::string& text, std::uint64_t seed) {
    const LosslessReport report = checkLosslessJoin(text);
    ASSERT_EQ(report.disagreement, "") << "seed " << seed << "\nproblem text " << escapedText(text);
}

// The problems of the other reference checks: odd names, repeats, every set representation's band.
TEST(LosslessJoinReference, RandomProblemsOfEveryBand) {
    for (NameCount band :
         {NameCount::upTo64, NameCount::upTo128, NameCount::upTo256, NameCount::over256}) {
        const std::uint64_t firstSeed = 9000011 * (static_cast<std::uint64_t>(band) + 1);
        for (std::uint64_t seed = firstSeed; seed < firstSeed + kProblems / 2; ++seed) {
            expectAgreement(randomProblemText(seed, band), seed);
        }
    }
}

// Many rows over few names, so that symbols merge in long chains, classes move into larger ones
// and rows leave a signature together: where a fast chase can go wrong.
TEST(LosslessJoinReference, ManyRowsOverFewNames) {
    std::size_t lossless = 0;
    for (std::uint64_t seed = 1; seed <= kProblems; ++seed) {
        const std::size_t names = 3 + seed % 6;
        const std::size_t schemes = 2 + seed % 14;
        const std::size_t dependencies = 1 + seed % 7;
        const std::string text = randomChaseProblemText(seed, names, schemes, dependencies);
        expectAgreement(text, seed);
        lossless += checkLosslessJoin(text).lossless ? 1U : 0U;
    }
    // Both answers must be common, or the test would check one half only.
    EXPECT_GT(lossless, kProblems / 10);
    EXPECT_LT(lossless, kProblems * 9 / 10);
}

TEST(LosslessJoinReference, TinyProblemsAgreeWithTheDefinition) {
    std::size_t checked = 0;
    std::size_t lossless = 0;
    for (std::uint64_t seed = 1; seed <= kProblems; ++seed) {
        const std::string text = randomChaseProblemText(seed * 7919, kDefinitionNames,
                                                        1 + seed % kDefinitionSchemes, seed % 4);
        const LosslessReport report = checkLosslessJoin(text);
        ASSERT_EQ(report.disagreement, "")
            << "seed " << seed << "\nproblem text " << escapedText(text);
        checked += report.definitionChecked ? 1U : 0U;
        lossless += report.lossless ? 1U : 0U;
    }
    EXPECT_GT(checked, kProblems / 2);
    EXPECT_GT(lossless, kProblems / 10);
}

}  // namespace
}  // namespace fdpreserve
