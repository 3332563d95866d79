// The Explainer checked against the textbook definitions: on every seeded random problem, a lost
// dependency's reached set is the closure of its lhs under the projected dependencies, and every
// derivation step of a preserved one replays by the definition of a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "reasoning/explanation.h"
#include "reference/escaped_text.h"
#include "reference/name_set.h"
#include "reference/random_problem.h"
#include "reference/textbook_preservation.h"
#include "reference/tool_problem.h"

namespace fdpreserve {
namespace {

#ifdef FDPRESERVE_SANITIZED
constexpr std::size_t kProblemsPerNameCount = 250;
#else
constexpr std::size_t kProblemsPerNameCount = 700;
#endif

NameSet namesOf(const AttributeNames& names, const std::vector<AttributeId>& ids) {
    NameSet found;
    for (AttributeId id : ids) {
        found.insert(std::string(names.name(id)));
    }
    return found;
}

NameSet intersection(const NameSet& a, const NameSet& b) {
    NameSet both;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(both, both.end()));
    return both;
}

NameSet difference(const NameSet& a, const NameSet& b) {
    NameSet rest;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(rest, rest.end()));
    return rest;
}

bool includes(const NameSet& container, const NameSet& candidate) {
    return std::includes(container.begin(), container.end(), candidate.begin(), candidate.end());
}

// Ascending without repeats means in name order, and below the universe means a name of the
// problem.
std::string orderFault(const std::vector<AttributeId>& ids, std::size_t universe,
                       const char* what) {
    const bool ascending = std::adjacent_find(ids.begin(), ids.end(),
                                              [](auto a, auto b) { return a >= b; }) == ids.end();
    const bool inUniverse = ids.empty() || ids.back() < universe;
    return ascending && inUniverse ? "" : std::string(what) + " is not ascending ids of names; ";
}

// Every way the explanation of dependency `index` can disagree with the definitions; empty when
// it agrees.
std::string checkExplanation(const ToolProblem& problem, const NameProblem& lists,
                             const std::vector<NameDependency>& projected, std::size_t index,
                             const DependencyExplanation& explanation) {
    const NameDependency& dependency = lists.dependencies[index];
    const std::size_t universe = problem.universe();
    std::string faults;
    faults += orderFault(explanation.reached, universe, "reached");
    faults += orderFault(explanation.missing, universe, "missing");
    faults += orderFault(explanation.repair, universe, "repair");
    for (const DerivationStep& step : explanation.steps) {
        faults += orderFault(step.from, universe, "a step's from");
        faults += orderFault(step.adds, universe, "a step's adds");
    }
    if (explanation.preserved != followsFrom(dependency, projected)) {
        return faults + "preserved is " + (explanation.preserved ? "true" : "false") +
               ", the definition says otherwise";
    }
    if (!explanation.preserved) {
        const NameSet reached = textbookClosure(dependency.lhs, projected);
        const NameSet missing = difference(dependency.rhs, reached);
        NameSet repair = dependency.lhs;
        repair.insert(missing.begin(), missing.end());
        if (!explanation.steps.empty()) {
            faults += "a lost dependency has steps; ";
        }
        if (namesOf(problem.names, explanation.reached) != reached) {
            faults += "reached " + describeNames(namesOf(problem.names, explanation.reached)) +
                      ", the closure under the projections is " + describeNames(reached) + "; ";
        }
        if (namesOf(problem.names, explanation.missing) != missing) {
            faults += "missing " + describeNames(namesOf(problem.names, explanation.missing)) +
                      ", expected " + describeNames(missing) + "; ";
        }
        if (namesOf(problem.names, explanation.repair) != repair) {
            faults += "repair " + describeNames(namesOf(problem.names, explanation.repair)) +
                      ", expected " + describeNames(repair) + "; ";
        }
        return faults;
    }
    if (!explanation.reached.empty() || !explanation.missing.empty() ||
        !explanation.repair.empty()) {
        faults += "a preserved dependency has reached, missing or repair names; ";
    }
    NameSet reached = dependency.lhs;
    for (const DerivationStep& step : explanation.steps) {
        const std::string at = "step through scheme " + std::to_string(step.scheme) + ": ";
        if (step.scheme >= lists.schemes.size()) {
            return faults + at + "no such scheme";
        }
        if (includes(reached, dependency.rhs)) {
            faults += at + "comes after the rhs was reached; ";
        }
        const NameSet& scheme = lists.schemes[step.scheme];
        const NameSet from = intersection(reached, scheme);
        const NameSet adds =
            difference(intersection(textbookClosure(from, lists.dependencies), scheme), reached);
        if (namesOf(problem.names, step.from) != from) {
            faults += at + "from " + describeNames(namesOf(problem.names, step.from)) +
                      ", the reached names in the scheme are " + describeNames(from) + "; ";
        }
        if (namesOf(problem.names, step.adds) != adds || adds.empty()) {
            faults += at + "adds " + describeNames(namesOf(problem.names, step.adds)) +
                      ", the definition adds " + describeNames(adds) + "; ";
        }
        reached.insert(adds.begin(), adds.end());
    }
    if (!includes(reached, dependency.rhs)) {
        faults += "the steps do not reach the rhs; ";
    }
    return faults;
}

