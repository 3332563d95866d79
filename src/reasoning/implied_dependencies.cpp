// dependenciesNotImplied: the tested names mapped into the given list's index, then a closure per
// tested dependency.
#include "reasoning/implied_dependencies.h"

#include <algorithm>
#include <optional>

#include "reasoning/internal/indexed_closure.h"

namespace fdpreserve {

std::vector<std::size_t> dependenciesNotImplied(const DependencyList& tested,
                                                const AttributeNames& testedNames,
                                                const DependencyList& given,
                                                const AttributeNames& givenNames,
                                                Deadline* deadline) {
    using internal::IndexedClosure;
    using LocalName = IndexedClosure::LocalName;
    IndexedClosure closure(given, givenNames.size());

    // Each tested name's place in the index; kUnmentioned for a name that `given` never mentions,
    // which fires nothing and is derived from nothing there.
    std::vector<LocalName> localOf(testedNames.size(), IndexedClosure::kUnmentioned);
    for (AttributeId id = 0; id < testedNames.size(); ++id) {
        if (const std::optional<AttributeId> same = givenNames.find(testedNames.name(id))) {
            localOf[id] = closure.localName(*same);
        }
    }

    // A closure may walk the whole given list; counted in the units of the explanations' closures.
    const std::size_t cost = 1 + given.size() / 256;
    std::vector<std::size_t> notImplied;
    std::vector<LocalName> start;
    std::vector<LocalName> wanted;
    std::vector<LocalName> found;
    std::size_t index = 0;
    for (const FunctionalDependency& dependency : tested) {
        start.clear();
        wanted.clear();
        found.clear();
        // The closure of X is X with the closure of the names of X that can fire.
        for (AttributeId id : dependency.lhs) {
            const LocalName name = localOf[id];
            if (name != IndexedClosure::kUnmentioned && closure.canFire(name)) {
                start.push_back(name);
            }
        }
        bool implied = true;
        for (AttributeId id : dependency.rhs) {
            if (std::binary_search(dependency.lhs.begin(), dependency.lhs.end(), id)) {
                continue;
            }
            const LocalName name = localOf[id];
            if (name == IndexedClosure::kUnmentioned || !closure.canBeDerived(name)) {
                implied = false;
                break;
            }
            wanted.push_back(name);
        }
        if (implied && !wanted.empty()) {
            spendTime(deadline, cost);
            closure.findInClosure(start, wanted, found);
            implied = found.size() == wanted.size();
        }
        if (!implied) {
            notImplied.push_back(index);
        }
        ++index;
    }
    return notImplied;
}

}  // namespace fdpreserve
