// checkExplanations: the Explainer replayed by the definitions over name sets.
#include "reference/explanation_check.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "reasoning/explanation.h"
#include "reasoning/verdict.h"
#include "reference/name_set.h"
#include "reference/textbook_preservation.h"
#include "reference/tool_problem.h"
#include "report/explained_dependencies.h"
#include "writers/json_report.h"

namespace fdpreserve {
namespace {

// Maps ids to their names. Repeated ids collapse, and the set orders the names its own way, so
// comparisons ignore the order of the ids.
NameSet namesOf(const AttributeNames& names, const std::vector<AttributeId>& ids) {
    NameSet found;
    for (AttributeId id : ids) {
        found.insert(std::string(names.name(id)));
    }
    return found;
}

// The std set algorithms need both inputs sorted by the same order, which the NameSet iteration
// gives.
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
    // Using a >= b as the adjacent test catches both a repeat and a descent: {0, 2, 2} and {3, 1}
    // both fail.
    const bool ascending = std::adjacent_find(ids.begin(), ids.end(),
                                              [](auto a, auto b) { return a >= b; }) == ids.end();
    // Once the ids are known to ascend, the last is the largest, so bounding it bounds all of
    // them. An empty list passes.
    const bool inUniverse = ids.empty() || ids.back() < universe;
    // Faults accumulate as text ending in "; " so that every bad list is reported at once.
    return ascending && inUniverse ? "" : std::string(what) + " is not ascending ids of names; ";
}

// Every way the explanation of dependency `index` can disagree with the definitions; empty when
// it agrees.
std::string checkExplanation(const ToolProblem& problem, const NameProblem& lists,
                             const std::vector<NameDependency>& projected, std::size_t index,
                             const DependencyExplanation& explanation) {
    // `index` counts along problem.dependencies, and the same position is used in
    // lists.dependencies, so both lists must keep one order.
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
    // A wrong verdict returns at once, because the remaining checks depend on which verdict holds.
    if (explanation.preserved != followsFrom(dependency, projected)) {
        return faults + "preserved is " + (explanation.preserved ? "true" : "false") +
               ", the definition says otherwise";
    }
    if (!explanation.preserved) {
        // A lost dependency is checked against the closure of its lhs under the projected
        // dependencies. With lhs {A}, rhs {C} and a closure of {A, B}, missing is {C} and repair
        // is lhs plus missing, {A, C}.
        const NameSet reached = textbookClosure(dependency.lhs, projected);
        const NameSet missing = difference(dependency.rhs, reached);
        NameSet repair = dependency.lhs;
        repair.insert(missing.begin(), missing.end());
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
        // The steps mean what they mean on a preserved dependency, and end at the reached set.
        NameSet stepped = dependency.lhs;
        for (const DerivationStep& step : explanation.steps) {
            // An out-of-range scheme returns at once, because the lookup below would index past
            // the schemes.
            if (step.scheme >= lists.schemes.size()) {
                return faults + "a step through no scheme";
            }
            const NameSet& scheme = lists.schemes[step.scheme];
            // A step by the definition takes from as the reached names inside the scheme. It adds
            // the closure of from under all dependencies, kept to the scheme, minus what is
            // already reached. A step that adds nothing is a fault.
            const NameSet from = intersection(stepped, scheme);
            const NameSet adds = difference(
                intersection(textbookClosure(from, lists.dependencies), scheme), stepped);
            if (namesOf(problem.names, step.from) != from ||
                namesOf(problem.names, step.adds) != adds || adds.empty()) {
                faults += "step through scheme " + std::to_string(step.scheme) +
                          " does not replay by the definition; ";
            }
            // The definition's adds, not the explanation's, extend the reached set, so each later
            // step is judged from the path the definition takes.
            stepped.insert(adds.begin(), adds.end());
        }
        if (stepped != reached) {
            faults += "the steps reach " + describeNames(stepped) + ", not the reached set; ";
        }
        return faults;
    }
    // From here on, the dependency is preserved by both counts, and a preserved dependency has
    // nothing missing and nothing to repair.
    if (!explanation.missing.empty() || !explanation.repair.empty()) {
        faults += "a preserved dependency has missing or repair names; ";
    }
    NameSet reached = dependency.lhs;
    for (const DerivationStep& step : explanation.steps) {
        const std::string at = "step through scheme " + std::to_string(step.scheme) + ": ";
        if (step.scheme >= lists.schemes.size()) {
            return faults + at + "no such scheme";
        }
        // This is tested before the step's names are added, so it flags any step taken once the
        // rhs was already covered.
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
    // After all steps, the rhs must be inside the names the definition reached.
    if (!includes(reached, dependency.rhs)) {
        faults += "the steps do not reach the rhs; ";
    }
    // The reached set of a preserved dependency is where its steps end: the lhs and their adds.
    if (namesOf(problem.names, explanation.reached) != reached) {
        faults += "reached " + describeNames(namesOf(problem.names, explanation.reached)) +
                  ", the steps reach " + describeNames(reached) + "; ";
    }
    return faults;
}

// The checks that hold whatever the size: the lost count against the verdict phase, and the
// verdict the JSON report opens with, after its format version.
std::string checkVerdicts(const ToolProblem& problem) {
    // The textbook verdict over the whole decomposition must agree with whether the explanations
    // report any lost dependency.
    const bool preserved = preservesAllDependencies(problem.decomposition, problem.dependencies);
    ExplainedDependencies explained(problem);
    if (explained.allPreserved() != preserved) {
        return std::to_string(explained.lostCount()) + " dependencies explained as lost, the " +
               "verdict is " + (preserved ? "preserved" : "not preserved");
    }
    Report report(problem, {}, PassTrace::omitted);
    std::ostringstream json;
    writeJsonReport(report, json);
    // The opening is compared byte for byte, including the two-space indent, format version 2 and
    // the newline after the verdict. A fault shows at most the first 60 bytes of the report.
    const std::string opening = std::string("{\n  \"format_version\": 2,\n  \"verdict\": \"") +
                                (preserved ? "preserved" : "not preserved") + "\",\n";
    if (json.str().compare(0, opening.size(), opening) != 0) {
        return "the JSON report opens with " + json.str().substr(0, 60);
    }
    return "";
}

}  // namespace

// The verdict check runs before the size limits, so every problem gets it. Past a budget, the
// result is "", the same as agreement, and the per-dependency replay is skipped.
std::string checkExplanations(std::string_view problemText, const CheckLimits& limits) {
    ToolProblem problem = testing::readWholeProblem(problemText);
    const std::string verdicts = checkVerdicts(problem);
    if (!verdicts.empty()) {
        return verdicts + "\n";
    }
    const NameProblem lists = toNameProblem(problem);
    if (lists.dependencies.size() > limits.dependencyBudget ||
        projectionSubsetCount(lists, limits.largestScheme) > limits.subsetBudget) {
        return "";
    }
    const std::vector<NameDependency> projected = projectedDependencies(lists);
    Explainer explainer(problem);
    std::size_t index = 0;
    // Only the first dependency with faults is reported, followed by a description of the whole
    // problem.
    for (const FunctionalDependency& dependency : problem.dependencies) {
        const std::string faults =
            checkExplanation(problem, lists, projected, index, explainer.explain(dependency));
        if (!faults.empty()) {
            return "dependency " + std::to_string(index) + ": " + faults + "\n" +
                   describeProblem(lists) + "\n";
        }
        ++index;
    }
    return "";
}

}  // namespace fdpreserve
