// readProblem and readVerdictInput: what each reading keeps of a problem.
#include "problem/problem.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "problem/scheme_names.h"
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

Reading readForVerdict(const std::string& text);

// Each scheme as a report shows it, its other names put back from its line.
std::string wholeSchemes(const Problem& problem) {
    OtherNames others(problem);
    std::string shown = "[";
    std::size_t index = 0;
    for (AttributeSetView scheme : problem.decomposition) {
        const std::vector<std::string_view> names =
            mergedNames(problem.names, scheme, others.of(index));
        AttributeNames whole;
        std::vector<AttributeId> ids;
        for (std::string_view name : names) {
            ids.push_back(whole.intern(name));
        }
        shown += (index++ == 0 ? "" : ", ") + describe(ids, whole);
    }
    return shown + "]";
}

Reading readForVerdict(const std::string& text) {
    MemoryByteSource source(text);
    ProblemReader reader(&source);
    std::ostringstream echo;
    const VerdictInput input = readVerdictInput(reader, echo);
    return sortedReading(input, echo.str());
}

// Both readings give ids only to the names that dependencies hold; the report keeps every scheme
// line, a line without such a name as the empty set, and reads the other names from the line.
TEST(ReadProblem, KeepsOnlyNamesThatDependenciesHold) {
    struct Case {
        const char* label;
        std::string text;
        const char* wholeSchemes;
        const char* reportSchemes;
        const char* verdictSchemes;
    };
    const std::vector<Case> cases = {
        {"names in no dependency leave their schemes", "A,B,X\nY,B\n\nA->B\n",
         R"([{"A", "B", "X"}, {"B", "Y"}])", R"([{"A", "B"}, {"B"}])", R"([{"A", "B"}, {"B"}])"},
        {"a scheme left with no name is empty, or left out", "X,Y\nA,B\nZ\n\nA->B\n",
         R"([{"X", "Y"}, {"A", "B"}, {"Z"}])", R"([{}, {"A", "B"}, {}])", R"([{"A", "B"}])"},
        {"names held on either side count, the empty name too", "A,,C\n\n->A\nB->C\n",
         R"([{"", "A", "C"}])", R"([{"", "A", "C"}])", R"([{"", "A", "C"}])"},
        {"no dependencies: no names", "A,B\n\n", R"([{"A", "B"}])", "[{}]", "[]"},
        {"bytes compare exactly: a blank makes another name", "A, B\n\nA->B\n", R"([{" B", "A"}])",
         R"([{"A"}])", R"([{"A"}])"},
        {"repeats and line ends: each name once, the carriage return before a line feed dropped",
         "X,A,X,A\r\nB\rC,Y\r\n\r\nA->B\rC\n", R"([{"A", "X"}, {"B\x0dC", "Y"}])",
         R"([{"A"}, {"B\x0dC"}])", R"([{"A"}, {"B\x0dC"}])"},
        {"the last scheme line not ended keeps its bytes", "Z,A\r", R"([{"A\x0d", "Z"}])", "[{}]",
         "[]"},
    };
    for (const Case& row : cases) {
        const testing::ReadProblem report = testing::readProblem(row.text);
        const Reading verdict = readForVerdict(row.text);
        EXPECT_EQ(wholeSchemes(report), row.wholeSchemes) << row.label;
        EXPECT_EQ(describe(report.decomposition, report.names), row.reportSchemes) << row.label;
        EXPECT_EQ(verdict.schemes, row.verdictSchemes) << row.label;
        EXPECT_EQ(describe(report.dependencies, report.names), verdict.dependencies) << row.label;
    }
}

}  // namespace
}  // namespace fdpreserve
