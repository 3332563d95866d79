// preservesDependency: one dependency against the schemes, by passes over the decomposition.
#include "reasoning/preserves_dependency.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "support/problem_text.h"

namespace fdpreserve {
namespace {

using testing::ReadProblem;
using testing::readWholeProblem;

struct PreservationCase {
    const char* label;
    const char* problem;
    std::vector<bool> preserved;  // for each dependency, in list order
};

TEST(PreservesDependency, EachDependencyOfAProblem) {
    // In the second case A's closure, {A,B,C}, meets scheme A,C and adds C, but C alone determines
    // nothing in B,C, so B is never reached and A->B is not preserved.
    const std::vector<PreservationCase> cases = {
        {"each within a scheme, and one only through a chain across schemes",
         "A,B\nB,C\n\nA->B\nB->C\nC->A\n",
         {true, true, true}},
        {"B needs the scheme {A, B}, which is missing", "A,C\nB,C\n\nA->B\nB->C\n", {false, true}},
        {"rhs inside lhs needs no scheme at all", "\nA,B->A\nA->B\n", {true, false}},
        {"a name in no scheme", "A,B\n\nA->C\n", {false}},
        {"repeated and reordered schemes change nothing",
         "B,C\nA,B\nB,C\n\nA->B\nB->C\nC->A\n",
         {true, true, true}},
        {"a blank makes another name", "A, B\n\nA->B\nA-> B\n", {false, true}},
        {"the empty name takes part like any other", "A,\n\nA->\n->A\n", {true, true}},
        {"a scheme of four names that shares only its last with the reached set still adds",
         "A,B,C,D\n\nD->A\n",
         {true}},
        {"reaching through closure inside a scheme",
         "A,B,C\nC,D\n\nA->B\nB->C\nC->D\nA->D\n",
         {true, true, true, true}},
    };
    // In "a blank makes another name" the scheme holds "A" and " B", so A->B asks for a B in no
    // scheme while A-> B is preserved.
    for (const PreservationCase& row : cases) {
        ReadProblem problem = readWholeProblem(row.problem);
        std::vector<bool> preserved;
        for (const FunctionalDependency& dependency : problem.dependencies) {
            // Every dependency is tested against the same whole list, which the closures inside
            // each scheme use.
            preserved.push_back(
                preservesDependency(problem.decomposition, dependency, problem.dependencies));
        }
        EXPECT_EQ(preserved, row.preserved) << row.label;
    }
}

TEST(PreservesDependency, AnEmptyLhsMakesNoPassAndHoldsOnlyAnEmptyRhs) {
    ReadProblem problem = readWholeProblem("A,B\n\nA->B\n");
    const std::vector<AttributeId> none;
    const std::vector<AttributeId> someName = {problem.id("B")};
    // The braces build a dependency with empty lhs and rhs: nothing is reached, so no pass runs,
    // and only the empty rhs counts as held.
    EXPECT_TRUE(preservesDependency(problem.decomposition, {none, none}, problem.dependencies));
    EXPECT_FALSE(
        preservesDependency(problem.decomposition, {none, someName}, problem.dependencies));
}

}  // namespace
}  // namespace fdpreserve
