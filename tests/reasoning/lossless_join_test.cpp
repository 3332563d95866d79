// decideLosslessJoin on textbook decompositions with known answers and certificates, and
// twoSchemeReason beside it.
#include "reasoning/lossless_join.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/chase_replay.h"
#include "support/problem_text.h"

namespace fdpreserve {
namespace {

using testing::ReadProblem;
using testing::readWholeProblem;

LosslessJoin decide(const ReadProblem& problem) {
    return decideLosslessJoin(problem.decomposition, problem.dependencies, problem.universe());
}

// "" when the steps of `answer` replay to its row of a and none of them can be left out: the
// certificate keeps only the steps that lead to that row. Which steps, and in what order, the
// chase may choose.
std::string certificateFault(const ReadProblem& problem, const LosslessJoin& answer) {
    const std::size_t universe = problem.universe();
    std::string fault =
        testing::replayLosslessSteps(problem.decomposition, problem.dependencies, universe, answer);
    for (std::size_t left = 0; fault.empty() && left < answer.steps.size(); ++left) {
        LosslessJoin without = answer;
        without.steps.erase(without.steps.begin() + static_cast<std::ptrdiff_t>(left));
        if (testing::replayLosslessSteps(problem.decomposition, problem.dependencies, universe,
                                         without)
                .empty()) {
            fault = "step " + std::to_string(left) + " is not needed";
        }
    }
    return fault;
}

struct LosslessCase {
    const char* label;
    const char* problem;
    std::size_t row;  // the only row that can end all a
};

TEST(DecideLosslessJoin, TextbookLosslessJoins) {
    const LosslessCase cases[] = {
        {"the BCNF split of ABC on A->B", "A,B\nA,C\n\nA->B\n", 1},
        {"the split on B of the chain A->B->C", "A,B\nB,C\n\nA->B\nB->C\n", 0},
        {"the 3NF synthesis of student, course and grade",
         "StudentId,StudentName\nCourseId,CourseTitle\nStudentId,CourseId,Grade\n\n"
         "StudentId->StudentName\nCourseId->CourseTitle\nStudentId,CourseId->Grade\n",
         2},
        // Row 0 needs C before C->D can give it D: a second round of the textbook's passes.
        {"a three-scheme chase that needs two rounds", "A,B\nB,C\nC,D\n\nC->D\nB->C\n", 0},
        {"a scheme that holds every name: no step", "A\nA,B,C\n\nA->B\n", 1},
        // Rows 0 and 1 share a symbol for C before either gets a; the join matters.
        {"a symbol shared before it becomes a", "A,B\nA,D\nC,D\n\nA->C\nD->C\nA,C->B\n", 1},
    };
    for (const LosslessCase& row : cases) {
        SCOPED_TRACE(row.label);
        const ReadProblem problem = readWholeProblem(row.problem);
        const LosslessJoin answer = decide(problem);
        ASSERT_TRUE(answer.lossless);
        EXPECT_EQ(answer.row, row.row);
        EXPECT_EQ(certificateFault(problem, answer), "");
        EXPECT_TRUE(answer.uncovered.empty());
        EXPECT_TRUE(answer.changes.empty());
    }
}

TEST(DecideLosslessJoin, TheEffectsSayWhichRowGetsA) {
    const ReadProblem problem = readWholeProblem("A,B\nA,D\nC,D\n\nA->C\nD->C\nA,C->B\n");
    const LosslessJoin answer = decide(problem);
    ASSERT_EQ(answer.steps.size(), 3U);
    EXPECT_EQ(answer.steps[0].effects, std::vector{ChaseEffect::symbolsJoined});
    EXPECT_EQ(answer.steps[1].effects, std::vector{ChaseEffect::firstGetsA});
    EXPECT_EQ(answer.steps[2].effects, std::vector{ChaseEffect::secondGetsA});
}

struct LossyCase {
    const char* label;
    const char* problem;
    std::vector<std::string> uncovered;
    std::vector<TableauCell> changes;  // names by their ids in name order
};

TEST(DecideLosslessJoin, TextbookLossyJoinsAndTheirTableaux) {
    const LossyCase cases[] = {
        {"AB and CD share nothing", "A,B\nC,D\n\nA->B\nC->D\n", {}, {}},
        {"the common name determines neither side", "A,B\nB,C\n\nA->B\nC->B\n", {}, {}},
        // Rows 0 and 1 agree on A, so their own symbols for C become one (class 1).
        {"a symbol shared by two rows", "A,B\nA,D\nC\n\nA->C\n", {}, {{0, 2, 1}, {1, 2, 1}}},
        {"a row gains a, yet none holds every name",
         "A,B\nA,C\nB,D\n\nA->B\nC->D\n",
         {},
         {{1, 1, 0}}},
        {"a name in no scheme",
         "A,B\nB,C\n\nB->C\nC->E\n",
         {"E"},
         {{0, 2, 0}, {0, 3, 1}, {1, 3, 1}}},
    };
    for (const LossyCase& row : cases) {
        SCOPED_TRACE(row.label);
        const ReadProblem problem = readWholeProblem(row.problem);
        const LosslessJoin answer = decide(problem);
        ASSERT_FALSE(answer.lossless);
        std::vector<std::string> uncovered;
        for (AttributeId id : answer.uncovered) {
            uncovered.emplace_back(problem.names.name(id));
        }
        EXPECT_EQ(uncovered, row.uncovered);
        EXPECT_EQ(answer.changes, row.changes);
        EXPECT_TRUE(answer.steps.empty());
    }
}

// A problem of no scheme has no row; one of no name has a row of a in every row.
TEST(DecideLosslessJoin, EmptyDecompositionsAndEmptyLhs) {
    EXPECT_FALSE(decide(readWholeProblem("\nA->B\n")).lossless);
    EXPECT_FALSE(decide(readWholeProblem("")).lossless);
    // An empty lhs, which no problem file gives: every two rows agree on it.
    ReadProblem problem = readWholeProblem("A,B\nA,C\n\n");
    const std::vector<AttributeId> none;
    const std::vector<AttributeId> c{problem.id("C")};
    problem.dependencies.append(none, c);
    const LosslessJoin answer = decide(problem);
    ASSERT_TRUE(answer.lossless);
    EXPECT_EQ(answer.row, 0U);
}

struct ReasonCase {
    const char* label;
    const char* problem;
    bool first;
    bool second;
};

TEST(TwoSchemeReason, CommonNamesDetermineOneSideByClosure) {
    const ReasonCase cases[] = {
        {"the first side", "A,B\nA,C\n\nA->B\n", true, false},
        {"the second side, through a chain", "A,B\nB,C,D\n\nB->C\nC->D\n", false, true},
        {"neither", "A,B\nC,D\n\nA->B\nC->D\n", false, false},
        {"both", "A,B\nB,C\n\nB->A\nB->C\n", true, true},
    };
    for (const ReasonCase& row : cases) {
        SCOPED_TRACE(row.label);
        const ReadProblem problem = readWholeProblem(row.problem);
        const TwoSchemeReason reason =
            twoSchemeReason(problem.decomposition, problem.dependencies, problem.universe());
        EXPECT_EQ(reason.determinesFirstRest, row.first);
        EXPECT_EQ(reason.determinesSecondRest, row.second);
        EXPECT_EQ(decide(problem).lossless, row.first || row.second);
    }
}

}  // namespace
}  // namespace fdpreserve
