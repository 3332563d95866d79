// addMismatchDiagnostics: each difference from the assignment where the problem file shows it,
// among the file's own warnings.
#include "report/mismatch_diagnostics.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/comparison.h"
#include "support/problem_text.h"

namespace fdpreserve {
namespace {

using testing::Comparison;

constexpr std::string_view kChain = "A,B,C\n\nA->B\nB->C\n";

// What a diagnostic must be: kind, place and hint; the message must quote the names it says.
struct ExpectedWarning {
    std::size_t line;
    // Columns count from 1 and endColumn is one past the last character: E in "C,E" spans 3 to 4.
    // A difference the file cannot point to sits on the empty span 1:1-1.
    std::size_t column;
    std::size_t endColumn;
    // A piece of text that the diagnostic's message must contain.
    const char* quoting;
    const char* hint;
};

// Kind, span and hint only; the message is checked separately by substring, because only part of
// its wording is fixed.
std::string shownWarnings(const std::vector<Diagnostic>& diagnostics) {
    std::ostringstream out;
    for (const Diagnostic& diagnostic : diagnostics) {
        out << kindName(diagnostic.kind) << " " << diagnostic.line << ":" << diagnostic.column
            << "-" << diagnostic.endColumn << " hint: " << diagnostic.hint << "\n";
    }
    return out.str();
}

// Every expected entry is an assignment-mismatch, so a diagnostic of any other kind makes the two
// texts differ.
std::string shownWarnings(const std::vector<ExpectedWarning>& expected) {
    std::ostringstream out;
    for (const ExpectedWarning& warning : expected) {
        out << "assignment-mismatch " << warning.line << ":" << warning.column << "-"
            << warning.endColumn << " hint: " << warning.hint << "\n";
    }
    return out.str();
}

// Where a name and a dependency both differ on one line, the dependency's span (columns 1 to 7 of
// "B->C,Q") comes before the name's (Q at 6 to 7).
TEST(MismatchDiagnostics, EachDifferenceStandsWhereTheFileShowsIt) {
    struct Case {
        const char* label;
        std::string_view assignment;
        std::string_view file;
        std::vector<ExpectedWarning> warnings;
    };
    const Case cases[] = {
        {"the same problem: none", kChain, "B,C\nA,B\n\nA->B\nB->C\n", {}},
        {"an extra name at its first appearance",
         kChain,
         "A,B,C\nC,E\nE,A\n\nA->B\nB->C\n",
         {{2, 3, 4, "\"E\"", ""}}},
        {"an extra name only in a right side",
         kChain,
         "A,B,C\n\nA->B\nB->C,Q\n",
         {{4, 1, 7, "\"B\" determines \"C\", \"Q\"", ""}, {4, 6, 7, "\"Q\"", ""}}},
        {"a missing name and the dependency that needs it, at the start",
         kChain,
         "A,B\n\nA->B\n",
         {{1, 1, 1, "\"C\"", ""}, {1, 1, 1, "\"B\" determines \"C\" (line 4 of", ""}}},
        {"a name in another case, with the other file's name as the hint",
         "A,Zip\n\nA->Zip\n",
         "A,zip\n\nA->zip\n",
         {{1, 1, 1, "\"Zip\"", "this file has \"zip\""},
          {1, 1, 1, "\"A\" determines \"Zip\"", ""},
          {1, 3, 6, "\"zip\"", "the assignment has \"Zip\""},
          {3, 1, 7, "\"A\" determines \"zip\"", ""}}},
        {"a dependency of the file that the assignment does not imply",
         "A,B,C\n\nA,B->C\n",
         "A,B,C\n\nB,A->C\nB->C\n",
         {{4, 1, 5, "\"B\" determines \"C\"", ""}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        const Comparison comparison(row.assignment, row.file);
        std::vector<Diagnostic> diagnostics;
        addMismatchDiagnostics(comparison.account, row.file, diagnostics);
        EXPECT_EQ(shownWarnings(diagnostics), shownWarnings(row.warnings));
        // Messages are compared only where both lists have an entry; a difference in count already
        // shows in the text compared above.
        for (std::size_t i = 0; i < diagnostics.size() && i < row.warnings.size(); ++i) {
            EXPECT_NE(diagnostics[i].message.find(row.warnings[i].quoting), std::string::npos)
                << diagnostics[i];
        }
    }
}

TEST(MismatchDiagnostics, JoinTheFilesOwnWarningsInFileOrder) {
    const std::string_view file = "A,B,C\nC,E\n\nA->B\nB->C\nC->E\n";
    const Comparison comparison(kChain, file);
    std::vector<Diagnostic> diagnostics = {
        {DiagnosticKind::unknownName, 1, 1, 2, "first", ""},
        {DiagnosticKind::unknownName, 2, 3, 4, "same place, the file's own", ""},
        {DiagnosticKind::unknownName, 5, 1, 2, "between", ""},
        {DiagnosticKind::unknownName, 9, 1, 2, "last", ""},
    };
    // The mismatches go into the vector already holding the file's warnings, in position order; at
    // the shared place 2:3 the file's own warning stays first.
    addMismatchDiagnostics(comparison.account, file, diagnostics);
    std::vector<std::string> order;
    for (const Diagnostic& diagnostic : diagnostics) {
        order.push_back(std::to_string(diagnostic.line) + ":" + std::to_string(diagnostic.column) +
                        " " + std::string(kindName(diagnostic.kind)));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"1:1 unknown-name", "2:3 unknown-name",
                                               "2:3 assignment-mismatch", "5:1 unknown-name",
                                               "6:1 assignment-mismatch", "9:1 unknown-name"}));
}

}  // namespace
}  // namespace fdpreserve
