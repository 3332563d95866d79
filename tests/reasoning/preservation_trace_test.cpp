// PassTracer: the passes of the textbook's test, row by row, and where a trace stops.
#include "reasoning/preservation_trace.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>

#include "support/problem_text.h"

namespace fdpreserve {
namespace {

using testing::describe;
using testing::ReadProblem;
using testing::readWholeProblem;

// "1 s2 {"D"} {"A", "B", "C", "D"} {"C"}" per row.
std::vector<std::string> describeRows(const PreservationTrace& trace, const AttributeNames& names) {
    // Each row prints as its pass number, "s" with the scheme's index, then the names it shares
    // with the reached set, their closure and what it adds, each set in describe's form.
    std::vector<std::string> rows;
    for (const TraceRow& row : trace.rows) {
        rows.push_back(std::to_string(row.pass) + " s" + std::to_string(row.scheme) + " " +
                       describe(row.shared, names) + " " + describe(row.closure, names) + " " +
                       describe(row.adds, names));
    }
    return rows;
}

// A fresh tracer per call keeps the shared limits of one trace away from another; index picks the
// dependency by its position in the list.
PreservationTrace traceOf(const ReadProblem& problem, std::size_t index,
                          std::size_t limit = PassTracer::kRowLimit) {
    PassTracer tracer(problem.decomposition, problem.dependencies, problem.universe());
    return tracer.trace(
        *std::next(problem.dependencies.begin(), static_cast<std::ptrdiff_t>(index)), limit);
}

// Schemes A,B; B,C; C,D and the cycle A->B, B->C, C->D, D->A, of which index 3 is D->A.
const char* const kRingOfFour = "A,B\nB,C\nC,D\n\nA->B\nB->C\nC->D\nD->A\n";

TEST(PassTracer, EverySchemeOfEveryPassUntilOneAddsNothing) {
    const ReadProblem problem = readWholeProblem(kRingOfFour);
    const PreservationTrace trace = traceOf(problem, 3);
    const std::string all = R"({"A", "B", "C", "D"})";
    // From {D}: in pass 1 only s2 meets it and adds C, in pass 2 s1 adds B, in pass 3 s0 adds A;
    // pass 4 adds nothing and ends the trace at 12 rows. A scheme that shares nothing shows three
    // empty sets.
    const std::vector<std::string> expected = {
        R"(1 s0 {} {} {})",
        R"(1 s1 {} {} {})",
        R"(1 s2 {"D"} )" + all + R"( {"C"})",
        R"(2 s0 {} {} {})",
        R"(2 s1 {"C"} )" + all + R"( {"B"})",
        R"(2 s2 {"C", "D"} )" + all + R"( {})",
        R"(3 s0 {"B"} )" + all + R"( {"A"})",
        R"(3 s1 {"B", "C"} )" + all + R"( {})",
        R"(3 s2 {"C", "D"} )" + all + R"( {})",
        R"(4 s0 {"A", "B"} )" + all + R"( {})",
        R"(4 s1 {"B", "C"} )" + all + R"( {})",
        R"(4 s2 {"C", "D"} )" + all + R"( {})",
    };
    EXPECT_EQ(describeRows(trace, problem.names), expected);
    EXPECT_TRUE(trace.complete);
}

TEST(PassTracer, NamesNoDependencyHoldsStayInTheirOwnClosure) {
    const ReadProblem problem = readWholeProblem("A,X\nA,B\n\nA,X->B\nA->B\n");
    // Dependency 0 is A,X->B: X is in no rhs but stays in the closure of {A,X}; s1 adds B, and
    // pass 2, adding nothing, ends the trace.
    const PreservationTrace trace = traceOf(problem, 0);
    const std::vector<std::string> expected = {
        R"(1 s0 {"A", "X"} {"A", "B", "X"} {})",
        R"(1 s1 {"A"} {"A", "B"} {"B"})",
        R"(2 s0 {"A", "X"} {"A", "B", "X"} {})",
        R"(2 s1 {"A", "B"} {"A", "B"} {})",
    };
    EXPECT_EQ(describeRows(trace, problem.names), expected);
}

struct LimitCase {
    const char* label;
    std::size_t limit;
    std::size_t rows;
    bool complete;
};

TEST(PassTracer, StopsAtTheRowLimit) {
    const ReadProblem problem = readWholeProblem(kRingOfFour);
    // At 9 the trace stops after pass 3, which added A, before the pass that would add nothing, so
    // it stays incomplete.
    const LimitCase cases[] = {
        {"inside a pass", 4, 4, false},
        {"at the end of a pass that added a name", 9, 9, false},
        {"exactly the rows of the whole trace", 12, 12, true},
        {"no row at all", 0, 0, false},
    };
    for (const LimitCase& row : cases) {
        const PreservationTrace trace = traceOf(problem, 3, row.limit);
        EXPECT_EQ(trace.rows.size(), row.rows) << row.label;
        EXPECT_EQ(trace.complete, row.complete) << row.label;
    }
}

// The ring's trace of D->A: 12 rows whose sets list 54 names; the first two rows list none.
TEST(PassTracer, TheTracesOfOneTracerShareTheirLimits) {
    const ReadProblem problem = readWholeProblem(kRingOfFour);
    const FunctionalDependency& last = *std::next(problem.dependencies.begin(), 3);
    const struct {
        const char* label;
        std::size_t rows;
        std::size_t names;
        std::size_t secondRows;  // the first trace is whole each time
    } cases[] = {
        {"exactly the first trace's rows", 12, 1000, 0},
        {"two rows more", 14, 1000, 2},
        {"exactly the first trace's names", 100, 54, 2},
        {"names for one row that lists some", 100, 60, 4},
    };
    // With 60 names, 6 are left after the first trace: the second gets 1 s2 ({D}, four names, {C}:
    // six), then 2 s0, which lists none, and stops before 2 s1, which needs six more.
    for (const auto& row : cases) {
        PassTracer tracer(problem.decomposition, problem.dependencies, problem.universe(), row.rows,
                          row.names);
        const PreservationTrace first = tracer.trace(last);
        EXPECT_EQ(first.rows.size(), 12U) << row.label;
        EXPECT_TRUE(first.complete) << row.label;
        const PreservationTrace second = tracer.trace(last);
        EXPECT_EQ(second.rows.size(), row.secondRows) << row.label;
        EXPECT_FALSE(second.complete) << row.label;
        // Nothing is left for a third.
        EXPECT_EQ(tracer.trace(last).rows.size(), 0U) << row.label;
    }
}

TEST(PassTracer, NoSchemesMeansOneEmptyPass) {
    // The blank first line leaves no schemes, so the one pass makes no row, adds nothing and
    // completes the trace.
    const ReadProblem problem = readWholeProblem("\nA->B\n");
    const PreservationTrace trace = traceOf(problem, 0);
    EXPECT_TRUE(trace.rows.empty());
    EXPECT_TRUE(trace.complete);
}

}  // namespace
}  // namespace fdpreserve
