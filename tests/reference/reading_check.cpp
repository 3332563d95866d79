// checkReadings: the blocks walked, readProblem and readVerdictInput, each seen as name sets.
#include "reference/reading_check.h"

#include <sstream>
#include <vector>

#include "problem/problem.h"
#include "problem/scheme_names.h"
#include "problem/verdict_input.h"
#include "reading/problem_blocks.h"
#include "reading/reading_rules.h"
#include "util/byte_source.h"

namespace fdpreserve {
namespace {

// Collects the names that forEachName finds in one list, so the walked blocks can be compared with
// the model's name sets.
NameSet namesOfList(std::string_view list) {
    NameSet names;
    forEachName(list, [&](std::string_view name) { names.emplace(name); });
    return names;
}

// Only scheme and dependency lines add to the lists; lines with any other role are skipped, and
// the walk ends when next reports no line.
NameProblem walkedBlocks(std::string_view text) {
    NameProblem lists;
    ProblemBlocks lines(text);
    BlockLine line;
    while (lines.next(line)) {
        if (line.role == LineRole::scheme) {
            lists.schemes.push_back(namesOfList(line.text));
        } else if (line.role == LineRole::dependency) {
            const DependencyText sides = cutDependencyLine(line.text);
            lists.dependencies.push_back({namesOfList(sides.lhs), namesOfList(sides.rhs)});
        }
    }
    return lists;
}

// Turns ids back into names, so that readings compare by name and not by the ids each reader
// assigns.
NameSet namesOfIds(const AttributeNames& names, AttributeSetView ids) {
    NameSet set;
    for (AttributeId id : ids) {
        set.emplace(names.name(id));
    }
    return set;
}

// Serves both Problem and VerdictInput, since each carries its own names and dependencies.
template <class Read>
void addDependencies(const Read& read, NameProblem& lists) {
    for (const FunctionalDependency& dependency : read.dependencies) {
        lists.dependencies.push_back(
            {namesOfIds(read.names, dependency.lhs), namesOfIds(read.names, dependency.rhs)});
    }
}

// The decomposition is walked in order with index counting schemes, so others.of gets the names
// that belong to the same scheme and mergedNames puts them back.
NameProblem wholeReading(std::string_view text) {
    const Problem problem = readProblem(text);
    NameProblem lists;
    OtherNames others(problem);
    std::size_t index = 0;
    for (AttributeSetView ids : problem.decomposition) {
        NameSet scheme;
        for (std::string_view name : mergedNames(problem.names, ids, others.of(index++))) {
            scheme.emplace(name);
        }
        lists.schemes.push_back(scheme);
    }
    addDependencies(problem, lists);
    return lists;
}

// Reads through a ProblemReader over memory, as the verdict's input path does; what it echoes is
// collected and then dropped.
NameProblem verdictReading(std::string_view text) {
    MemoryByteSource source(text);
    ProblemReader reader(&source);
    std::ostringstream echo;
    const VerdictInput input = readVerdictInput(reader, echo);
    NameProblem lists;
    for (AttributeSetView scheme : input.decomposition) {
        lists.schemes.push_back(namesOfIds(input.names, scheme));
    }
    addDependencies(input, lists);
    return lists;
}

// What the verdict keeps of the model's lists: each scheme cut to the names that dependencies
// hold, and the schemes left with none left out.
NameProblem verdictPart(const NameProblem& model) {
    // Every name found on either side of any dependency.
    NameSet held;
    for (const NameDependency& dependency : model.dependencies) {
        held.insert(dependency.lhs.begin(), dependency.lhs.end());
        held.insert(dependency.rhs.begin(), dependency.rhs.end());
    }
    NameProblem part;
    for (const NameSet& scheme : model.schemes) {
        NameSet kept;
        for (const std::string& name : scheme) {
            if (held.contains(name)) {
                kept.insert(name);
            }
        }
        // A scheme left with no held names is dropped, e.g. scheme {A,B} with only C->D gives no
        // scheme.
        if (!kept.empty()) {
            part.schemes.push_back(kept);
        }
    }
    part.dependencies = model.dependencies;
    return part;
}

}  // namespace

// All three readings are compared even after one fails, so one report can hold every disagreement.
std::string checkReadings(std::string_view text, const NameProblem& model) {
    std::ostringstream failures;
    const auto compare = [&](const char* reading, const NameProblem& read,
                             const NameProblem& expected) {
        if (read != expected) {
            failures << "lists read by " << reading << ":\n"
                     << describeProblem(read) << "\nexpected from the model:\n"
                     << describeProblem(expected) << "\n";
        }
    };
    compare("the walk over the blocks", walkedBlocks(text), model);
    compare("readProblem", wholeReading(text), model);
    compare("readVerdictInput", verdictReading(text), verdictPart(model));
    return failures.str();
}

}  // namespace fdpreserve
