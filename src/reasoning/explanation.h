// The explanation engine: why a decomposition preserves a dependency (the steps that derive its
// rhs), or why not (what the schemes reach from its lhs, and what stays missing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "attributes/attribute_names.h"
#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"
#include "reasoning/internal/indexed_closure.h"
#include "reasoning/internal/scheme_index.h"

namespace fdpreserve {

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
// names that dependencies mention and the schemes that can add one; an explanation then looks only
// at the schemes that hold a name it reaches (again only after a name that can fire joins them),
// takes each closure only until it holds the names the scheme could add, and stops once rhs is
// reached.
class Explainer {
  public:
    // Every id of both lists must be below `universe`. The explainer looks into the
    // decomposition's storage, which must outlive it unchanged; the dependency list may go.
    Explainer(const Decomposition& decomposition, const DependencyList& dependencies,
              std::size_t universe);

    // Any dependency whose sides hold ascending ids below the universe, without repeats, as the
    // lists hold them; it need not be one of the list. An empty lhs makes no step, as in
    // preservesDependency, so it is preserved exactly when rhs is empty.
    DependencyExplanation explain(const FunctionalDependency& dependency);

  private:
    using LocalName = internal::IndexedClosure::LocalName;
    using SchemeNumber = internal::SchemeIndex::SchemeNumber;

    // The name of lhs or rhs held by the fewest kept schemes, or kUnmentioned when no name of
    // either can fire (then no scheme adds a name to lhs).
    LocalName nameHeldByFewest(AttributeSetView lhs, AttributeSetView rhs) const;
    bool isNeeded(LocalName name) const;
    bool isReached(AttributeId id, AttributeSetView lhs) const;
    void reach(LocalName name);

    void startFrom(AttributeSetView lhs, AttributeSetView rhs);
    void search(AttributeSetView lhs, AttributeSetView rhs, std::vector<DerivationStep>& steps);
    void examine(SchemeNumber number, AttributeSetView lhs, std::vector<DerivationStep>& steps,
                 bool onlyNeeded);
    void restartFromLhs();
    void shortenDerivation(AttributeSetView lhs, std::vector<DerivationStep>& steps);
    void dropSpareSteps(AttributeSetView lhs, std::vector<DerivationStep>& steps);
    void clearState(AttributeSetView rhs);

    internal::IndexedClosure closure_;
    internal::SchemeIndex schemes_;

    // The state of one explanation. Each explanation leaves it empty again, so that its memory
    // serves the next one without a pass over the names or the schemes.
    std::vector<std::uint8_t> nameState_;  // over the mentioned names
    std::vector<LocalName> reached_;       // the mentioned names reached, in the order reached
    std::size_t lhsReached_ = 0;           // how many of them come from lhs
    // Per kept scheme: 1 + reached_.size() after its last look, or 0 before the first.
    std::vector<std::uint32_t> lookedAt_;
    std::vector<SchemeNumber> looked_;       // the schemes whose entry above is not 0
    std::size_t missingCount_ = 0;           // names of rhs not reached yet
    std::size_t missingAtStart_ = 0;         // names of rhs that lhs lacks
    std::vector<SchemeNumber> stepSchemes_;  // the kept scheme of each step taken
    bool lhsHasUnmentioned_ = false;
    std::vector<LocalName> start_;  // what one step hands to the closure, and what it finds
    std::vector<LocalName> candidates_;
    std::vector<LocalName> found_;
    std::vector<LocalName> used_;
};

}  // namespace fdpreserve