// Checks every dependency of the problem; returns the first disagreement, or "" when all agree
// (or when the problem is too large for the definition).
std::string checkProblem(const std::string& text) {
    ToolProblem problem = testing::readProblem(text);
    const NameProblem lists = toNameProblem(problem);
    if (projectionSubsetCount(lists, 12) > (std::size_t{1} << 14)) {
        return "";
    }
    const std::vector<NameDependency> projected = projectedDependencies(lists);
    Explainer explainer(problem.decomposition, problem.dependencies, problem.universe());
    std::size_t index = 0;
    for (const FunctionalDependency& dependency : problem.dependencies) {
        const std::string faults =
            checkExplanation(problem, lists, projected, index, explainer.explain(dependency));
        if (!faults.empty()) {
            return "dependency " + std::to_string(index) + ": " + faults + "\n" +
                   describeProblem(lists);
        }
        ++index;
    }
    return "";
}

TEST(ExplanationReference, RandomProblemsAgreeWithTheDefinitions) {
    for (NameCount band : {NameCount::upTo64, NameCount::over256}) {
        const std::uint64_t firstSeed = 7000001 * (static_cast<std::uint64_t>(band) + 1);
        for (std::uint64_t seed = firstSeed; seed < firstSeed + kProblemsPerNameCount; ++seed) {
            const std::string text = randomProblemText(seed, band);
            const std::string disagreement = checkProblem(text);
            ASSERT_EQ(disagreement, "")
                << "seed " << seed << "\nproblem text " << escapedText(text);
        }
    }
}

// Problems whose every derivation is forced (each step is the only one that adds a name), so any
// explainer that keeps the definition gives exactly these steps.
struct ForcedCase {
    const char* label;
    const char* problem;
    std::size_t dependency;
    std::vector<std::size_t> schemes;  // of the steps, in order
};

TEST(ExplanationReference, ForcedDerivationsTakeTheirOnlySteps) {
    const ForcedCase cases[] = {
        {"inside one scheme", "A,B\nB,C\n\nA->B\n", 0, {0}},
        {"rhs inside lhs: no step", "A,B\n\nA,B->A\n", 0, {}},
        {"a chain back through two schemes", "A,B\nB,C\n\nA->B\nB->C\nC->A\n", 2, {1, 0}},
        {"a chain back through three schemes",
         "A,B\nB,C\nC,D\n\nA->B\nB->C\nC->D\nD->A\n",
         3,
         {2, 1, 0}},
    };
    for (const ForcedCase& row : cases) {
        SCOPED_TRACE(row.label);
        ToolProblem problem = testing::readProblem(row.problem);
        Explainer explainer(problem.decomposition, problem.dependencies, problem.universe());
        const FunctionalDependency dependency =
            *std::next(problem.dependencies.begin(), static_cast<std::ptrdiff_t>(row.dependency));
        const DependencyExplanation explanation = explainer.explain(dependency);
        EXPECT_TRUE(explanation.preserved);
        std::vector<std::size_t> schemes;
        for (const DerivationStep& step : explanation.steps) {
            schemes.push_back(step.scheme);
        }
        EXPECT_EQ(schemes, row.schemes);
        EXPECT_EQ(checkProblem(row.problem), "");
    }
}

}  // namespace
}  // namespace fdpreserve
