// readProblem and readVerdictInput: what each reading keeps of a problem, from the same transcript.
#include "problem/problem.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "problem/verdict_input.h"
#include "support/problem_text.h"

namespace fdpreserve {
namespace {

using testing::describe;

struct Reading {
    std::string transcript;
    std::string schemes;
    std::string dependencies;
};

// Sets read for the verdict are in no order; sorting their names makes both readings comparable.
template <class Read>
Reading sortedReading(const Read& read, const std::string& transcript) {
    Decomposition sortedSchemes = read.decomposition;
    DependencyList sortedDependencies = read.dependencies;
    AttributeNames names = read.names;
    const std::vector<AttributeId> newIdOf = names.sortByName();
    sortedSchemes.renumber(newIdOf);
    sortedDependencies.renumber(newIdOf);
    return {transcript, describe(sortedSchemes, names), describe(sortedDependencies, names)};
}

Reading readForReport(const std::string& text) {
    MemoryByteSource source(text);
    ProblemReader reader(&source);
    std::ostringstream echo;
    const Problem problem = readProblem(reader, &echo);
    return sortedReading(problem, echo.str());
}

Reading readForVerdict(const std::string& text) {
    MemoryByteSource source(text);
    ProblemReader reader(&source);
    std::ostringstream echo;
    const VerdictInput input = readVerdictInput(reader, echo);
    return sortedReading(input, echo.str());
}

TEST(ReadVerdictInput, KeepsOnlyNamesThatDependenciesHold) {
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
        const Reading report = readForReport(row.text);
        const Reading verdict = readForVerdict(row.text);
        EXPECT_EQ(report.schemes, row.reportSchemes) << row.label;
        EXPECT_EQ(verdict.schemes, row.verdictSchemes) << row.label;
        EXPECT_EQ(verdict.transcript, report.transcript) << row.label;
        EXPECT_EQ(verdict.dependencies, report.dependencies) << row.label;
    }
}

}  // namespace
}  // namespace fdpreserve
