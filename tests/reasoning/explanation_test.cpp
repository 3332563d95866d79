// The explanation engine: derivations of preserved dependencies, reached, missing and repair of
// the others, on small problems worked by hand.
#include "reasoning/explanation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "reasoning/preserves_dependency.h"
#include "support/problem_text.h"

namespace fdpreserve {
namespace {

using testing::describe;
using testing::ReadProblem;
using testing::readWholeProblem;

// preserved; scheme 1: {"C"} adds {"B"}; reached {"B", "C"}, with missing and repair shown when
// the dependency is not preserved or they are not empty.
std::string describeExplanation(const DependencyExplanation& explanation,
                                const AttributeNames& names) {
    std::string text = explanation.preserved ? "preserved" : "not preserved";
    for (const DerivationStep& step : explanation.steps) {
        text += "; scheme " + std::to_string(step.scheme) + ": " + describe(step.from, names) +
                " adds " + describe(step.adds, names);
    }
    text += "; reached " + describe(explanation.reached, names);
    if (!explanation.preserved || !explanation.missing.empty() || !explanation.repair.empty()) {
        text += "; missing " + describe(explanation.missing, names) + "; repair " +
                describe(explanation.repair, names);
    }
    return text;
}

struct ListCase {
    const char* label;
    const char* problem;
    std::size_t dependency;  // its place in the list, from 0
    const char* explanation;
};

// One explainer per problem explains every dependency in list order, so what one explanation
// leaves behind would show in the next.
TEST(Explainer, ExplainsEachDependencyOfTheList) {
    const std::vector<ListCase> cases = {
        {"rhs inside lhs needs no step", "A,B\n\nA,B->A\n", 0, R"(preserved; reached {"A", "B"})"},
        {"rhs inside lhs needs no scheme at all", "\nA,B->A\n", 0,
         R"(preserved; reached {"A", "B"})"},
        {"a scheme holding lhs and rhs derives rhs in one step, though two others would too",
         "A,B\nA,C\nA,B,C\n\nA->B\nA->C\nA->B,C\n", 2,
         R"(preserved; scheme 2: {"A"} adds {"B", "C"}; reached {"A", "B", "C"})"},
        {"a step adds every name of its scheme in the closure, not only rhs",
         "A,B,C\n\nA->B\nB->C\nA->C\n", 2,
         R"(preserved; scheme 0: {"A"} adds {"B", "C"}; reached {"A", "B", "C"})"},
        {"a chain across two schemes", "A,B\nB,C\n\nA->B\nB->C\nC->A\n", 2,
         R"(preserved; scheme 1: {"C"} adds {"B"}; scheme 0: {"B"} adds {"A"}; )"
         R"(reached {"A", "B", "C"})"},
        {"a step that neither rhs nor a later step needs is left out",
         "A,D\nA,B\nB,C\n\nA->D\nA->B\nB->C\nA->C\n", 3,
         R"(preserved; scheme 1: {"A"} adds {"B"}; scheme 2: {"B"} adds {"C"}; )"
         R"(reached {"A", "B", "C"})"},
        {"a step that a later step rests on only in part: the later step adds the rest",
         "A,B,C,X\nD,X\n\nA->B\nD->X\nA,X->C\nA,D->C\n", 3,
         R"(preserved; scheme 1: {"D"} adds {"X"}; scheme 0: {"A", "X"} adds {"B", "C"}; )"
         R"(reached {"A", "B", "C", "D", "X"})"},
        {"a step whose names a later scheme adds as well is dropped",
         "A,B\nA,C\nA,B,D\n\nA->B,C,D\n", 0,
         R"(preserved; scheme 1: {"A"} adds {"C"}; scheme 2: {"A"} adds {"B", "D"}; )"
         R"(reached {"A", "B", "C", "D"})"},
        {"a scheme looked at before its share grew is looked at again",
         "A,B,C\nA,D,B\n\nA,D->B\nA,B->C\nA,D->C\n", 2,
         R"(preserved; scheme 1: {"A", "D"} adds {"B"}; scheme 0: {"A", "B"} adds {"C"}; )"
         R"(reached {"A", "B", "C", "D"})"},
        {"what an earlier explanation missed counts for nothing in a later one",
         "A,C\nA,B\n\nB->C\nA->D\nA->C\n", 1,
         R"(not preserved; scheme 0: {"A"} adds {"C"}; reached {"A", "C"}; missing {"D"}; )"
         R"(repair {"A", "D"})"},
        {"not preserved: no scheme adds to lhs", "A,B\nA,C\n\nA->B\nB->C\n", 1,
         R"(not preserved; reached {"B"}; missing {"C"}; repair {"B", "C"})"},
        {"not preserved: repair is lhs with missing, not reached with missing",
         "A,B\n\nA->B\nB->C\nA->C\n", 2,
         R"(not preserved; scheme 0: {"A"} adds {"B"}; reached {"A", "B"}; missing {"C"}; )"
         R"(repair {"A", "C"})"},
        {"not preserved: the steps go on until no scheme adds a name",
         "A,B\nB,C\nC,D\n\nA->B\nB->C\nC->D\nA->E\n", 3,
         R"(not preserved; scheme 0: {"A"} adds {"B"}; scheme 1: {"B"} adds {"C"}; )"
         R"(scheme 2: {"C"} adds {"D"}; reached {"A", "B", "C", "D"}; missing {"E"}; )"
         R"(repair {"A", "E"})"},
        {"no scheme at all", "\nA->B\n", 0,
         R"(not preserved; reached {"A"}; missing {"B"}; repair {"A", "B"})"},
        {"the empty name is a name", ",A\nA,B\n\n->A\nA->B\n->B\n", 2,
         R"(preserved; scheme 0: {""} adds {"A"}; scheme 1: {"A"} adds {"B"}; )"
         R"(reached {"", "A", "B"})"},
        {"of repeated schemes the first serves", "A,B\nA,B\nB,C\n\nA->B\nB->C\nA->C\n", 2,
         R"(preserved; scheme 0: {"A"} adds {"B"}; scheme 2: {"B"} adds {"C"}; )"
         R"(reached {"A", "B", "C"})"},
        {"of repeated schemes holding lhs and rhs the first serves", "C,B\nA,B\nB,A\n\nA->B\n", 0,
         R"(preserved; scheme 1: {"A"} adds {"B"}; reached {"A", "B"})"},
    };
    for (const ListCase& row : cases) {
        SCOPED_TRACE(row.label);
        ReadProblem problem = readWholeProblem(row.problem);
        Explainer explainer(problem);
        std::size_t index = 0;
        for (const FunctionalDependency& dependency : problem.dependencies) {
            const DependencyExplanation explanation = explainer.explain(dependency);
            EXPECT_EQ(explanation.preserved,
                      preservesDependency(problem.decomposition, dependency, problem.dependencies))
                << "dependency " << index;
            if (index == row.dependency) {
                EXPECT_EQ(describeExplanation(explanation, problem.names), row.explanation);
            }
            ++index;
        }
    }
}

struct OutsideCase {
    const char* label;
    const char* problem;
    std::vector<std::string> lhs;
    std::vector<std::string> rhs;
    const char* explanation;
};

std::vector<AttributeId> idsOf(ReadProblem& problem, const std::vector<std::string>& names) {
    std::vector<AttributeId> ids;
    for (const std::string& name : names) {
        ids.push_back(problem.id(name));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Dependencies a caller builds itself: an empty lhs, and names that no dependency of the list
// mentions, which the engine leaves out of its indexes.
TEST(Explainer, ExplainsDependenciesOutsideTheList) {
    const std::vector<OutsideCase> cases = {
        {"an empty lhs makes no step and holds an empty rhs",
         "A,B\n\nA->B\n",
         {},
         {},
         "preserved; reached {}"},
        {"an empty lhs makes no step, whatever the schemes",
         "A,B\n\nA->B\n",
         {},
         {"B"},
         R"(not preserved; reached {}; missing {"B"}; repair {"B"})"},
        {"from holds a name of lhs that no dependency mentions",
         "A,B,Q\n\nA->B\n",
         {"A", "Q"},
         {"B"},
         R"(preserved; scheme 0: {"A", "Q"} adds {"B"}; reached {"A", "B", "Q"})"},
        {"a name no dependency mentions is reached only in lhs",
         "A,B,Q\n\nA->B\n",
         {"A"},
         {"Q"},
         R"(not preserved; scheme 0: {"A"} adds {"B"}; reached {"A", "B"}; missing {"Q"}; )"
         R"(repair {"A", "Q"})"},
        {"a name no dependency mentions, inside lhs",
         "A,B,Q\n\nA->B\n",
         {"A", "Q"},
         {"Q"},
         R"(preserved; reached {"A", "Q"})"},
        {"a dependency that does not follow from the list",
         "A,B\n\nA->B\n",
         {"B"},
         {"A"},
         R"(not preserved; reached {"B"}; missing {"A"}; repair {"A", "B"})"},
    };
    for (const OutsideCase& row : cases) {
        SCOPED_TRACE(row.label);
        ReadProblem problem = readWholeProblem(row.problem);
        const std::vector<AttributeId> lhs = idsOf(problem, row.lhs);
        const std::vector<AttributeId> rhs = idsOf(problem, row.rhs);
        Explainer explainer(problem);
        const DependencyExplanation explanation = explainer.explain({lhs, rhs});
        EXPECT_EQ(describeExplanation(explanation, problem.names), row.explanation);
        EXPECT_EQ(explanation.preserved,
                  preservesDependency(problem.decomposition, {lhs, rhs}, problem.dependencies));
    }
}

struct SequenceRow {
    std::vector<std::string> lhs;
    std::vector<std::string> rhs;
    const char* explanation;
};

// One explainer keeps the closure of the last lhs it looked at and goes on with it for the next
// dependency with that lhs. K->A and K->B each stop the closure of K halfway through the
// dependencies that K fires, and K,X->Y has counted K once: a counter counted twice, a dependency
// skipped where the closure stopped, or the closure of K kept for X would each show in a row.
TEST(Explainer, DependenciesSharingALhsShareItsClosureAndNoMore) {
    ReadProblem problem = readWholeProblem("K,A\nK,B\nK,Y\nX,A\nK,C\n\nK->A\nK,X->Y\nK->B\nK->C\n");
    Explainer explainer(problem);
    const std::vector<SequenceRow> rows = {
        {{"K"}, {"A"}, R"(preserved; scheme 0: {"K"} adds {"A"}; reached {"A", "K"})"},
        {{"K"}, {"B"}, R"(preserved; scheme 1: {"K"} adds {"B"}; reached {"B", "K"})"},
        {{"K"},
         {"Y"},
         R"(not preserved; scheme 0: {"K"} adds {"A"}; scheme 1: {"K"} adds {"B"}; )"
         R"(scheme 4: {"K"} adds {"C"}; reached {"A", "B", "C", "K"}; missing {"Y"}; )"
         R"(repair {"K", "Y"})"},
        {{"X"}, {"A"}, R"(not preserved; reached {"X"}; missing {"A"}; repair {"A", "X"})"},
        {{"K"}, {"A"}, R"(preserved; scheme 0: {"K"} adds {"A"}; reached {"A", "K"})"},
        {{"K", "X"},
         {"Y"},
         R"(not preserved; scheme 0: {"K"} adds {"A"}; scheme 1: {"K"} adds {"B"}; )"
         R"(scheme 4: {"K"} adds {"C"}; reached {"A", "B", "C", "K", "X"}; missing {"Y"}; )"
         R"(repair {"K", "X", "Y"})"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SequenceRow& row = rows[i];
        SCOPED_TRACE("explanation " + std::to_string(i));
        const std::vector<AttributeId> lhs = idsOf(problem, row.lhs);
        const std::vector<AttributeId> rhs = idsOf(problem, row.rhs);
        EXPECT_EQ(describeExplanation(explainer.explain({lhs, rhs}), problem.names),
                  row.explanation);
    }
}

TEST(Explainer, ADependencyWithAnEmptyLhsFiresForAnyNonEmptyShare) {
    // No problem file gives an empty lhs, but a caller may build one: {} -> {A} holds in every
    // closure of a non-empty set, so a scheme that shares any name derives A, even a name that no
    // other dependency mentions, and a derivation keeps the step that gives such a share.
    ReadProblem problem = readWholeProblem("P,Q\nQ,A\nX,A\n\nP->Q\n");
    const std::vector<AttributeId> onlyA = {problem.id("A")};
    problem.dependencies.append({}, onlyA);
    Explainer explainer(problem);
    const auto explained = [&](const std::vector<std::string>& lhs) {
        const std::vector<AttributeId> lhsIds = idsOf(problem, lhs);
        const std::vector<AttributeId> rhsIds = {problem.id("A")};
        return describeExplanation(explainer.explain({lhsIds, rhsIds}), problem.names);
    };
    EXPECT_EQ(explained({"X"}), R"(preserved; scheme 2: {"X"} adds {"A"}; reached {"A", "X"})");
    EXPECT_EQ(explained({"P"}),
              R"(preserved; scheme 0: {"P"} adds {"Q"}; scheme 1: {"Q"} adds {"A"}; )"
              R"(reached {"A", "P", "Q"})");
    EXPECT_EQ(explained({}), R"(not preserved; reached {}; missing {"A"}; repair {"A"})");
}

}  // namespace
}  // namespace fdpreserve
