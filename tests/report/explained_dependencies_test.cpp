// ExplainedDependencies: the counts before the walk, and the same walk whatever was kept.
#include "report/explained_dependencies.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "report/packed_explanations.h"
#include "support/problem_text.h"

namespace fdpreserve {
namespace {

using testing::describe;
using testing::ReadProblem;
using testing::readProblem;

// Every explanation of a walk, one line each, so that two walks compare as text.
std::string walk(ExplainedDependencies& explained, const ReadProblem& problem) {
    // The index, the dependency, whether it was kept, the names reached, each step's scheme with
    // its from and adds sets, and then missing and repair, so that any field that differs changes
    // the text.
    std::string shown;
    explained.forEach([&](std::size_t index, const FunctionalDependency& dependency,
                          const DependencyExplanation& explanation) {
        shown += std::to_string(index) + " " + describe(dependency.lhs, problem.names) + "->" +
                 describe(dependency.rhs, problem.names) +
                 (explanation.preserved ? " kept" : " lost") + " reached " +
                 describe(explanation.reached, problem.names);
        for (const DerivationStep& step : explanation.steps) {
            shown += " | " + std::to_string(step.scheme) + " " +
                     describe(step.from, problem.names) + " " + describe(step.adds, problem.names);
        }
        shown += " missing " + describe(explanation.missing, problem.names) + " repair " +
                 describe(explanation.repair, problem.names) + "\n";
        // Returning true lets the walk go on to the next dependency.
        return true;
    });
    return shown;
}

struct CountCase {
    const char* label;
    const char* problem;
    std::size_t lost;
};

TEST(ExplainedDependencies, CountsTheLostOnesBeforeTheWalk) {
    // In the three-dependency case, A->B cannot be reached from A through {A,C} and {B,C}, but
    // B->C lies in {B,C}. The second A->B is lost too, giving 2. In the empty-scheme case, only
    // the trivial A,B->A survives and A->B is lost.
    const CountCase cases[] = {
        {"no dependencies", "A,B\n\n", 0},
        {"empty problem", "", 0},
        {"all preserved, one through two schemes", "A,B\nB,C\n\nA->B\nB->C\nC->A\n", 0},
        {"the first of three lost: the count goes past it", "A,C\nB,C\n\nA->B\nB->C\nA->B\n", 2},
        {"no schemes: only the trivial one is preserved", "\nA,B->A\nA->B\n", 1},
    };
    for (const CountCase& row : cases) {
        const ReadProblem problem = readProblem(row.problem);
        // The lost count is ready at construction, before any forEach.
        const ExplainedDependencies explained(problem);
        EXPECT_EQ(explained.lostCount(), row.lost) << row.label;
        EXPECT_EQ(explained.allPreserved(), row.lost == 0) << row.label;
    }
}

// The budget decides only memory: explanations kept and explanations made again walk alike.
TEST(ExplainedDependencies, WalksTheSameWhateverTheBudgetKept) {
    // Seven dependencies; B->E names E, which is in no scheme, so some explanations are lost and
    // carry a repair.
    const ReadProblem problem =
        readProblem("A,B\nB,C\nC,D\n\nA->B\nB->C\nC->D\nD->A\nA->C,D\nB->E\nA,B->A\n");
    const std::size_t count = problem.dependencies.size();
    ExplainedDependencies everything(problem);
    // The default budget holds all seven explanations here.
    ASSERT_EQ(everything.keptCount(), count);
    const std::string expected = walk(everything, problem);
    EXPECT_EQ(walk(everything, problem), expected) << "a second walk over kept explanations";
    // Each was explained once, at construction, and the two walks reused the kept ones.
    EXPECT_EQ(everything.explanationsMade(), count) << "all kept: each explained once";

    // With a budget of 0 nothing is kept, so each dependency is explained once to count it and
    // again when the walk reaches it, giving 2 × 7.
    ExplainedDependencies nothing(problem, 0);
    EXPECT_EQ(nothing.keptCount(), 0U);
    EXPECT_EQ(walk(nothing, problem), expected) << "every explanation made again";
    EXPECT_EQ(nothing.explanationsMade(), 2 * count);

    // Room for the first three explanations: those kept, the rest made again.
    Explainer explainer(problem);
    // Packing exactly the first three explanations gives the byte count a budget needs to keep
    // three and no more.
    PackedExplanations firstThree;
    for (const FunctionalDependency& dependency : problem.dependencies) {
        if (firstThree.size() < 3) {
            firstThree.append(explainer.explain(dependency));
        }
    }
    ExplainedDependencies some(problem, firstThree.bytes());
    EXPECT_EQ(some.keptCount(), 3U);
    EXPECT_EQ(walk(some, problem), expected) << "kept " << some.keptCount();
    // 7 at construction plus 7 − 3 remade in the walk gives 11.
    EXPECT_EQ(some.explanationsMade(), 2 * count - some.keptCount());
    EXPECT_EQ(some.lostCount(), everything.lostCount());
}

TEST(ExplainedDependencies, WalkEndsWhenAVisitSaysSo) {
    const ReadProblem problem = readProblem("A,B\n\nA->B\nB->A\nA->C\n");
    // The same stop must happen whether explanations are remade or kept.
    for (std::size_t kept : {std::size_t{0}, ExplainedDependencies::kDefaultKeptBytes}) {
        ExplainedDependencies explained(problem, kept);
        std::vector<std::size_t> visited;
        explained.forEach(
            [&](std::size_t index, const FunctionalDependency&, const DependencyExplanation&) {
                visited.push_back(index);
                // False only at index 1, so the walk visits 0 and 1 and never reaches 2.
                return index < 1;
            });
        EXPECT_EQ(visited, (std::vector<std::size_t>{0, 1})) << "budget " << kept;
    }
}

}  // namespace
}  // namespace fdpreserve
