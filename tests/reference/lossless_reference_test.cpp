// The chase checked against a dense chase, its certificates on their own terms, and on tiny
// problems against the definition of a lossless join.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "reference/escaped_text.h"
#include "reference/lossless_check.h"
#include "reference/random_problem.h"

namespace fdpreserve {
namespace {

#ifdef FDPRESERVE_SANITIZED
constexpr std::uint64_t kProblems = 400;
#else
constexpr std::uint64_t kProblems = 1500;
#endif

void expectAgreement(const std::string& text, std::uint64_t seed) {
    const LosslessReport report = checkLosslessJoin(text);
    ASSERT_EQ(report.disagreement, "") << "seed " << seed << "\nproblem text " << escapedText(text);
}

// The problems of the other reference checks: odd names, repeats, every set representation's band.
TEST(LosslessJoinReference, RandomProblemsOfEveryBand) {
    for (NameCount band :
         {NameCount::upTo64, NameCount::upTo128, NameCount::upTo256, NameCount::over256}) {
        const std::uint64_t firstSeed = 9000011 * (static_cast<std::uint64_t>(band) + 1);
        for (std::uint64_t seed = firstSeed; seed < firstSeed + kProblems / 2; ++seed) {
            expectAgreement(randomProblemText(seed, band), seed);
        }
    }
}

// Many rows over few names, so that symbols merge in long chains, classes move into larger ones
// and rows leave a signature together: where a fast chase can go wrong.
TEST(LosslessJoinReference, ManyRowsOverFewNames) {
    std::size_t lossless = 0;
    for (std::uint64_t seed = 1; seed <= kProblems; ++seed) {
        const std::size_t names = 3 + seed % 6;
        const std::size_t schemes = 2 + seed % 14;
        const std::size_t dependencies = 1 + seed % 7;
        const std::string text = randomChaseProblemText(seed, names, schemes, dependencies);
        expectAgreement(text, seed);
        lossless += checkLosslessJoin(text).lossless ? 1U : 0U;
    }
    // Both answers must be common, or the test would check one half only.
    EXPECT_GT(lossless, kProblems / 10);
    EXPECT_LT(lossless, kProblems * 9 / 10);
}

// Names N1, N2, ... joined by commas.
std::string names(std::initializer_list<std::size_t> indexes) {
    std::string text;
    for (std::size_t index : indexes) {
        text += (text.empty() ? "N" : ",N") + std::to_string(index);
    }
    return text;
}

// A chain of `count` names: schemes {Ni, Ni+1} in the order of `rows` (indexes i), and the
// dependencies Ni->Ni+1 (or Ni+1->Ni when `reversed`) for every i but `missing`, listed last first.
std::string chainText(std::size_t count, bool reversed, std::size_t missing,
                      const std::vector<std::size_t>& rows) {
    std::string text;
    for (std::size_t i : rows) {
        text += names({i, i + 1}) + "\n";
    }
    text += "\n";
    for (std::size_t i = count - 1; i >= 1; --i) {
        if (i != missing) {
            text += reversed ? names({i + 1}) + "->" + names({i}) + "\n"
                             : names({i}) + "->" + names({i + 1}) + "\n";
        }
    }
    return text;
}

std::string chainText(std::size_t count, bool reversed, std::size_t missing) {
    std::vector<std::size_t> rows;
    for (std::size_t i = 1; i < count; ++i) {
        rows.push_back(i);
    }
    return chainText(count, reversed, missing, rows);
}

// A star of `rays` schemes {N0, Ni} and the dependencies N0->Ni, but for ray `missing`, and with
// N0->`extra` last when `extra` is not empty.
std::string starText(std::size_t rays, std::size_t missing, const std::string& extra) {
    std::string text;
    for (std::size_t i = 1; i <= rays; ++i) {
        text += names({0, i}) + "\n";
    }
    text += "\n";
    for (std::size_t i = 1; i <= rays; ++i) {
        if (i != missing) {
            text += "N0->" + names({i}) + "\n";
        }
    }
    if (!extra.empty()) {
        text += "N0->" + extra + "\n";
    }
    return text;
}

// Row A,D gets a for B only after rows 0 and 1 share a symbol for C (A->C, D->C, A,C->B), then
// B->N1, N1->N2, ... carry it along a chain of `count` more names.
std::string sharedStartText(std::size_t count) {
    std::string schemes = "A,B\nA,D\nC,D\nB,N1\n";
    std::string dependencies = "A->C\nD->C\nA,C->B\nB->N1\n";
    for (std::size_t i = 1; i < count; ++i) {
        schemes += names({i, i + 1}) + "\n";
        dependencies += names({i}) + "->" + names({i + 1}) + "\n";
    }
    return schemes + "\n" + dependencies;
}

struct ChaseShape {
    const char* label;
    std::string problem;
    bool lossless;
};

// Long shapes that random problems hardly give: the row of a at either end of a chain or in its
// middle, many rows that can each end all a, and their lossy twins, whose final tableau is large.
TEST(LosslessJoinReference, LongChainsAndStars) {
    std::vector<std::size_t> shuffled;
    for (std::size_t i = 1; i < 40; ++i) {
        shuffled.push_back((i * 17) % 40);  // 17 is prime to 40: every row once, row 1 midway
    }
    const ChaseShape shapes[] = {
        {"a chain: the first row ends all a", chainText(60, false, 0), true},
        {"a chain read the other way: the last row", chainText(60, true, 0), true},
        {"a chain with its schemes shuffled", chainText(40, false, 0, shuffled), true},
        {"a chain without a middle link", chainText(60, false, 30), false},
        {"a chain read the other way without its second link", chainText(60, true, 2), false},
        {"a chain closed into a cycle: every name derived", chainText(40, false, 0) + "N40->N1\n",
         true},
        {"a star: every row ends all a", starText(80, 0, ""), true},
        {"a star with a ray that nothing derives", starText(80, 7, ""), true},
        {"a star whose centre derives a name in no scheme", starText(80, 0, "Z"), false},
        {"a chain that the row of a reaches only through a shared symbol", sharedStartText(40),
         true},
    };
    for (const ChaseShape& shape : shapes) {
        SCOPED_TRACE(shape.label);
        const LosslessReport report = checkLosslessJoin(shape.problem);
        ASSERT_EQ(report.disagreement, "") << "problem text " << escapedText(shape.problem);
        EXPECT_EQ(report.lossless, shape.lossless);
    }
}

TEST(LosslessJoinReference, TinyProblemsAgreeWithTheDefinition) {
    std::size_t checked = 0;
    std::size_t lossless = 0;
    for (std::uint64_t seed = 1; seed <= kProblems; ++seed) {
        const std::string text = randomChaseProblemText(seed * 7919, kDefinitionNames,
                                                        1 + seed % kDefinitionSchemes, seed % 4);
        const LosslessReport report = checkLosslessJoin(text);
        ASSERT_EQ(report.disagreement, "")
            << "seed " << seed << "\nproblem text " << escapedText(text);
        checked += report.definitionChecked ? 1U : 0U;
        lossless += report.lossless ? 1U : 0U;
    }
    EXPECT_GT(checked, kProblems / 2);
    EXPECT_GT(lossless, kProblems / 10);
}

}  // namespace
}  // namespace fdpreserve
