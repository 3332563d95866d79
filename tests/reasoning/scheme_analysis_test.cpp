// SchemeAnalyzer: textbook schemes with their known projected dependencies, keys and normal
// forms, and the budget.
#include "reasoning/scheme_analysis.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "support/problem_text.h"

namespace fdpreserve {
namespace {

using testing::ReadProblem;
using testing::readWholeProblem;

std::string joined(const std::vector<AttributeId>& ids, const AttributeNames& names) {
    std::string text;
    for (AttributeId id : ids) {
        if (!text.empty()) {
            text += ',';
        }
        text.append(names.name(id));
    }
    return text;
}

std::string shown(const ProjectedDependency& dependency, const AttributeNames& names) {
    std::string text = joined(dependency.lhs, names);
    text.append("->").append(names.name(dependency.rhs));
    return text;
}

// "A->B; B->A | {A} {B} | BCNF", with ": X->A" after a form other than BCNF. Dependencies stand
// in name order: a shorter lhs before a longer one that begins with it (A->C before A,B->C).
std::string describeAnalysis(const SchemeAnalysis& analysis, const AttributeNames& names) {
    if (!analysis.workedOut) {
        return "not worked out";
    }
    std::string text;
    for (const ProjectedDependency& dependency : analysis.projection) {
        if (!text.empty()) {
            text += "; ";
        }
        text += shown(dependency, names);
    }
    text += " |";
    for (const std::vector<AttributeId>& key : analysis.keys) {
        text.append(" {").append(joined(key, names)).append("}");
    }
    const char* forms[] = {"BCNF", "3NF", "none"};
    text.append(" | ").append(forms[static_cast<int>(analysis.normalForm)]);
    if (analysis.violation) {
        text.append(": ").append(shown(*analysis.violation, names));
    }
    return text;
}

SchemeAnalysis analyzeScheme(const ReadProblem& problem, std::size_t index,
                             std::size_t budget = SchemeAnalyzer::kDefaultBudget) {
    SchemeAnalyzer analyzer(problem.dependencies, problem.universe(), budget);
    return analyzer.analyze(
        *std::next(problem.decomposition.begin(), static_cast<std::ptrdiff_t>(index)));
}

struct SchemeCase {
    const char* label;
    const char* problem;
    std::size_t scheme;
    const char* analysis;
};

TEST(SchemeAnalyzer, TextbookSchemes) {
    // The address relation, split for BCNF, and the relation itself, which the split takes apart.
    const char* address = "Street,Zip\nCity,Zip\nCity,Street,Zip\n\nCity,Street->Zip\nZip->City\n";
    // The bank: a banker works at one branch, a customer has one banker per branch.
    const char* bank =
        "Banker,Branch\nBanker,Customer\nBanker,Branch,Customer\n\nBanker->Branch\n"
        "Branch,Customer->Banker\n";
    // Elmasri and Navathe's LOTS: LOTS1AX, LOTS1AY, LOTS1B, LOTS2 (examples/lots-bcnf.txt), then
    // LOTS1A, in 3NF but not BCNF, and LOTS1, whose Tax_rate depends on part of a key.
    const char* lots =
        "Property_id,Area,Lot#\nArea,County_name\nArea,Price\nCounty_name,Tax_rate\n"
        "Property_id,County_name,Lot#,Area\n"
        "Property_id,County_name,Lot#,Area,Price,Tax_rate\n\n"
        "Property_id->Lot#,County_name,Area\nCounty_name,Lot#->Property_id,Area\n"
        "County_name->Tax_rate\nArea->Price\nArea->County_name\n";
    const SchemeCase cases[] = {
        {"address: Street,Zip holds no dependency", address, 0, " | {Street,Zip} | BCNF"},
        {"address: City,Zip", address, 1, "Zip->City | {Zip} | BCNF"},
        {"address: City,Street,Zip is 3NF, not BCNF", address, 2,
         "City,Street->Zip; Zip->City | {City,Street} {Street,Zip} | 3NF: Zip->City"},
        {"bank: Banker,Branch", bank, 0, "Banker->Branch | {Banker} | BCNF"},
        {"bank: Banker,Customer holds no dependency", bank, 1, " | {Banker,Customer} | BCNF"},
        {"bank: the unsplit relation is 3NF, not BCNF", bank, 2,
         "Banker->Branch; Branch,Customer->Banker | {Banker,Customer} {Branch,Customer} | 3NF: "
         "Banker->Branch"},
        {"LOTS1AX: a dependency derived through another scheme's names", lots, 0,
         "Area,Lot#->Property_id; Property_id->Area; Property_id->Lot# | {Area,Lot#} "
         "{Property_id} | BCNF"},
        {"LOTS1AY", lots, 1, "Area->County_name | {Area} | BCNF"},
        {"LOTS1B", lots, 2, "Area->Price | {Area} | BCNF"},
        {"LOTS2", lots, 3, "County_name->Tax_rate | {County_name} | BCNF"},
        {"LOTS1A: 3NF, not BCNF, by Area->County_name", lots, 4,
         "Area->County_name; Area,Lot#->Property_id; County_name,Lot#->Area; Property_id->Area; "
         "Property_id->Lot# | {Area,Lot#} {County_name,Lot#} {Property_id} | 3NF: "
         "Area->County_name"},
        {"LOTS1: Tax_rate hangs on part of a key", lots, 5,
         "Area->County_name; Area->Price; Area,Lot#->Property_id; County_name->Tax_rate; "
         "County_name,Lot#->Area; Property_id->Area; Property_id->Lot# | {Area,Lot#} "
         "{County_name,Lot#} {Property_id} | none: Area->Price"},
    };
    for (const SchemeCase& row : cases) {
        const ReadProblem problem = readWholeProblem(row.problem);
        EXPECT_EQ(describeAnalysis(analyzeScheme(problem, row.scheme), problem.names), row.analysis)
            << row.label;
    }
}

TEST(SchemeAnalyzer, CoversAndKeysOnSmallCases) {
    const SchemeCase cases[] = {
        {"a dependency the others imply is dropped", "A,B,C\n\nA->B\nB->C\nA->C\n", 0,
         "A->B; B->C | {A} | none: B->C"},
        {"an lhs name that another implies is dropped", "A,B,C\n\nA->B\nA,B->C\n", 0,
         "A->B; A->C | {A} | BCNF"},
        {"a name no dependency holds is in every key, so no lhs is a key", "A,B,C\n\nA->B\n", 0,
         "A->B | {A,C} | none: A->B"},
        {"a cycle: every name a key; no dependency of the cover follows from the others",
         "A,B,C\n\nA->B\nB->C\nC->A\n", 0, "A->B; A->C; B->A; C->A | {A} {B} {C} | BCNF"},
        {"a split rhs, each name on its own", "A,B,C\n\nA->B,C\n", 0, "A->B; A->C | {A} | BCNF"},
        {"the rhs of a dependency outside the scheme is not projected", "A,B\n\nA->C\nC->B\n", 0,
         "A->B | {A} | BCNF"},
        {"a key found only from another key through the cover", "A,B,C,D\n\nA,B->C\nC->B\nD->A\n",
         0, "A,B->C; C->B; D->A | {B,D} {C,D} | none: D->A"},
    };
    for (const SchemeCase& row : cases) {
        const ReadProblem problem = readWholeProblem(row.problem);
        EXPECT_EQ(describeAnalysis(analyzeScheme(problem, row.scheme), problem.names), row.analysis)
            << row.label;
    }
}

// Where several minimal covers hold, the redundant dependencies go widest lhs first and, among lhs
// of one width, the later in name order first, whichever of them the file writes.
TEST(SchemeAnalyzer, OfSeveralMinimalCoversTheNarrowerLhsAndEarlierNamesStay) {
    const SchemeCase cases[] = {
        // A,B->D; D->A; D->B; A,B->C would be a minimal cover too: D->C follows from D->A, D->B
        // and A,B->C.
        {"A,B->C follows from A,B->D and D->C, and goes before D->C is tried",
         "A,B,C,D\n\nA,B->D\nD->A\nD->B\nA,B->C\n", 0,
         "A,B->D; D->A; D->B; D->C | {A,B} {D} | BCNF"},
        {"the same cover when the file writes D->C instead of A,B->C",
         "A,B,C,D\n\nA,B->D\nD->A\nD->B\nD->C\n", 0, "A,B->D; D->A; D->B; D->C | {A,B} {D} | BCNF"},
        {"of equal widths B->C goes, the later one, and A->C stays", "A,B,C\n\nA->B\nB->A\nB->C\n",
         0, "A->B; A->C; B->A | {A} {B} | BCNF"},
    };
    for (const SchemeCase& row : cases) {
        const ReadProblem problem = readWholeProblem(row.problem);
        EXPECT_EQ(describeAnalysis(analyzeScheme(problem, row.scheme), problem.names), row.analysis)
            << row.label;
    }
}

TEST(SchemeAnalyzer, TheEmptySetHasTheEmptyKey) {
    const ReadProblem problem = readWholeProblem("A,B\n\nA->B\n");
    SchemeAnalyzer analyzer(problem.dependencies, problem.universe());
    EXPECT_EQ(describeAnalysis(analyzer.analyze({}), problem.names), " | {} | BCNF");
}

// Eleven names each determined by all the others but one: the budget decides.
std::string elevenNamesInARing() {
    std::string text = "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10\n\n";
    for (int i = 0; i < 11; ++i) {
        text.append("A").append(std::to_string(i)).append(",A");
        text.append(std::to_string((i + 1) % 11)).append("->A");
        text.append(std::to_string((i + 2) % 11)).append("\n");
    }
    return text;
}

TEST(SchemeAnalyzer, TheBudgetOfASchemeBoundsOnlySchemesOfMoreThanTenNames) {
    const ReadProblem ten =
        readWholeProblem("A,B,C,D,E,F,G,H,I,J\n\nA,B->C\nC,D->E\nE,F->G\nG,H->I\n");
    EXPECT_TRUE(analyzeScheme(ten, 0, 0).workedOut) << "ten names are worked out at any cost";

    const ReadProblem eleven = readWholeProblem(elevenNamesInARing());
    EXPECT_FALSE(analyzeScheme(eleven, 0, 10).workedOut);
    EXPECT_TRUE(analyzeScheme(eleven, 0).workedOut);

    // The schemes of one analyzer share what the report may spend (the ring takes about 400
    // units), and ten names pay too: once the second ring has spent the rest, no scheme is worked
    // out, however small, so that the budget bounds a report of thousands of small schemes.
    const ReadProblem twice = readWholeProblem(
        "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10\nA0,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10\n"
        "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9\n" +
        elevenNamesInARing().substr(elevenNamesInARing().find("\n") + 1));
    SchemeAnalyzer shared(twice.dependencies, twice.universe(), SchemeAnalyzer::kDefaultBudget,
                          600);
    std::vector<bool> workedOut;
    for (AttributeSetView scheme : twice.decomposition) {
        workedOut.push_back(shared.analyze(scheme).workedOut);
    }
    EXPECT_EQ(workedOut, (std::vector<bool>{true, false, false}));

    // Names that no dependency holds are not counted: they cost nothing.
    std::string wide;
    for (int i = 0; i < 100; ++i) {
        wide.append(i == 0 ? "N" : ",N").append(std::to_string(i));
    }
    const ReadProblem inert = readWholeProblem(wide + ",A,B\n\nA->B\n");
    const SchemeAnalysis analysis = analyzeScheme(inert, 0, 0);
    EXPECT_TRUE(analysis.workedOut);
    ASSERT_EQ(analysis.keys.size(), 1u);
    EXPECT_EQ(analysis.keys[0].size(), 101u);
}

TEST(SchemeAnalyzer, MoreThanSixtyFourHeldNamesAreNotWorkedOut) {
    std::string scheme;
    std::string dependencies;
    for (int i = 0; i < 65; ++i) {
        scheme.append(i == 0 ? "N" : ",N").append(std::to_string(i));
        dependencies.append("N").append(std::to_string(i)).append("->N");
        dependencies.append(std::to_string((i + 1) % 65)).append("\n");
    }
    const ReadProblem problem = readWholeProblem(scheme + "\n\n" + dependencies);
    EXPECT_FALSE(analyzeScheme(problem, 0).workedOut);
}

}  // namespace
}  // namespace fdpreserve
