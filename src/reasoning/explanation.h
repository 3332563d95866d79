// The explanation engine: why a decomposition preserves a dependency (the steps that derive its
// rhs), or why not (what the schemes reach from its lhs, and what stays missing).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "attributes/attribute_names.h"
#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"
#include "reasoning/problem.h"

namespace fdpreserve {

namespace internal {
class DerivationSearch;
}  // namespace internal

// One step of the preservation test: the scheme at `scheme` (its place in the decomposition, from
// 0) shares `from` with what was reached before the step, and the step adds the scheme's names in
// the closure of `from` under all the dependencies that were not reached yet: `adds`, never
// empty. Here and below every set lists ids ascending, which is name order.
struct DerivationStep {
    std::size_t scheme = 0;
    std::vector<AttributeId> from;
    std::vector<AttributeId> adds;

    friend bool operator==(const DerivationStep&, const DerivationStep&) = default;
};

// Why lhs -> rhs is preserved or not. `reached` is always lhs with the adds of every step.
//
// Preserved: the steps derive rhs from lhs and end with the step that completes it; every step
// adds a name that rhs or a later step's `from` needs, and a derivation of a few steps has no step
// that the others, taken again, can do without. No step when rhs lies in lhs; for a dependency
// that follows from the list, one step when a scheme holds lhs and rhs (the first such scheme in
// file order). `missing` and `repair` are empty.
//
// Not preserved: the steps grow lhs until no scheme adds a name, so `reached` is all that the
// schemes derive from lhs. `missing` is rhs less `reached`, never empty, and `repair` is lhs with
// `missing`: a scheme whose addition preserves a dependency that follows from the list.
struct DependencyExplanation {
    bool preserved = false;
    std::vector<DerivationStep> steps;
    std::vector<AttributeId> reached;
    std::vector<AttributeId> missing;
    std::vector<AttributeId> repair;

    friend bool operator==(const DependencyExplanation&, const DependencyExplanation&) = default;
};

// Explains one dependency at a time, so that a report on a long list holds one explanation at a
// time. The verdict always agrees with preservesDependency. Built once per problem, it indexes the
// names that dependencies mention and the schemes that can add one, so that an explanation costs
// the schemes and dependencies it reaches, not a pass over the lists.
class Explainer {
  public:
    // Explains the dependencies of `problem`, whose sets list their ids in name order (a Problem
    // promises it; the verdict's VerdictInput does not, so it cannot be handed here). The
    // explainer looks into the decomposition's storage, which must outlive it unchanged; the
    // dependency list and the names may go.
    explicit Explainer(const Problem& problem);
    Explainer(Explainer&&) noexcept;
    Explainer& operator=(Explainer&&) noexcept;
    ~Explainer();

    // Any dependency whose sides hold ascending ids below the universe, without repeats, as the
    // lists hold them; it need not be one of the list. An empty lhs makes no step, as in
    // preservesDependency, so it is preserved exactly when rhs is empty.
    DependencyExplanation explain(const FunctionalDependency& dependency);

  private:
    // The indexes and the working state, out of this header so that its readers compile against
    // the interface alone.
    std::unique_ptr<internal::DerivationSearch> search_;
};

}  // namespace fdpreserve
