// ToolProblem: the tool's lists and reasoning, seen through name sets.
#include "reference/tool_problem.h"

#include <algorithm>
#include <iterator>

#include "attributes/attribute_set.h"
#include "attributes/small_attribute_set.h"
#include "reasoning/attribute_closure.h"
#include "reasoning/internal/dependency_table.h"
#include "reasoning/internal/plain_algorithms.h"
#include "reasoning/preserves_dependency.h"

namespace fdpreserve {
namespace {

using internal::attributeClosureInto;
using internal::dependencyTable;
using internal::GeneralDependencyTable;
using internal::PreservationWorkspace;
using internal::preservesDependencyWith;

NameSet namesOf(const AttributeNames& names, AttributeSetView ids) {
    NameSet found;
    for (AttributeId id : ids) {
        found.insert(std::string(names.name(id)));
    }
    return found;
}

// Asks the set about every id of the problem, so a stray bit or a miscounted size shows.
template <class Set>
NameSet namesOf(const AttributeNames& names, const Set& set, bool& sizesMatch) {
    NameSet found;
    // Looping over every id up to the problem's name count, not just the set's members, is what
    // lets a stray bit show.
    for (std::size_t id = 0; id < names.size(); ++id) {
        if (set.contains(static_cast<AttributeId>(id))) {
            found.insert(std::string(names.name(static_cast<AttributeId>(id))));
        }
    }
    // This is only ever cleared here, so one mismatch in either the closure or its repeat remains
    // visible in the entry.
    sizesMatch = sizesMatch && found.size() == set.size();
    return found;
}

// Ids follow name order, so a binary search over the names finds one.
std::vector<AttributeId> idsOf(const AttributeNames& names, const NameSet& set) {
    std::vector<AttributeId> ids;
    for (const std::string& name : set) {
        // Lower-bound search. A name missing from the problem is dropped, so the result can be
        // shorter than the set. For example, looking for C among [A,B,D] ends at D and adds
        // nothing.
        std::size_t low = 0;
        std::size_t high = names.size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (names.name(static_cast<AttributeId>(middle)) < name) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        if (low < names.size() && names.name(static_cast<AttributeId>(low)) == name) {
            ids.push_back(static_cast<AttributeId>(low));
        }
    }
    return ids;
}

template <std::size_t Words>
void addSmallClosure(const ToolProblem& problem, const std::vector<AttributeId>& start,
                     std::vector<RepresentationClosure>& closures) {
    // A width too narrow for the problem's names adds no entry, so the list holds between two and
    // six closures.
    if (problem.names.size() > SmallAttributeSet<Words>::kCapacity) {
        return;
    }
    const auto table = internal::smallDependencyTable<Words>(problem.dependencies);
    const SmallAttributeSet<Words> startSet = toSmallAttributeSet<Words>(start);
    SmallAttributeSet<Words> closure;
    attributeClosureInto(startSet, table, closure);
    // The closure of the closure is recorded as well, so a representation that is not idempotent
    // can be seen.
    SmallAttributeSet<Words> again;
    attributeClosureInto(closure, table, again);
    RepresentationClosure entry;
    entry.representation = "attributeClosureInto<SmallAttributeSet<" + std::to_string(Words) + ">>";
    entry.closure = namesOf(problem.names, closure, entry.sizesMatch);
    entry.closureAgain = namesOf(problem.names, again, entry.sizesMatch);
    closures.push_back(std::move(entry));
}

template <std::size_t Words>
void addSmallVerdict(const ToolProblem& problem, const FunctionalDependency& dependency,
                     std::vector<RepresentationVerdict>& verdicts) {
    if (problem.names.size() > SmallAttributeSet<Words>::kCapacity) {
        return;
    }
    const auto table = internal::smallDependencyTable<Words>(problem.dependencies);
    // The workspace starts from an empty small set of the same width as the table.
    PreservationWorkspace<SmallAttributeSet<Words>> work{SmallAttributeSet<Words>{}};
    verdicts.push_back({"preservesDependencyWith<SmallAttributeSet<" + std::to_string(Words) + ">>",
                        preservesDependencyWith(problem.decomposition, dependency.lhs,
                                                dependency.rhs, table, work)});
}

}  // namespace

// Schemes and dependencies keep the tool's order, with names in place of ids, so index i here
// matches the tool's i-th scheme or dependency.
NameProblem toNameProblem(const ToolProblem& problem) {
    NameProblem lists;
    for (AttributeSetView scheme : problem.decomposition) {
        lists.schemes.push_back(namesOf(problem.names, scheme));
    }
    for (const FunctionalDependency& dependency : problem.dependencies) {
        lists.dependencies.push_back(
            {namesOf(problem.names, dependency.lhs), namesOf(problem.names, dependency.rhs)});
    }
    return lists;
}

std::vector<RepresentationClosure> closuresOf(const ToolProblem& problem, const NameSet& start) {
    const std::vector<AttributeId> startIds = idsOf(problem.names, start);
    std::vector<RepresentationClosure> closures;

    // The start set is sized to the whole universe. Both general paths, the direct call and the
    // prebuilt table, start from it.
    AttributeSet startSet(problem.names.size());
    insertAll(startSet, startIds);
    {
        const AttributeSet closure = attributeClosure(startSet, problem.dependencies);
        const AttributeSet again = attributeClosure(closure, problem.dependencies);
        RepresentationClosure entry;
        entry.representation = "attributeClosure";
        entry.closure = namesOf(problem.names, closure, entry.sizesMatch);
        entry.closureAgain = namesOf(problem.names, again, entry.sizesMatch);
        closures.push_back(std::move(entry));
    }
    {
        const GeneralDependencyTable table = dependencyTable(problem.dependencies);
        AttributeSet closure(problem.names.size());
        attributeClosureInto(startSet, table, closure);
        AttributeSet again(problem.names.size());
        attributeClosureInto(closure, table, again);
        RepresentationClosure entry;
        entry.representation = "attributeClosureInto<AttributeSet>";
        entry.closure = namesOf(problem.names, closure, entry.sizesMatch);
        entry.closureAgain = namesOf(problem.names, again, entry.sizesMatch);
        closures.push_back(std::move(entry));
    }
    addSmallClosure<1>(problem, startIds, closures);
    addSmallClosure<2>(problem, startIds, closures);
    addSmallClosure<3>(problem, startIds, closures);
    addSmallClosure<4>(problem, startIds, closures);
    return closures;
}

std::vector<RepresentationVerdict> preservationOf(const ToolProblem& problem, std::size_t index) {
    // std::next walks the dependency list, so index must be below its size.
    const FunctionalDependency dependency =
        *std::next(problem.dependencies.begin(), static_cast<std::ptrdiff_t>(index));
    std::vector<RepresentationVerdict> verdicts;
    // The general verdict is pushed first, so front() is preservesDependency. checkSchemeAnalyses
    // relies on that.
    verdicts.push_back(
        {"preservesDependency",
         preservesDependency(problem.decomposition, dependency, problem.dependencies)});
    addSmallVerdict<1>(problem, dependency, verdicts);
    addSmallVerdict<2>(problem, dependency, verdicts);
    addSmallVerdict<3>(problem, dependency, verdicts);
    addSmallVerdict<4>(problem, dependency, verdicts);
    return verdicts;
}

}  // namespace fdpreserve
