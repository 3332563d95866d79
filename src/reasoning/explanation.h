// Explainer: why each dependency is preserved or lost, as derivation steps or as what the schemes
// reach, what is missing and which scheme would mend it.
#pragma once

#include <cstddef>
#include <vector>

#include "attributes/attribute_names.h"
#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"

namespace fdpreserve {

// One step of a derivation: the scheme (its index in file order) takes the names `from` that the
// reached set shares with it and adds `adds`, its names in the closure of `from` under all
// dependencies that the reached set did not hold yet.
struct DerivationStep {
    std::size_t scheme;
    std::vector<AttributeId> from;
    std::vector<AttributeId> adds;
};

// What explain() found out about one dependency; every id vector is sorted ascending, which is
// name order. A preserved dependency has its steps (none when its rhs lies in its lhs) and nothing
// else; a lost one has no steps, and the closed reached set, the names of its rhs outside it, and
// the scheme lhs ∪ missing whose addition would preserve it.
struct DependencyExplanation {
    bool preserved = false;
    std::vector<DerivationStep> steps;
    std::vector<AttributeId> reached, missing, repair;
};

// Explains dependencies against one decomposition, with closures under the whole dependency list.
// The reached set starts as the lhs and grows by steps; only steps that add a name are recorded,
// and a preserved dependency's derivation stops at the step that completes its rhs. The explainer
// keeps references to both lists, which must outlive it; every id is below `universe`.
class Explainer {
  public:
    Explainer(const Decomposition& decomposition, const DependencyList& dependencies,
              std::size_t universe);

    DependencyExplanation explain(const FunctionalDependency& dependency);

  private:
    const Decomposition& decomposition_;
    const DependencyList& dependencies_;
    std::size_t universe_;
};

}  // namespace fdpreserve
