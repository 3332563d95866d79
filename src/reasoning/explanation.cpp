// Explainer: the plain steps, pass after pass over the schemes in file order, with one flag per
// name; simple rather than fast.
#include "reasoning/explanation.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace fdpreserve {
namespace {

using Flags = std::vector<bool>;

bool holdsAll(const Flags& set, AttributeSetView ids) {
    return std::all_of(ids.begin(), ids.end(), [&](AttributeId id) { return set[id]; });
}

// The closure of `start` under `dependencies`: every rhs whose lhs is held, until nothing grows.
// The closure of nothing is nothing, as in the preservation test.
Flags closureOf(const std::vector<AttributeId>& start, const DependencyList& dependencies,
                std::size_t universe) {
    Flags closure(universe, false);
    for (AttributeId id : start) {
        closure[id] = true;
    }
    bool grew = !start.empty();
    while (grew) {
        grew = false;
        for (const FunctionalDependency& dependency : dependencies) {
            if (!holdsAll(closure, dependency.lhs)) {
                continue;
            }
            for (AttributeId id : dependency.rhs) {
                if (!closure[id]) {
                    closure[id] = true;
                    grew = true;
                }
            }
        }
    }
    return closure;
}

std::vector<AttributeId> membersOf(const Flags& set) {
    std::vector<AttributeId> ids;
    for (std::size_t id = 0; id < set.size(); ++id) {
        if (set[id]) {
            ids.push_back(static_cast<AttributeId>(id));
        }
    }
    return ids;
}

}  // namespace

Explainer::Explainer(const Decomposition& decomposition, const DependencyList& dependencies,
                     std::size_t universe)
    : decomposition_(decomposition), dependencies_(dependencies), universe_(universe) {}

DependencyExplanation Explainer::explain(const FunctionalDependency& dependency) {
    DependencyExplanation explanation;
    Flags reached(universe_, false);
    for (AttributeId id : dependency.lhs) {
        reached[id] = true;
    }
    bool grew = true;
    while (grew && !holdsAll(reached, dependency.rhs)) {
        grew = false;
        std::size_t index = 0;
        for (AttributeSetView scheme : decomposition_) {
            DerivationStep step{index++, {}, {}};
            std::copy_if(scheme.begin(), scheme.end(), std::back_inserter(step.from),
                         [&](AttributeId id) { return reached[id]; });
            const Flags closure = closureOf(step.from, dependencies_, universe_);
            std::copy_if(scheme.begin(), scheme.end(), std::back_inserter(step.adds),
                         [&](AttributeId id) { return closure[id] && !reached[id]; });
            if (step.adds.empty()) {
                continue;
            }
            for (AttributeId id : step.adds) {
                reached[id] = true;
            }
            explanation.steps.push_back(std::move(step));
            grew = true;
            if (holdsAll(reached, dependency.rhs)) {
                break;
            }
        }
    }
    explanation.preserved = holdsAll(reached, dependency.rhs);
    if (explanation.preserved) {
        return explanation;
    }
    // Released, not only emptied (as clear() or `= {}` would): a report may hold thousands of
    // explanations.
    explanation.steps = std::vector<DerivationStep>();
    explanation.reached = membersOf(reached);
    Flags repair(universe_, false);
    for (AttributeId id : dependency.lhs) {
        repair[id] = true;
    }
    for (AttributeId id : dependency.rhs) {
        if (!reached[id]) {
            explanation.missing.push_back(id);
            repair[id] = true;
        }
    }
    explanation.repair = membersOf(repair);
    return explanation;
}

}  // namespace fdpreserve
