// DerivationSearch: the steps of an explanation, found by a worklist over the schemes that the
// reached names lead to.
#pragma once

#include <cstddef>
#include <vector>

#include "attributes/attribute_names.h"
#include "attributes/attribute_set_list.h"
#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"
#include "reasoning/explanation.h"
#include "reasoning/internal/explanation_state.h"
#include "reasoning/internal/indexed_closure.h"
#include "reasoning/internal/scheme_index.h"

namespace fdpreserve::internal {

// Grows the reached set of one explanation from lhs, a step at a time. Built once per problem, it
// indexes the names that dependencies mention and the schemes that can add one; a search then
// looks only at the schemes that hold a name it reaches (again only after a name that can fire
// joins them), takes each closure only until it holds the names the scheme could add, and stops
// once rhs is reached. The shortening of a derivation takes its steps again through lookAt().
class DerivationSearch {
  public:
    using LocalName = IndexedClosure::LocalName;
    using SchemeNumber = SchemeIndex::SchemeNumber;

    // As Explainer's constructor.
    DerivationSearch(const Decomposition& decomposition, const DependencyList& dependencies,
                     std::size_t universe);

    // Forgets any earlier explanation, finished or not, and starts lhs -> rhs (as
    // Explainer::explain takes them) from the reached set lhs. The views must stay valid until the
    // next start.
    void start(AttributeSetView lhs, AttributeSetView rhs);
    // Appends the steps taken until rhs is reached or no scheme adds a name. A scheme that holds
    // lhs and rhs and adds a name is taken first (the first such scheme in file order).
    void search(std::vector<DerivationStep>& steps);

    bool rhsReached() const { return state_.missingCount == 0; }
    // Any id below the universe.
    bool isReached(AttributeId id) const;
    // The kept scheme of each step taken since the start or the last restart, in order.
    const std::vector<SchemeNumber>& stepSchemes() const { return state_.stepSchemes; }

    // Back to the reached set of lhs with no step taken; the names marked needed stay so.
    void restartFromLhs();
    // One look at a kept scheme: the closure of what it shares with the reached set, searched
    // only for the scheme's names that are neither reached nor underivable. A step that adds what
    // was found is appended to `steps` (with `onlyNeeded`, only when it adds a name marked needed)
    // and what it adds is reached.
    void lookAt(SchemeNumber number, std::vector<DerivationStep>& steps, bool onlyNeeded);
    // Whether `step` adds a name that rhs lacks or that is marked needed; if so, marks needed the
    // names of its `from` on which the closure of those names rests.
    bool markNeededShare(const DerivationStep& step);

  private:
    bool isNeeded(LocalName name) const {
        return state_.has(name, ExplanationState::kWantedByRhs | ExplanationState::kNeeded);
    }
    // The name of lhs or rhs held by the fewest kept schemes, or kUnmentioned when no name of
    // either can fire.
    LocalName nameHeldByFewest() const;

    IndexedClosure closure_;
    SchemeIndex schemes_;
    ExplanationState state_;
    // What one look hands to the closure, and what it finds; kept for their memory.
    std::vector<LocalName> start_;
    std::vector<LocalName> candidates_;
    std::vector<LocalName> found_;
    std::vector<LocalName> used_;
};

}  // namespace fdpreserve::internal
