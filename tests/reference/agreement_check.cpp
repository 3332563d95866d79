// checkAgreement: the tool against the reading model, the slow closure and the textbook definition.
#include "reference/agreement_check.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <vector>

#include "reasoning/verdict.h"
#include "reference/certificate_check.h"
#include "reference/escaped_text.h"
#include "reference/reading_check.h"
#include "reference/reading_model.h"
#include "reference/textbook_preservation.h"
#include "reference/tool_problem.h"

namespace fdpreserve {
namespace {

// The start sets whose closures are compared: the empty set, every scheme, every lhs, every
// dependency's two sides together and every single name of them, as far as the limit goes.
std::vector<NameSet> closureStarts(const NameProblem& problem, std::size_t limit) {
    // The empty set is always the first start, so it counts against the limit: with a limit of 0
    // or 1 only the empty set is compared.
    std::vector<NameSet> starts{NameSet{}};
    // Candidates come in a fixed order (schemes, then for each dependency its lhs, lhs with rhs,
    // and each of their names), so when the limit is hit it is the later dependencies that go
    // unchecked. For example, with schemes {A,B} and {B,C} and A->B, the starts are {}, {A,B},
    // {B,C}, {A}, {B}; the repeats are dropped by the linear search below.
    auto add = [&](const NameSet& start) {
        if (starts.size() < limit &&
            std::find(starts.begin(), starts.end(), start) == starts.end()) {
            starts.push_back(start);
        }
    };
    for (const NameSet& scheme : problem.schemes) {
        add(scheme);
    }
    for (const NameDependency& dependency : problem.dependencies) {
        add(dependency.lhs);
        NameSet both = dependency.lhs;
        both.insert(dependency.rhs.begin(), dependency.rhs.end());
        add(both);
        for (const std::string& name : both) {
            add(NameSet{name});
        }
    }
    return starts;
}

void checkClosures(const ToolProblem& tool, const NameProblem& lists, const CheckLimits& limits,
                   std::ostream& failures) {
    // Past the dependency budget, each closure is still checked for size, containing its start and
    // staying the same when taken again, but not against the textbook closure.
    const bool slowClosureAffordable = lists.dependencies.size() <= limits.dependencyBudget;
    for (const NameSet& start : closureStarts(lists, limits.closureStarts)) {
        NameSet expected;
        if (slowClosureAffordable) {
            expected = textbookClosure(start, lists.dependencies);
        }
        // Each representation the tool can use gives its own entry, and every entry is held to the
        // same rules.
        for (const RepresentationClosure& entry : closuresOf(tool, start)) {
            const std::string what = entry.representation + " of " + describeNames(start) +
                                     " gives " + describeNames(entry.closure);
            if (!entry.sizesMatch) {
                failures << what << ", but its size() counts other names\n";
            }
            if (!std::includes(entry.closure.begin(), entry.closure.end(), start.begin(),
                               start.end())) {
                failures << what << ", which lacks part of the start set\n";
            }
            if (entry.closureAgain != entry.closure) {
                failures << what << ", but taken again " << describeNames(entry.closureAgain)
                         << "\n";
            }
            // The textbook closure was computed once for this start, and each representation is
            // compared with it.
            if (slowClosureAffordable && entry.closure != expected) {
                failures << what << ", the slow closure " << describeNames(expected) << "\n";
            }
        }
    }
}

// Per dependency: every representation, and the textbook definition when it is affordable.
// Returns whether every dependency is preserved.
bool checkEachDependency(const ToolProblem& tool, const NameProblem& lists,
                         const std::vector<NameDependency>* projected, std::ostream& failures) {
    bool allPreserved = true;
    for (std::size_t index = 0; index < lists.dependencies.size(); ++index) {
        const NameDependency& dependency = lists.dependencies[index];
        const std::string which = "dependency " + std::to_string(index + 1) + " " +
                                  describeNames(dependency.lhs) + " -> " +
                                  describeNames(dependency.rhs);
        const std::vector<RepresentationVerdict> verdicts = preservationOf(tool, index);
        // The first representation's verdict is the one the others are measured against, which
        // assumes preservationOf returns at least one entry. A representation that disagrees is
        // reported but does not change allPreserved.
        const bool preserved = verdicts.front().preserved;
        allPreserved = allPreserved && preserved;
        for (const RepresentationVerdict& verdict : verdicts) {
            if (verdict.preserved != preserved) {
                failures << which << ": " << verdict.representation << " says " << verdict.preserved
                         << ", " << verdicts.front().representation << " says " << preserved
                         << "\n";
            }
        }
        // The textbook check runs only when the caller passed the projected dependencies, that is,
        // when the subset count was within budget.
        if (projected != nullptr && followsFrom(dependency, *projected) != preserved) {
            failures << which << ": the tool says preserved=" << preserved
                     << ", the textbook definition says the opposite\n";
        }
    }
    return allPreserved;
}

}  // namespace

AgreementReport checkAgreement(std::string_view problemText, const CheckLimits& limits) {
    AgreementReport report;
    std::ostringstream failures;
    const ModelReading model = modelReadProblem(problemText);

    // The result file: the model's transcript, one line end, one verdict word and nothing after.
    const std::string result = testing::resultFor(problemText);
    // The result must be exactly the transcript, one line end and a verdict word. If it does not
    // begin with the transcript and line end, no word is taken; if anything follows the word, the
    // word fails both comparisons.
    const std::string before = model.transcript + "\n";
    const std::string_view word =
        result.starts_with(before) ? std::string_view(result).substr(before.size()) : "";
    if (word != kPreservedWord && word != kNotPreservedWord) {
        failures << "result file " << escapedText(result) << "\nis not the transcript "
                 << escapedText(model.transcript)
                 << " followed by a line end and one verdict word\n";
        report.disagreement = failures.str();
        return report;
    }
    // The verdict word is recorded before the deeper checks, so the report carries it even when
    // they find faults; nameCount stays 0 on the early return above.
    report.preserved = word == kPreservedWord;

    const ToolProblem tool = testing::readWholeProblem(problemText);
    const NameProblem lists = toNameProblem(tool);
    report.nameCount = tool.names.size();
    // The checks that follow pair the tool's dependencies with these lists by index, so a mismatch
    // in what was read stops here, before they can report misleading faults.
    if (lists != model.problem) {
        failures << "lists read by the tool:\n"
                 << describeProblem(lists) << "\nby the model:\n"
                 << describeProblem(model.problem) << "\n";
        report.disagreement = failures.str();
        return report;
    }
    if (const std::string readings = checkReadings(problemText, model.problem); !readings.empty()) {
        report.disagreement = readings;
        return report;
    }

    // This mismatch is written to failures without returning, so the later checks still run and
    // add their own lines.
    if (preservesAllDependencies(tool.decomposition, tool.dependencies) != report.preserved) {
        failures << "preservesAllDependencies disagrees with the verdict word " << word << "\n";
    }

    checkClosures(tool, lists, limits, failures);

    // The per-dependency verdicts and the certificate replay are skipped past the dependency
    // budget. Inside it, the textbook definition is further gated on how many scheme subsets it
    // would enumerate.
    if (lists.dependencies.size() <= limits.dependencyBudget) {
        const bool definitionAffordable =
            projectionSubsetCount(lists, limits.largestScheme) <= limits.subsetBudget;
        std::vector<NameDependency> projected;
        if (definitionAffordable) {
            projected = projectedDependencies(lists);
        }
        const bool allPreserved =
            checkEachDependency(tool, lists, definitionAffordable ? &projected : nullptr, failures);
        if (allPreserved != report.preserved) {
            failures << "the dependencies one by one give preserved=" << allPreserved
                     << ", the verdict word " << word << "\n";
        }
        // definitionChecked can only become true inside this branch; larger problems leave it
        // false.
        report.definitionChecked = definitionAffordable;
        checkCertificates(tool, lists, failures);
    }

    report.disagreement = failures.str();
    return report;
}

}  // namespace fdpreserve
