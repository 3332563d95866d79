// readProblem: what each purpose keeps of a problem, from the same transcript.
#include "problem/problem.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/problem_text.h"

namespace fdpreserve {
namespace {

using testing::describe;

struct Reading {
    std::string transcript;
    std::string schemes;
    std::string dependencies;
};

Reading readAs(const std::string& text, ReadFor purpose) {
    MemoryByteSource source(text);
    ProblemReader reader(&source);
    std::ostringstream echo;
    const Problem problem = readProblem(reader, &echo, purpose);
    // Sets read for the verdict are in no order; sorting their names makes them comparable.
    Decomposition sortedSchemes = problem.decomposition;
    DependencyList sortedDependencies = problem.dependencies;
    AttributeNames names = problem.names;
    const std::vector<AttributeId> newIdOf = names.sortByName();
    sortedSchemes.renumber(newIdOf);
    sortedDependencies.renumber(newIdOf);
    return {echo.str(), describe(sortedSchemes, names), describe(sortedDependencies, names)};
}

TEST(ReadProblem, ForTheVerdictKeepsOnlyNamesThatDependenciesHold) {
    struct Case {
        const char* label;
        std::string text;
        const char* reportSchemes;
        const char* verdictSchemes;
    };
    const std::vector<Case> cases = {
        {"names in no dependency leave their schemes", "A,B,X\nY,B\n\nA->B\n",
         R"([{"A", "B", "X"}, {"B", "Y"}])", R"([{"A", "B"}, {"B"}])"},
        {"a scheme left with no name is left out", "X,Y\nA,B\nZ\n\nA->B\n",
         R"([{"X", "Y"}, {"A", "B"}, {"Z"}])", R"([{"A", "B"}])"},
        {"names held on either side count, the empty name too", "A,,C\n\n->A\nB->C\n",
         R"([{"", "A", "C"}])", R"([{"", "A", "C"}])"},
        {"no dependencies: no schemes", "A,B\n\n", R"([{"A", "B"}])", "[]"},
        {"bytes compare exactly: a blank makes another name", "A, B\n\nA->B\n", R"([{" B", "A"}])",
         R"([{"A"}])"},
    };
    for (const Case& row : cases) {
        const Reading report = readAs(row.text, ReadFor::report);
        const Reading verdict = readAs(row.text, ReadFor::verdict);
        EXPECT_EQ(report.schemes, row.reportSchemes) << row.label;
        EXPECT_EQ(verdict.schemes, row.verdictSchemes) << row.label;
        EXPECT_EQ(verdict.transcript, report.transcript) << row.label;
        EXPECT_EQ(verdict.dependencies, report.dependencies) << row.label;
    }
}

}  // namespace
}  // namespace fdpreserve
