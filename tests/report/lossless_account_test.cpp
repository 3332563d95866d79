// LosslessAccount: when the two-scheme reason applies and what it says, and the tableau's rows with
// the names that no dependency holds.
#include "report/lossless_account.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/problem_text.h"

namespace fdpreserve {
namespace {

using testing::ReadProblem;
using testing::readProblem;

std::string joined(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::string_view name : names) {
        text.append(text.empty() ? "" : ",").append(name);
    }
    return "{" + text + "}";
}

// The reason as one line: common, first rest, second rest, answer; or "none".
std::string reasonOf(const LosslessAccount& account) {
    if (!account.twoSchemes()) {
        return "none";
    }
    const TwoSchemeAccount& reason = *account.twoSchemes();
    const char* answers[] = {"first", "second", "neither"};
    return joined(reason.common) + " " + joined(reason.firstRest) + " " +
           joined(reason.secondRest) + " " + answers[static_cast<int>(reason.answer)];
}

TEST(LosslessAccount, TheTwoSchemeReasonAppliesOnlyWhereItDecides) {
    struct Case {
        const char* label;
        const char* problem;
        bool lossless;
        const char* reason;
    };
    const Case cases[] = {
        {"the common name determines the first rest", "A,B\nA,C\n\nA->B\n", true,
         "{A} {B} {C} first"},
        {"the common name determines the second rest", "A,B\nA,C\n\nA->C\n", true,
         "{A} {B} {C} second"},
        {"neither rest", "A,B\nC,D\n\nA->B\nC->D\n", false, "{} {A,B} {C,D} neither"},
        // E is in neither scheme: no row gets a for it, so the join is lossy although the common
        // B determines C; saying "lossless" under "lossy" would contradict the answer.
        {"a name of no scheme leaves the reason out", "A,B\nB,C\n\nB->C\nC->E\n", false, "none"},
        // X is held by no dependency: nothing derives it, so A does not determine {B,X}.
        {"a rest with a name that no dependency holds is not determined", "A,B,X\nA,C\n\nA->B\n",
         false, "{A} {B,X} {C} neither"},
        {"names that no dependency holds are in the common names", "A,B,X\nA,C,X\n\nA->B\n", true,
         "{A,X} {B} {C} first"},
        {"one scheme", "A,B\n\nA->B\n", true, "none"},
        {"three schemes", "A,B\nB,C\nC,D\n\nB->C\nC->D\n", true, "none"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        const ReadProblem problem = readProblem(row.problem);
        const LosslessAccount account(problem);
        EXPECT_EQ(account.lossless(), row.lossless);
        EXPECT_EQ(reasonOf(account), row.reason);
    }
}

// A row holds a for its scheme's names, those that no dependency holds among them, and the names
// the chase gave it; shared symbols are named.
TEST(LosslessAccount, TableauRowsHoldEveryNameOfTheirScheme) {
    const ReadProblem problem = readProblem("A,B,X\nB,C\nA,D\n\nB->C\nA->E\n");
    const LosslessAccount account(problem);
    ASSERT_FALSE(account.lossless());
    std::vector<std::string> rows;
    account.forEachRow([&](std::size_t index, const TableauRowAccount& row) {
        std::string text = std::to_string(index) + " " + joined(row.a);
        for (const auto& [name, symbol] : row.shared) {
            text.append(" ").append(name).append("=b").append(std::to_string(symbol));
        }
        rows.push_back(text);
        return true;
    });
    const std::vector<std::string> expected = {"0 {A,B,C,X} E=b1", "1 {B,C}", "2 {A,D} E=b1"};
    EXPECT_EQ(rows, expected);
}

TEST(ChaseStepEffects, GroupedByWhatTheStepDid) {
    ChaseStep step;
    step.names = {1, 2, 3, 4};
    step.effects = {ChaseEffect::secondGetsA, ChaseEffect::firstGetsA, ChaseEffect::symbolsJoined,
                    ChaseEffect::firstGetsA};
    const ChaseStepEffects effects = effectsOf(step);
    EXPECT_EQ(effects.firstGetsA, (std::vector<AttributeId>{2, 4}));
    EXPECT_EQ(effects.secondGetsA, (std::vector<AttributeId>{1}));
    EXPECT_EQ(effects.joined, (std::vector<AttributeId>{3}));
}

}  // namespace
}  // namespace fdpreserve
