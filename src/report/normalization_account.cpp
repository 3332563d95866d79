// accountOfRelation: each answer from the reasoning layer, each proposal checked by the tests the
// decomposition reports use.
#include "report/normalization_account.h"

#include <algorithm>
#include <iterator>

#include "reasoning/explanation.h"
#include "reasoning/lossless_join.h"

namespace fdpreserve {
namespace {

// The weaker of two normal forms.
NormalForm weaker(NormalForm a, NormalForm b) {
    const auto rank = [](NormalForm form) {
        return form == NormalForm::boyceCodd ? 2 : form == NormalForm::third ? 1 : 0;
    };
    return rank(a) <= rank(b) ? a : b;
}

// The budget, in units of work of about a microsecond, of each search that is not polynomial
// (the keys, the exact BCNF test of a scheme, Tsou and Fischer's method, the normal forms of a
// proposal's schemes): enough for any exercise sheet, and past that in proportion to the file,
// so that ten times the file costs about ten times the time, and the whole report a small
// multiple of the decomposition report's.
std::size_t searchBudget(const Problem& relation) {
    constexpr std::size_t kFloor = 10000;
    std::size_t entries = relation.universe();
    for (const FunctionalDependency& dependency : relation.dependencies) {
        entries += dependency.lhs.size() + dependency.rhs.size();
    }
    return kFloor + entries / 4;
}

// Whether some scheme holds every name of `names`, looking at no more than a few schemes of the
// name that the fewest hold: a miss only costs the caller the preservation test.
class SchemesHolding {
  public:
    SchemesHolding(const std::vector<IdSet>& schemes, std::size_t universe)
        : schemes_(schemes), holding_(universe) {
        for (std::size_t i = 0; i < schemes.size(); ++i) {
            for (AttributeId id : schemes[i]) {
                holding_[id].push_back(i);
            }
        }
    }

    bool anyHolds(const IdSet& names) const {
        if (names.empty()) {
            return !schemes_.empty();
        }
        const std::vector<std::size_t>* fewest = &holding_[names.front()];
        for (AttributeId id : names) {
            if (holding_[id].size() < fewest->size()) {
                fewest = &holding_[id];
            }
        }
        constexpr std::size_t kLookedAt = 64;
        const std::size_t count = std::min(fewest->size(), kLookedAt);
        for (std::size_t i = 0; i < count; ++i) {
            const IdSet& scheme = schemes_[(*fewest)[i]];
            // A search per name: the names are a dependency's few, the scheme may be all of R.
            if (std::all_of(names.begin(), names.end(), [&](AttributeId id) {
                    return std::binary_search(scheme.begin(), scheme.end(), id);
                })) {
                return true;
            }
        }
        return false;
    }

  private:
    const std::vector<IdSet>& schemes_;
    std::vector<std::vector<std::size_t>> holding_;
};

// The preservation test of the proposal, with a shortcut: a dependency that lies in a scheme is
// preserved at once.
class PreservationTest {
  public:
    PreservationTest(const Problem& proposal, const std::vector<IdSet>& schemes)
        : holding_(schemes, proposal.universe()),
          explainer_(proposal),
          cost_(1 + (proposal.dependencies.size() + schemes.size()) / 256) {}

    bool preserves(AttributeSetView lhs, AttributeSetView rhs, Deadline* deadline) {
        names_.clear();
        std::set_union(lhs.begin(), lhs.end(), rhs.begin(), rhs.end(), std::back_inserter(names_));
        if (holding_.anyHolds(names_)) {
            return true;
        }
        spendTime(deadline, cost_);
        return explainer_.explain(FunctionalDependency{lhs, rhs}).preserved;
    }

  private:
    SchemesHolding holding_;
    Explainer explainer_;
    std::size_t cost_;
    IdSet names_;
};

}  // namespace

ProposalCheck checkProposal(const Problem& relation, const MinimalCover& cover,
                            const std::vector<IdSet>& schemes, Deadline* deadline) {
    Problem proposal;
    proposal.names = relation.names;
    for (const IdSet& scheme : schemes) {
        proposal.decomposition.beginSet();
        for (AttributeId id : scheme) {
            proposal.decomposition.insertAttribute(id);
        }
    }
    for (const FunctionalDependency& dependency : relation.dependencies) {
        proposal.dependencies.append(dependency.lhs, dependency.rhs);
    }
    proposal.otherNameBits.assign((schemes.size() + 63) / 64, 0);

    ProposalCheck check;
    // The cover is equivalent to F, so the chase under it ends alike; its dependencies are fewer,
    // and each lies in a scheme of the synthesis, whose key's row the chase's first closure then
    // proves all a.
    DependencyList coverList;
    for (const CoverDependency& dependency : cover.minimal) {
        coverList.append(dependency.lhs, dependency.rhs);
    }
    check.lossless =
        decideLosslessJoin(proposal.decomposition, coverList, proposal.universe(), {}, deadline)
            .lossless;
    // F is preserved exactly when a cover of it is; only when the cover is not are F's own
    // dependencies tested one by one, to say which are lost.
    PreservationTest test(proposal, schemes);
    const bool coverPreserved = std::all_of(
        cover.minimal.begin(), cover.minimal.end(), [&](const CoverDependency& dependency) {
            return test.preserves(dependency.lhs, dependency.rhs, deadline);
        });
    if (!coverPreserved) {
        std::size_t index = 0;
        for (const FunctionalDependency& dependency : proposal.dependencies) {
            if (!test.preserves(dependency.lhs, dependency.rhs, deadline)) {
                check.lost.push_back(index);
            }
            ++index;
        }
    }
    SchemeAnalyzer analyzer(proposal.dependencies, proposal.universe(),
                            SchemeAnalyzer::kDefaultBudget, searchBudget(relation));
    NormalForm weakest = NormalForm::boyceCodd;
    for (AttributeSetView scheme : proposal.decomposition) {
        const SchemeAnalysis analysis = analyzer.analyze(scheme);
        if (!analysis.workedOut) {
            return check;
        }
        weakest = weaker(weakest, analysis.normalForm);
    }
    check.normalForm = weakest;
    return check;
}

NormalizationAccount accountOfRelation(const Problem& relation, const std::vector<IdSet>& asked,
                                       Deadline* deadline) {
    const DependencyList& dependencies = relation.dependencies;
    const std::size_t universe = relation.universe();
    NormalizationAccount account;
    // The closures shown in the closures and the cover's steps, each taken once.
    ListClosures closures(dependencies, universe, deadline);
    account.closures = closuresOfLeftSides(dependencies, closures);
    for (const IdSet& set : asked) {
        account.asked.push_back(closureWithSteps(set, dependencies, universe));
    }
    const std::size_t budget = searchBudget(relation);
    account.keys = keysOfRelation(dependencies, universe, budget);
    account.cover = minimalCover(dependencies, universe, closures, deadline);
    account.normalForm = normalFormOfRelation(dependencies, account.cover, account.keys, universe);
    // Any key will do, and those found are keys even past the budget.
    account.synthesis =
        synthesizeThirdNormalForm(account.cover, account.keys.keys.front(), universe);
    std::vector<IdSet> synthesized;
    for (const SynthesizedScheme& scheme : account.synthesis) {
        synthesized.push_back(scheme.names);
    }
    account.synthesisCheck = checkProposal(relation, account.cover, synthesized, deadline);
    account.decomposition = decomposeIntoBcnf(dependencies, universe, budget, budget);
    account.decompositionCheck =
        checkProposal(relation, account.cover, account.decomposition.schemes, deadline);
    return account;
}

}  // namespace fdpreserve
