// compareWithAssignment: what differs between a problem file and the assignment's.
#include "report/against_account.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/comparison.h"
#include "support/problem_text.h"

namespace fdpreserve {
namespace {

// Joins names with a comma before each but the first, so {A,B} gives "A,B" and an empty list gives
// "", which is what the account shows as "missing {}".
std::string joined(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::string_view name : names) {
        text.append(text.empty() ? "" : ",").append(name);
    }
    return text;
}

std::string shown(const std::vector<UnimpliedDependency>& dependencies) {
    std::string text;
    for (const UnimpliedDependency& dependency : dependencies) {
        text.append(text.empty() ? "" : " ")
            .append(std::to_string(dependency.line))
            .append(":")
            .append(joined(dependency.lhs))
            .append("->")
            .append(joined(dependency.rhs));
    }
    return text;
}

// The account in one line: missing names, extra names, the assignment's dependencies that the
// file does not imply, the file's that the assignment does not imply; "same" when nothing differs.
std::string shown(const AgainstAccount& account) {
    // Any difference at all, even one extra name, falls through to the full account.
    if (account.same()) {
        return "same";
    }
    // Appended: GCC 12 warns falsely of overlapping copies in a chain of +.
    std::string text = "missing {";
    // The order is fixed: missing names, extra names, then the assignment's dependencies that the
    // file does not imply (labelled "by file"), then the file's that the assignment does not imply
    // (labelled "by assignment").
    text.append(joined(account.missingNames))
        .append("} extra {")
        .append(joined(account.extraNames))
        .append("} by file [")
        .append(shown(account.notImpliedBySubmission))
        .append("] by assignment [")
        .append(shown(account.notImpliedByAssignment))
        .append("]");
    return text;
}

using testing::Comparison;

// The assignment goes first and the file second; the "same" test calls this both ways round.
std::string shownComparison(std::string_view assignmentText, std::string_view fileText) {
    return shown(Comparison(assignmentText, fileText).account);
}

constexpr std::string_view kChain = "A,B,C\n\nA->B\nB->C\n";

// Every pair must read "same" in both directions, so nothing may depend on which text plays the
// assignment.
TEST(AgainstAccount, TheSameProblemWrittenOtherwiseIsTheSame) {
    struct Case {
        const char* label;
        std::string_view assignment;
        std::string_view file;
    };
    const Case cases[] = {
        {"the same file", kChain, kChain},
        {"schemes, names and dependencies in another order", kChain, "C,B\nB,A,A\n\nB->C\nA->B\n"},
        {"a right side split in two", "A,B,C\n\nA->B,C\n", "A,B,C\n\nA->B\nA->C\n"},
        {"right sides joined", "A,B,C\n\nA->B\nA->C\n", "A,B,C\n\nA->C,B\n"},
        {"a redundant dependency that the others imply", kChain,
         "A,B,C\n\nA->B\nB->C\nA->C\nA,B->C\n"},
        {"a dependency whose right side lies in its left side", kChain,
         "A,B,C\n\nA->B\nB->C\nA,C->C\n"},
        {"such a dependency on a name that the other's dependencies never mention",
         "A,B,C\n\nA->B\n", "A,B,C\n\nA->B\nA,C->C\nC->C\n"},
        {"another decomposition of the same relation", kChain, "A,B\nB,C\n\nA->B\nB->C\n"},
        {"a name only in the dependencies of both", "A,B\n\nA->B\nB->C\n", "A,B\n\nB->C\nA->B\n"},
        {"a name only in a dependency here, in a scheme there", "A,B\n\nA->B\nB->C\n", kChain},
        {"neither has dependencies", "A,B\n", "B,A\n\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(shownComparison(row.assignment, row.file), "same");
        // Swapped roles: what one side calls missing the other would call extra, so only an
        // account of "same" can pass both checks.
        EXPECT_EQ(shownComparison(row.file, row.assignment), "same");
    }
}

// Checked one way only, since swapping the texts swaps missing with extra and "by file" with "by
// assignment".
TEST(AgainstAccount, EachDifferenceIsNamedWithItsLine) {
    struct Case {
        const char* label;
        std::string_view assignment;
        std::string_view file;
        const char* account;
    };
    const Case cases[] = {
        {"a missing name", "A,B,C,D\n\nA->B\n", "A,B,C\n\nA->B\n",
         "missing {D} extra {} by file [] by assignment []"},
        {"an extra name", "A,B,C\n\nA->B\n", "A,B\nC,E\n\nA->B\n",
         "missing {} extra {E} by file [] by assignment []"},
        {"names compared by their bytes", "A,B\n\nA->B\n", "A,b\n\nA->b\n",
         "missing {B} extra {b} by file [3:A->B] by assignment [3:A->b]"},
        {"a dependency that the file does not imply", kChain, "A,B,C\n\nA->B\n",
         "missing {} extra {} by file [4:B->C] by assignment []"},
        {"a dependency that the assignment does not imply", kChain, "A,B,C\n\nA->B\nB->C\nC->A\n",
         "missing {} extra {} by file [] by assignment [5:C->A]"},
        {"a dependency turned round: neither implies the other's", kChain, "A,B,C\n\nA->B\nC->B\n",
         "missing {} extra {} by file [4:B->C] by assignment [4:C->B]"},
        {"a right side that the other derives in part", "A,B,C\n\nA->B\n", "A,B,C\n\nA->B,C\n",
         "missing {} extra {} by file [] by assignment [3:A->B,C]"},
        {"a left side that the other needs more of", "A,B,C\n\nA,B->C\n", "A,B,C\n\nA->C\n",
         "missing {} extra {} by file [] by assignment [3:A->C]"},
        {"a name that the other's dependencies never mention", "A,B,C\n\nA->B\n",
         "A,B,C\n\nA->B\nA->C\n", "missing {} extra {} by file [] by assignment [4:A->C]"},
        {"a name only in a dependency, missing", "A,B\n\nA->B\nB->C\n", "A,B\n\nA->B\n",
         "missing {C} extra {} by file [4:B->C] by assignment []"},
        {"a name only in a dependency, extra", "A,B\n\nA->B\n", "A,B\n\nA->B\nA->Z\n",
         "missing {} extra {Z} by file [] by assignment [4:A->Z]"},
        {"the lines count from the file's own schemes", "A,B\nB,C\nA,C\n\nA->C\n",
         "A,B,C\n\nA->B\n", "missing {} extra {} by file [5:A->C] by assignment [3:A->B]"},
        {"an empty file", kChain, "",
         "missing {A,B,C} extra {} by file [3:A->B 4:B->C] by assignment []"},
    };
    // The empty file has no names and no dependencies, so all three names are missing and both of
    // the assignment's lines, 3 and 4, are unimplied.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(shownComparison(row.assignment, row.file), row.account);
    }
}

// Dependencies that share a left side go on with the closure kept for it, and a chain makes each
// closure reach far: the answers are still the definition's.
TEST(AgainstAccount, LongListsOfSharedLeftSidesAndChains) {
    // star is the one scheme "K,A0,...,A1999"; stars gives the assignment K->Ai for each i; chain
    // gives the file K->A0, then A0->A1 up to A1998->A1999.
    std::string star = "K";
    std::string stars;
    std::string chain;
    // Gives 2000 unimplied dependencies in the file: 1999 chain links A(i-1)->Ai plus the closing
    // A1999->K.
    constexpr int kNames = 2000;
    // Names built by appending: GCC 12 warns falsely of overlapping copies in "A" + number.
    const auto nameOf = [](int i) { return std::string(1, 'A').append(std::to_string(i)); };
    for (int i = 0; i < kNames; ++i) {
        star.append(",").append(nameOf(i));
        stars.append("K->").append(nameOf(i)).append("\n");
        // The chain starts at K, so its first link K->A0 is also one of the assignment's.
        chain.append(i == 0 ? std::string("K") : nameOf(i - 1))
            .append("->")
            .append(nameOf(i))
            .append("\n");
    }
    const std::string assignment = star + "\n\n" + stars;
    // The closing A1999->K makes a cycle, so every name's closure in the file reaches all 2001
    // names.
    const std::string file = star + "\n\n" + chain + "A1999->K\n";
    const Comparison comparison(assignment, file);
    const AgainstAccount& account = comparison.account;
    // K reaches every Ai along the chain, so each of the assignment's K->Ai follows from the file.
    EXPECT_TRUE(account.notImpliedBySubmission.empty());
    // The assignment implies only K->A0 of the chain; A1999->K and the rest it does not.
    ASSERT_EQ(account.notImpliedByAssignment.size(), std::size_t{kNames});
    EXPECT_EQ(account.notImpliedByAssignment.front().line, std::size_t{4});
    EXPECT_EQ(joined(account.notImpliedByAssignment.back().lhs), "A1999");
}

}  // namespace
}  // namespace fdpreserve
