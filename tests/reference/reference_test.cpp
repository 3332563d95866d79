// The tool checked against plain references: the reading model, the slow closure and dependency
// preservation by its textbook definition, on fixed problems and on many seeded random ones.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "reasoning/verdict.h"
#include "reference/agreement_check.h"
#include "reference/diagnostics_check.h"
#include "reference/document_check.h"
#include "reference/escaped_text.h"
#include "reference/random_problem.h"
#include "reference/tool_problem.h"

namespace fdpreserve {

// Names the band in test names and messages; found by argument-dependent lookup, so it stands
// outside the anonymous namespace.
void PrintTo(NameCount band, std::ostream* out) {
    switch (band) {
        case NameCount::upTo64:
            *out << "UpTo64Names";
            return;
        case NameCount::upTo128:
            *out << "UpTo128Names";
            return;
        case NameCount::upTo256:
            *out << "UpTo256Names";
            return;
        case NameCount::over256:
            *out << "Over256Names";
            return;
    }
}

namespace {

using namespace std::string_literals;

// The sanitizers slow the checks several times over; fewer problems keep the suite quick there.
#ifdef FDPRESERVE_SANITIZED
constexpr std::size_t kProblemsPerNameCount = 600;
#else
constexpr std::size_t kProblemsPerNameCount = 1500;
#endif

std::string reportOf(std::string_view what, std::uint64_t seed, std::string_view text,
                     std::string_view disagreement) {
    return std::string(what) + " seed " + std::to_string(seed) + "\nproblem text " +
           escapedText(text) + "\n" + std::string(disagreement);
}

// Known problems with their whole result files. They pin the references themselves to the
// documented behaviour, so that a fault shared by the tool and a reference cannot pass.
struct ResultCase {
    const char* label;
    std::string problem;
    std::string result;
};

TEST(ReferenceAgreement, KnownProblemsGiveTheirResultFiles) {
    const ResultCase cases[] = {
        {"usual form, last line ended", "A,B\nB,C\n\nA->B\nB->C\n",
         "A,B\nB,C\n\nA->B\nB->C\n\n\nfuggosegorzo"},
        {"last line not ended: the failed attempt repeats the right text", "A,B\nB,C\n\nA->B\nB->C",
         "A,B\nB,C\n\nA->B\nB->C\nC\n\nfuggosegorzo"},
        {"CR LF line ends", "A,B\r\nB,C\r\n\r\nA->B\r\nB->C\r\n",
         "A,B\nB,C\n\nA->B\nB->C\n\n\nfuggosegorzo"},
        {"empty problem", "", "\n\n\nfuggosegorzo"},
        {"schemes only, with the empty line", "A,B\n\n", "A,B\n\n\n\nfuggosegorzo"},
        {"schemes only, no empty line", "A,B\n", "A,B\n\n\n\nfuggosegorzo"},
        {"no empty line: dependencies read as schemes", "A,B\nB,C\nA->B\n",
         "A,B\nB,C\nA->B\n\n\n\nfuggosegorzo"},
        {"no empty line, last line not ended", "A,B\nA->B",
         "A,B\nA->B\nA->B\nA->B\n\nfuggosegorzo"},
        {"an empty line ends the dependencies", "A,B\n\nA->B\n\nB->C\n",
         "A,B\n\nA->B\n\n\nfuggosegorzo"},
        {"first line empty: no scheme", "\nA->B\n", "\nA->B\n\n\nnem fugosegorzo"},
        {"only the first arrow cuts", "A,B\n\nA->B->C\n", "A,B\n\nA->B->C\n\n\nnem fugosegorzo"},
        {"blanks around the arrow are name bytes", "A,B\n\nA -> B\n",
         "A,B\n\nA -> B\n\n\nnem fugosegorzo"},
        {"no arrow: the right text is the line less its first byte", "AB,B\n\nAB\n",
         "AB,B\n\nAB\n\n\nfuggosegorzo"},
        {"no arrow, last line not ended", "A\n\nXA", "A\n\nXA\nA\n\nnem fugosegorzo"},
        {"a CR not before a LF is a name byte", "A\rB,C\n\nA\rB->C\n",
         "A\rB,C\n\nA\rB->C\n\n\nfuggosegorzo"},
        {"a CR at the end of the input stays", "A,B\n\nA->B\r",
         "A,B\n\nA->B\r\nB\r\n\nnem fugosegorzo"},
        {"only one CR belongs to the line end", "A\r,B\r\r\n\nA\r->B\r\r\n",
         "A\r,B\r\n\nA\r->B\r\n\n\nfuggosegorzo"},
        {"NUL bytes are name bytes", "A\0,B\n\nA\0->B\n"s, "A\0,B\n\nA\0->B\n\n\nfuggosegorzo"s},
        {"byte 26 does not end the input", "A,B\n\032\n\nA->B\n",
         "A,B\n\032\n\nA->B\n\n\nfuggosegorzo"},
        {"empty names on both sides", ",A\n\n->A\n", ",A\n\n->A\n\n\nfuggosegorzo"},
    };
    for (const ResultCase& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(escapedText(testing::resultFor(row.problem)), escapedText(row.result));
        EXPECT_EQ(checkAgreement(row.problem).disagreement, "");
    }
}

struct VerdictCase {
    const char* label;
    std::string problem;
    std::string_view verdict;
};

TEST(ReferenceAgreement, TextbookExamplesGiveTheirVerdicts) {
    const VerdictCase cases[] = {
        {"a cycle through two schemes", "A,B\nB,C\n\nA->B\nB->C\nC->A\n", kPreservedWord},
        {"a cycle through three schemes", "A,B\nB,C\nC,D\n\nA->B\nB->C\nC->D\nD->A\n",
         kPreservedWord},
        {"the chain is cut between the schemes", "A,C\nB,C\n\nA->B\nB->C\n", kNotPreservedWord},
        {"a key split over two schemes", "A,C\nB,C\n\nA,B->C\nC->B\n", kNotPreservedWord},
        {"a name in no scheme", "A,B\n\nA->C\n", kNotPreservedWord},
        {"derived through both schemes in turn", "A,B\nB,C\n\nA->C\nA->B\nB->C\n", kPreservedWord},
    };
    for (const VerdictCase& row : cases) {
        SCOPED_TRACE(row.label);
        const AgreementReport report = checkAgreement(row.problem);
        EXPECT_EQ(report.disagreement, "");
        EXPECT_TRUE(report.definitionChecked);
        EXPECT_EQ(report.preserved, row.verdict == kPreservedWord);
    }
}

class RandomProblems : public ::testing::TestWithParam<NameCount> {};

bool inBand(NameCount band, std::size_t names) {
    switch (band) {
        case NameCount::upTo64:
            return names <= 64;
        case NameCount::upTo128:
            return names > 64 && names <= 128;
        case NameCount::upTo256:
            return names > 128 && names <= 256;
        case NameCount::over256:
            return names > 256;
    }
    return false;
}

// Every random problem through the whole run, the lists, every closure and every dependency in
// each representation, and the textbook definition. The band of names makes the verdict take
// sets of one, two, three or four words, or the general AttributeSet.
TEST_P(RandomProblems, AgreeWithTheReferences) {
    const std::uint64_t firstSeed = 1000003 * (static_cast<std::uint64_t>(GetParam()) + 1);
    std::size_t preserved = 0;
    std::size_t failures = 0;
    for (std::uint64_t seed = firstSeed; seed < firstSeed + kProblemsPerNameCount; ++seed) {
        const std::string text = randomProblemText(seed, GetParam());
        const AgreementReport report = checkAgreement(text);
        if (!report.disagreement.empty()) {
            ADD_FAILURE() << reportOf("disagreement,", seed, text, report.disagreement);
            if (++failures == 3) {
                return;
            }
        }
        ASSERT_TRUE(report.definitionChecked) << reportOf("too large,", seed, text, "");
        ASSERT_TRUE(inBand(GetParam(), report.nameCount))
            << reportOf("out of its band,", seed, text, std::to_string(report.nameCount));
        preserved += report.preserved ? 1 : 0;
    }
    // Both verdicts must be common, or agreement would prove little about one of them.
    EXPECT_GE(preserved, kProblemsPerNameCount / 5);
    EXPECT_GE(kProblemsPerNameCount - preserved, kProblemsPerNameCount / 5);
}

std::string bandName(const ::testing::TestParamInfo<NameCount>& band) {
    std::ostringstream name;
    PrintTo(band.param, &name);
    return name.str();
}

INSTANTIATE_TEST_SUITE_P(EachRepresentation, RandomProblems,
                         ::testing::Values(NameCount::upTo64, NameCount::upTo128,
                                           NameCount::upTo256, NameCount::over256),
                         bandName);

// Texts of random lines over the bytes that mean something to the reader: the transcript and
// the lists above all, with the reasoning checked on whatever they hold, and the diagnostics.
TEST(ReferenceAgreement, RandomLinesAgreeWithTheReadingModel) {
    std::size_t failures = 0;
    for (std::uint64_t seed = 1; seed <= 2 * kProblemsPerNameCount; ++seed) {
        const std::string text = randomLinesText(seed);
        const AgreementReport report = checkAgreement(text);
        if (!report.disagreement.empty()) {
            ADD_FAILURE() << reportOf("disagreement,", seed, text, report.disagreement);
            if (++failures == 3) {
                return;
            }
        }
        // The diagnostics too, which must point inside whatever lines the text has, and, on every
        // eighth text, the documents, whose shape no name may break: writing them costs more than
        // the rest of a check under the sanitizers, and the fuzz target checks every input.
        std::string diagnostics = checkDiagnostics(text);
        if (diagnostics.empty() && seed % 8 == 0) {
            diagnostics = checkDocuments(text);
        }
        if (!diagnostics.empty()) {
            ADD_FAILURE() << reportOf("diagnostics,", seed, text, diagnostics);
            if (++failures == 3) {
                return;
            }
        }
    }
}

}  // namespace
}  // namespace fdpreserve
