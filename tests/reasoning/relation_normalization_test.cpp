// The reasoning about one relation: textbook relations with their known closures, keys, covers,
// normal forms, syntheses and BCNF decompositions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "reasoning/bcnf_decomposition.h"
#include "reasoning/minimal_cover.h"
#include "reasoning/relation_closures.h"
#include "reasoning/relation_keys.h"
#include "reasoning/relation_normal_form.h"
#include "reasoning/synthesis.h"
#include "support/problem_text.h"

namespace fdpreserve {
namespace {

using testing::ReadProblem;
using testing::readWholeProblem;

// A relation written as its names on the scheme line and its dependencies: every name has an id.
struct Relation {
    explicit Relation(const char* text) : problem(readWholeProblem(text)) {}
    // Joins the names in the set's own iteration order with commas and no blanks; an empty set
    // gives an empty string, which the expected strings show as nothing between separators.
    std::string names(const IdSet& ids) const {
        std::string text;
        for (AttributeId id : ids) {
            text.append(text.empty() ? "" : ",").append(problem.names.name(id));
        }
        return text;
    }
    std::string shown(const CoverDependency& dependency) const {
        return names(dependency.lhs) + "->" + names(dependency.rhs);
    }
    // Dependencies in list order, separated by "; ", the form of the expected covers below.
    std::string shown(const std::vector<CoverDependency>& dependencies) const {
        std::string text;
        for (const CoverDependency& dependency : dependencies) {
            text.append(text.empty() ? "" : "; ").append(shown(dependency));
        }
        return text;
    }
    std::size_t universe() const { return problem.universe(); }
    ReadProblem problem;
};

// The relation the exercises start from: minimal as given, every name prime.
constexpr const char* kMinimal = "A,B,C,D,E\n\nA->B\nC,D->E\nE->A\nB->D\n";

TEST(ClosureWithSteps, FollowsThePassesInFileOrder) {
    // Taken as a queue, the closure of A would fire A->E before B->C; the passes fire B->C
    // first, as it stands before A->E, and C->D only in the second pass.
    const Relation relation("A,B,C,D,E\n\nC->D\nA->B\nB->C\nA->E\n");
    // The start {0} is the id of A, whose closure the comment above traces; each step records the
    // index of the dependency that fired and the names it added.
    const ClosureWithSteps closure =
        closureWithSteps({0}, relation.problem.dependencies, relation.universe());
    EXPECT_EQ(relation.names(closure.closure), "A,B,C,D,E");
    std::string steps;
    for (const ClosureStep& step : closure.steps) {
        steps += std::to_string(step.dependency) + ":" + relation.names(step.adds) + " ";
    }
    // Pass 1 skips C->D (index 0) since C is not reached yet, then fires A->B, B->C and A->E; pass
    // 2 fires C->D.
    EXPECT_EQ(steps, "1:B 2:C 3:E 0:D ");
}

TEST(ClosuresOfLeftSides, OnePerDistinctLhsInOrderOfFirstAppearance) {
    const Relation relation("A,B,C\n\nB->C\nA->B\nB->A\n");
    std::string shown;
    for (const ClosureWithSteps& closure :
         closuresOfLeftSides(relation.problem.dependencies, relation.universe())) {
        shown += relation.names(closure.of) + "+=" + relation.names(closure.closure) + " ";
    }
    // B->C and B->A share the lhs B, so only two closures come back, B's first because B->C stands
    // first.
    EXPECT_EQ(shown, "B+=A,B,C A+=A,B,C ");
}

// A list of `count` names N0, N1, ... whose dependencies are `rules`, each "lhs->rhs" with names
// as numbers separated by commas.
std::string numberedRelation(std::size_t count, const std::vector<std::string>& rules) {
    // For example count 3 and the rule "0,1->2" give "N0,N1,N2\n\nN0,N1->N2\n".
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text.append(i == 0 ? "N" : ",N").append(std::to_string(i));
    }
    text += "\n\n";
    for (const std::string& rule : rules) {
        // Starting as if after a comma puts N before the rule's first name; "->3" starts with a
        // separator, so its empty lhs stays empty and only 3 becomes N3.
        char before = ',';
        for (char c : rule) {
            const auto separates = [](char d) { return d == ',' || d == '-' || d == '>'; };
            // N goes only before the first character of a name, so "12" becomes "N12", not "N1N2".
            if (!separates(c) && separates(before)) {
                text += 'N';
            }
            text += c;
            before = c;
        }
        text += '\n';
    }
    return text;
}

TEST(ListClosures, AgreeWithTheClosureByDefinition) {
    // Small universes are closed by rows of bits and passes over the lhs of several names, with
    // the counters past a few passes; large ones by the counters alone. Every start of each list
    // gets the closure that the textbook's passes give.
    struct Case {
        const char* label;
        std::size_t names;
        std::vector<std::string> rules;
    };
    const Case cases[] = {
        {"one-name lhs only", 6, {"0->1", "1->2", "3->4"}},
        {"an lhs of two names needs both", 6, {"0,1->2", "2->3", "4->0"}},
        {"a row of one name completes another's lhs", 6, {"0->1", "1,2->3", "3->4", "4,0->5"}},
        // Each lhs of two names is held only after the one after it fired: a pass each.
        {"a chain of two-name lhs against the order: the counters take over",
         9,
         {"7,0->8", "6,0->7", "5,0->6", "4,0->5", "3,0->4", "2,0->3", "1,0->2"}},
        {"an empty lhs fires for every start but the empty one", 4, {"->3", "3,0->1"}},
        {"past the rows' size, the counters", 3000, {"0->1", "1,2->3", "2999,3->4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Relation relation(numberedRelation(c.names, c.rules).c_str());
        const DependencyList& list = relation.problem.dependencies;
        ListClosures closures(list, relation.universe());
        // Each case's list and its closures are built once and asked for every start: every subset
        // of {0,1,2}, then pairs of 0 with further ids.
        std::vector<IdSet> starts = {{}, {0}, {1}, {2}, {0, 1}, {0, 2}, {1, 2}, {0, 1, 2}};
        // std::min keeps the pairs within the names there are and below ten: four names give only
        // {0,3}, six give {0,3} to {0,5}.
        for (std::size_t id = 3; id < std::min<std::size_t>(c.names, 10); ++id) {
            starts.push_back({0, static_cast<AttributeId>(id)});
        }
        for (const IdSet& start : starts) {
            // The empty start is expected to close to the empty set, so in the "->3" case it gets
            // nothing though the empty lhs would fire for any other start; every other start must
            // match closureWithSteps.
            const IdSet expected = start.empty()
                                       ? IdSet{}
                                       : closureWithSteps(start, list, relation.universe()).closure;
            EXPECT_EQ(closures.of(start), expected) << relation.names(start);
        }
    }
}

struct CoverCase {
    const char* label;
    const char* relation;
    const char* minimal;
    const char* canonical;
    const char* steps;
};

// Each step reads "action index lhs->rhs [names] closure; ", where names is the step's own set
// (the split rhs, the dropped lhs name, the merged rhs, empty for a redundant part) and closure is
// the entry of cover.closures it used, printed empty for kNoClosure.
std::string describeSteps(const Relation& relation, const MinimalCover& cover) {
    // The order must follow the enum values of step.action, which index this array.
    const char* actions[] = {"split", "extraneous", "redundant", "merge"};
    std::string text;
    for (const CoverStep& step : cover.steps) {
        text.append(actions[static_cast<int>(step.action)])
            .append(" ")
            .append(std::to_string(step.dependency))
            .append(" ")
            .append(relation.names(step.lhs))
            .append("->")
            .append(relation.names(step.rhs))
            .append(" [")
            .append(relation.names(step.names))
            .append("] ")
            .append(relation.names(step.closure == kNoClosure ? IdSet{}
                                                              : cover.closures.at(step.closure)))
            .append("; ");
    }
    return text;
}

TEST(MinimalCover, TextbookCovers) {
    // In the second case B is extraneous in A,B->D because A's closure already holds every name,
    // and A->C is redundant because A->B and B->C give it; A->B and A->D then merge.
    const CoverCase cases[] = {
        {"a minimal list comes back as itself, in its own order", kMinimal,
         "A->B; C,D->E; E->A; B->D", "A->B; C,D->E; E->A; B->D", ""},
        {"split, an extraneous name, a redundant part, a merge",
         "A,B,C,D\n\nA->B,C\nB->C\nA,B->D\n", "A->B; B->C; A->D", "A->B,D; B->C",
         "split 0 A->B,C [B,C] ; extraneous 2 A,B->D [B] A,B,C,D; redundant 0 A->C [] A,B,C,D; "
         "merge 0 A->B [B,D] ; "},
        {"a trivial name goes as redundant; of two equal dependencies the first",
         "A,B\n\nA->A,B\nA->B\n", "A->B", "A->B",
         "split 0 A->A,B [A,B] ; redundant 0 A->A [] A,B; redundant 0 A->B [] A,B; "},
        {"an extraneous name found after another was dropped", "A,B,C\n\nA,B,C->B\nA->C\n", "A->C",
         "A->C", "redundant 0 A,B,C->B [] A,B,C; "},
        {"extraneous names in name order: the first that can go goes",
         "A,B,C,D\n\nA->B\nB->A\nA,B,C->D\n", "A->B; B->A; B,C->D", "A->B; B->A; B,C->D",
         "extraneous 2 A,B,C->D [A] A,B,C,D; "},
    };
    for (const CoverCase& row : cases) {
        const Relation relation(row.relation);
        // The cover comes from the dependencies as read; minimal keeps single-name rhs and
        // canonical merges the rhs of a shared lhs.
        const MinimalCover cover = minimalCover(relation.problem.dependencies, relation.universe());
        EXPECT_EQ(relation.shown(cover.minimal), row.minimal) << row.label;
        EXPECT_EQ(relation.shown(cover.canonical), row.canonical) << row.label;
        EXPECT_EQ(describeSteps(relation, cover), row.steps) << row.label;
    }
}

struct FormCase {
    const char* label;
    const char* relation;
    const char* keys;
    const char* form;
};

TEST(NormalFormOfRelation, TextbookRelations) {
    const FormCase cases[] = {
        {"every name prime: 3NF, not BCNF", kMinimal, "{A,C} {B,C} {C,D} {C,E}", "3NF: A->B"},
        {"a relation in BCNF", "A,B,C\n\nA->B\nA->C\n", "{A}", "BCNF"},
        {"a transitive dependency: 2NF", "A,B,C\n\nA->B\nB->C\n", "{A}", "2NF: B->C"},
        {"D depends on part of the key A,B", "A,B,C,D\n\nA->D\nD->C\n", "{A,B}", "1NF: A->D (0)"},
        {"C depends on part of a key through a prime name, by no dependency of the cover",
         "A,B,C,E\n\nA->E\nE->A\nE->C\n", "{A,B} {B,E}", "1NF: A->C (2)"},
        {"the 3NF address relation", "City,Street,Zip\n\nCity,Street->Zip\nZip->City\n",
         "{City,Street} {Street,Zip}", "3NF: Zip->City"},
    };
    const char* forms[] = {"1NF", "2NF", "3NF", "BCNF"};
    for (const FormCase& row : cases) {
        const Relation relation(row.relation);
        const DependencyList& dependencies = relation.problem.dependencies;
        const RelationKeys keys = keysOfRelation(dependencies, relation.universe());
        std::string shownKeys;
        // Keys print as "{names}" separated by blanks, in the order keysOfRelation gives them.
        for (const IdSet& key : keys.keys) {
            shownKeys.append(shownKeys.empty() ? "{" : " {").append(relation.names(key)) += '}';
        }
        EXPECT_EQ(shownKeys, row.keys) << row.label;
        const RelationNormalForm form =
            normalFormOfRelation(dependencies, minimalCover(dependencies, relation.universe()),
                                 keys, relation.universe());
        // The array follows RelationForm's order, which form.form indexes; the fourth entry stands
        // for BCNF.
        std::string shown = forms[static_cast<int>(form.form)];
        if (form.violation) {
            shown.append(": ").append(relation.shown(*form.violation));
            // Only a 1NF result shows from: in the fifth case A->C is in no dependency as written,
            // and from is 2, the index of E->C in the list.
            if (form.form == RelationForm::first) {
                shown.append(" (").append(std::to_string(form.violation->from)) += ')';
            }
        }
        EXPECT_EQ(shown, row.form) << row.label;
        EXPECT_TRUE(form.certain) << row.label;
    }
}

TEST(KeysOfRelation, PastTheBudgetTheKeysFoundAreKeys) {
    // Five pairs of names that determine each other: 2^5 keys, more than the budget finds.
    const Relation relation(
        "A,B,C,D,E,F,G,H,I,J\n\nA->B\nB->A\nC->D\nD->C\nE->F\nF->E\nG->H\nH->G\nI->J\nJ->I\n");
    // Each key takes one name of every pair, so two choices made five times give 32 keys.
    const RelationKeys all = keysOfRelation(relation.problem.dependencies, relation.universe());
    EXPECT_TRUE(all.workedOut);
    EXPECT_EQ(all.keys.size(), 32U);
    // A budget of 150 stops the search early: workedOut turns false, and the keys found must be a
    // nonempty part of the 32.
    const RelationKeys some =
        keysOfRelation(relation.problem.dependencies, relation.universe(), 150);
    EXPECT_FALSE(some.workedOut);
    EXPECT_LT(some.keys.size(), 32U);
    EXPECT_FALSE(some.keys.empty());
    for (const IdSet& key : some.keys) {
        EXPECT_TRUE(std::find(all.keys.begin(), all.keys.end(), key) != all.keys.end());
    }
    // Not knowing every key, the prime names seen may be too few: the form is not certain.
    const RelationNormalForm form =
        normalFormOfRelation(relation.problem.dependencies,
                             minimalCover(relation.problem.dependencies, relation.universe()), some,
                             relation.universe());
    // No single name is a superkey, since a key needs one name of each pair, so A->B rules out
    // BCNF; each rhs is one name of a pair and lies in some key, which keeps the form at third.
    EXPECT_EQ(form.form, RelationForm::third);
    EXPECT_TRUE(form.certain);
}

TEST(OneKeyOfRelation, BuildsASuperkeyUpwardThenShrinksIt) {
    // C is in no rhs and determines only itself; A is the first name it lacks, and C,A
    // determine everything; on a cycle the first name of it is the key.
    const Relation relation(kMinimal);
    EXPECT_EQ(relation.names(oneKeyOfRelation(relation.problem.dependencies, relation.universe())),
              "A,C");
    const Relation cycle("A,B,C,D\n\nA->B\nB->C\nC->A\nC->D\n");
    EXPECT_EQ(cycle.names(oneKeyOfRelation(cycle.problem.dependencies, cycle.universe())), "A");
}

struct SchemesCase {
    const char* label;
    const char* relation;
    const char* schemes;
};

TEST(SynthesizeThirdNormalForm, TextbookSyntheses) {
    // In the second case C,A from C->A lies inside A,B,C from A,B->C, so it is joined into that
    // scheme rather than kept.
    const SchemesCase cases[] = {
        {"a key scheme added", "A,B,C,D\n\nA->B\nB->C\n", "A,B (0); B,C (1); A,D key"},
        {"a scheme inside another joins it; it holds a key", "A,B,C\n\nA,B->C\nC->A\n",
         "A,B,C (0,1)"},
        {"every name prime, no key scheme needed", kMinimal,
         "A,B (0); C,D,E (1); A,E (2); B,D (3)"},
    };
    for (const SchemesCase& row : cases) {
        const Relation relation(row.relation);
        const DependencyList& dependencies = relation.problem.dependencies;
        const std::vector<SynthesizedScheme> schemes = synthesizeThirdNormalForm(
            minimalCover(dependencies, relation.universe()),
            oneKeyOfRelation(dependencies, relation.universe()), relation.universe());
        std::string shown;
        for (const SynthesizedScheme& scheme : schemes) {
            shown.append(shown.empty() ? "" : "; ").append(relation.names(scheme.names));
            // A key scheme prints " key" and no indices; any other lists in parentheses the
            // indices of the dependencies it came from, "(0,1)" when one scheme joined another.
            if (scheme.key) {
                shown.append(" key");
                continue;
            }
            std::string from;
            for (std::size_t index : scheme.from) {
                from.append(from.empty() ? "" : ",").append(std::to_string(index));
            }
            shown.append(" (").append(from) += ')';
        }
        EXPECT_EQ(shown, row.schemes) << row.label;
    }
}

struct BcnfCase {
    const char* label;
    const char* relation;
    const char* splits;  // each "scheme on violation: first | second; ", a dropped part as -part
    const char* schemes;
};

TEST(DecomposeIntoBcnf, TextbookDecompositions) {
    // In the second case A's closure is A,B,C, so R splits into A,B,C and what is left once A's
    // added names go, A,D; A,B,C still holds B->C and splits again.
    const BcnfCase cases[] = {
        {"a relation in BCNF stays whole", "A,B,C\n\nA->B\nA->C\n", "", "A,B,C"},
        {"A,B,C keeps B->C, which no split of R alone removes", "A,B,C,D\n\nA->B\nB->C\n",
         "A,B,C,D on A->B: A,B,C | A,D; A,B,C on B->C: B,C | A,B; ", "B,C; A,B; A,D"},
        {"the address relation splits on Zip->City",
         "City,Street,Zip\n\nCity,Street->Zip\nZip->City\n",
         "City,Street,Zip on Zip->City: City,Zip | Street,Zip; ", "City,Zip; Street,Zip"},
        {"every name prime: the first scheme in the list splits first", kMinimal,
         "A,B,C,D,E on A->B: A,B,D | A,C,E; A,B,D on B->D: B,D | A,B; A,C,E on E->A: A,E | C,E; ",
         "B,D; A,B; A,E; C,E"},
        {"a part inside another scheme is dropped, not kept beside it", "A,B,C,D\n\nB,D->A\nD->B\n",
         "A,B,C,D on B,D->A: A,B,D | B,C,D; B,C,D on D->B: -B,D | C,D; ", "A,B,D; C,D"},
    };
    for (const BcnfCase& row : cases) {
        const Relation relation(row.relation);
        const BcnfDecomposition bcnf =
            decomposeIntoBcnf(relation.problem.dependencies, relation.universe());
        // exact holds in every case here, where the default budget is used.
        EXPECT_TRUE(bcnf.exact) << row.label;
        std::string splits;
        // A dropped part prints with a leading "-", as B,D in the last case, which lies inside
        // A,B,D and so is not kept as its own scheme.
        for (const BcnfSplit& split : bcnf.splits) {
            splits.append(relation.names(split.scheme))
                .append(" on ")
                .append(relation.shown(split.violation))
                .append(": ")
                .append(split.firstDropped ? "-" : "")
                .append(relation.names(split.first))
                .append(" | ")
                .append(split.secondDropped ? "-" : "")
                .append(relation.names(split.second))
                .append("; ");
        }
        EXPECT_EQ(splits, row.splits) << row.label;
        std::string schemes;
        for (const IdSet& scheme : bcnf.schemes) {
            schemes.append(schemes.empty() ? "" : "; ").append(relation.names(scheme));
        }
        EXPECT_EQ(schemes, row.schemes) << row.label;
    }
}

TEST(DecomposeIntoBcnf, PastTheBudgetStillLosslessAndInBcnf) {
    // Out of budget at once: R splits on its violation A->B (A,B less the pair B,C is no
    // superkey), then A,B,C by Tsou and Fischer on A->B, A being a key of it, which a split on
    // a true violation would have left whole.
    const Relation relation("A,B,C,D\n\nA->B\nB->C\n");
    // The third argument 0 leaves the exact method no budget at all.
    const BcnfDecomposition bcnf =
        decomposeIntoBcnf(relation.problem.dependencies, relation.universe(), 0);
    EXPECT_FALSE(bcnf.exact);
    std::string schemes;
    for (const IdSet& scheme : bcnf.schemes) {
        schemes.append(schemes.empty() ? "" : "; ").append(relation.names(scheme));
    }
    EXPECT_EQ(schemes, "A,B; A,C; A,D");
    ASSERT_EQ(bcnf.splits.size(), 2U);
    // violates tells whether a split's dependency really breaks BCNF in its scheme; the second
    // split's does not.
    EXPECT_TRUE(bcnf.splits[0].violates);
    EXPECT_FALSE(bcnf.splits[1].violates);
}

// Past the polynomial method's own budget too, the splits made so far stay, and the decomposition
// says that it is not worked out.
TEST(DecomposeIntoBcnf, PastBothBudgetsTheSplitsMadeStay) {
    const Relation relation("A,B,C,D\n\nA->B\nB->C\n");
    const struct {
        const char* label;
        std::size_t polynomialBudget;
        std::size_t splits;
        bool workedOut;
    } cases[] = {
        {"no closure at all", 0, 0, false},
        {"enough for the whole method", kBcnfPolynomialBudget, 2, true},
    };
    // A polynomial budget of 0 leaves R whole, four names, with no split; the full budget gives
    // two splits and schemes of two names at most.
    for (const auto& row : cases) {
        const BcnfDecomposition bcnf = decomposeIntoBcnf(
            relation.problem.dependencies, relation.universe(), 0, row.polynomialBudget);
        EXPECT_EQ(bcnf.splits.size(), row.splits) << row.label;
        EXPECT_EQ(bcnf.workedOut, row.workedOut) << row.label;
        std::size_t names = 0;
        for (const IdSet& scheme : bcnf.schemes) {
            // The widest scheme shows whether R was split at all: 4 names means R is still whole.
            names = std::max(names, scheme.size());
        }
        EXPECT_EQ(names, row.workedOut ? 2U : 4U) << row.label;
    }
}

}  // namespace
}  // namespace fdpreserve
