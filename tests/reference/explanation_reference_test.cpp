// The Explainer checked against the textbook definitions: on every seeded random problem, a lost
// dependency's reached set is the closure of its lhs under the projected dependencies, and every
// derivation step of a preserved one replays by the definition of a step.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "reasoning/explanation.h"
#include "reference/escaped_text.h"
#include "reference/explanation_check.h"
#include "reference/random_problem.h"
#include "support/problem_text.h"

namespace fdpreserve {
namespace {

#ifdef FDPRESERVE_SANITIZED
constexpr std::size_t kProblemsPerNameCount = 250;
#else
constexpr std::size_t kProblemsPerNameCount = 700;
#endif

TEST(ExplanationReference, RandomProblemsAgreeWithTheDefinitions) {
    for (NameCount band : {NameCount::upTo64, NameCount::over256}) {
        const std::uint64_t firstSeed = 7000001 * (static_cast<std::uint64_t>(band) + 1);
        for (std::uint64_t seed = firstSeed; seed < firstSeed + kProblemsPerNameCount; ++seed) {
            const std::string text = randomProblemText(seed, band);
            const std::string disagreement = checkExplanations(text);
            ASSERT_EQ(disagreement, "")
                << "seed " << seed << "\nproblem text " << escapedText(text);
        }
    }
}

// Problems whose every derivation is forced (each step is the only one that adds a name), so any
// explainer that keeps the definition gives exactly these steps.
struct ForcedCase {
    const char* label;
    const char* problem;
    std::size_t dependency;
    std::vector<std::size_t> schemes;  // of the steps, in order
};

TEST(ExplanationReference, ForcedDerivationsTakeTheirOnlySteps) {
    const ForcedCase cases[] = {
        {"inside one scheme", "A,B\nB,C\n\nA->B\n", 0, {0}},
        {"rhs inside lhs: no step", "A,B\n\nA,B->A\n", 0, {}},
        {"a chain back through two schemes", "A,B\nB,C\n\nA->B\nB->C\nC->A\n", 2, {1, 0}},
        {"a chain back through three schemes",
         "A,B\nB,C\nC,D\n\nA->B\nB->C\nC->D\nD->A\n",
         3,
         {2, 1, 0}},
    };
    for (const ForcedCase& row : cases) {
        SCOPED_TRACE(row.label);
        testing::ReadProblem problem = testing::readWholeProblem(row.problem);
        Explainer explainer(problem);
        const FunctionalDependency dependency =
            *std::next(problem.dependencies.begin(), static_cast<std::ptrdiff_t>(row.dependency));
        const DependencyExplanation explanation = explainer.explain(dependency);
        EXPECT_TRUE(explanation.preserved);
        std::vector<std::size_t> schemes;
        for (const DerivationStep& step : explanation.steps) {
            schemes.push_back(step.scheme);
        }
        EXPECT_EQ(schemes, row.schemes);
        EXPECT_EQ(checkExplanations(row.problem), "");
    }
}

}  // namespace
}  // namespace fdpreserve
