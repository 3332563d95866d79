// The verdict phase: the verdict word, in every set representation the run may choose.
#include "reasoning/verdict.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/problem_text.h"

namespace fdpreserve {
namespace {

using testing::ReadProblem;
using testing::readWholeProblem;

std::string verdictFor(const std::string& problemText) {
    ReadProblem problem = readWholeProblem(problemText);
    std::ostringstream result;
    writeVerdict(problem.decomposition, problem.dependencies, result);
    return result.str();
}

// A first scheme of `count` names found nowhere else: it never shares a name with a reached set,
// so it changes no verdict, but it makes the problem large enough for another set representation.
std::string unrelatedScheme(int count) {
    std::string scheme;
    for (int i = 0; i < count; ++i) {
        scheme += i == 0 ? "unrelated" : ",unrelated";
        scheme += std::to_string(i);
    }
    return scheme + "\n";
}

struct VerdictCase {
    const char* label;
    const char* problem;
    bool preserved;
};

TEST(WriteVerdict, WordForEveryKindOfProblemAndEverySize) {
    const std::vector<VerdictCase> cases = {
        {"no dependencies", "A,B\n\n", true},
        {"every dependency preserved, one through a chain", "A,B\nB,C\n\nA->B\nB->C\nC->A\n", true},
        {"the first dependency is not preserved", "A,C\nB,C\n\nA->B\nB->C\n", false},
        {"the last dependency is not preserved", "A,C\nB,C\n\nB->C\nA->B\n", false},
        {"no scheme, only trivial dependencies", "\nA,B->A\nB->B\n", true},
        {"no scheme, a dependency that is not trivial", "\nA,B->A\nA->B\n", false},
        {"all names of a dependency in one scheme", "A,B,C\n\nA->B\nB->C\nC,A->B\n", true},
        {"a name that is in no scheme", "A,B\n\nA->C\n", false},
        {"textbook: R(A,B,C,D) into AB, CD loses B->C", "A,B\nC,D\n\nA->B\nB->C\nC->D\n", false},
        {"a line without an arrow cuts after its first byte", "AB,B\n\nAB\n", true},
    };
    // 0 extra names: one word; 100: two words; 250: four words; 300: the general representation.
    for (int extra : {0, 100, 250, 300}) {
        for (const VerdictCase& row : cases) {
            const std::string padding = extra == 0 ? "" : unrelatedScheme(extra);
            const std::string expected = row.preserved ? "\nfuggosegorzo" : "\nnem fugosegorzo";
            EXPECT_EQ(verdictFor(padding + row.problem), expected)
                << row.label << ", with " << extra << " unrelated names";
        }
    }
}

}  // namespace
}  // namespace fdpreserve
