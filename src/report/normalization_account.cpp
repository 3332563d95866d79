// accountOfRelation: each answer from the reasoning layer, each proposal checked by the tests the
// decomposition reports use.
#include "report/normalization_account.h"

#include <algorithm>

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

}  // namespace

ProposalCheck checkProposal(const Problem& relation, const std::vector<IdSet>& schemes,
                            Deadline* deadline) {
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
    check.lossless = decideLosslessJoin(proposal.decomposition, proposal.dependencies,
                                        proposal.universe(), {}, deadline)
                         .lossless;
    Explainer explainer(proposal);
    const std::size_t cost = 1 + (proposal.dependencies.size() + schemes.size()) / 256;
    std::size_t index = 0;
    for (const FunctionalDependency& dependency : proposal.dependencies) {
        spendTime(deadline, cost);
        if (!explainer.explain(dependency).preserved) {
            check.lost.push_back(index);
        }
        ++index;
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
    account.closures = closuresOfLeftSides(dependencies, universe, deadline);
    for (const IdSet& set : asked) {
        account.asked.push_back(closureWithSteps(set, dependencies, universe));
    }
    const std::size_t budget = searchBudget(relation);
    account.keys = keysOfRelation(dependencies, universe, budget);
    account.cover = minimalCover(dependencies, universe, deadline);
    account.normalForm = normalFormOfRelation(dependencies, account.cover, account.keys, universe);
    // Any key will do, and those found are keys even past the budget.
    const IdSet key = !account.keys.keys.empty() ? account.keys.keys.front()
                                                 : oneKeyOfRelation(dependencies, universe);
    account.synthesis = synthesizeThirdNormalForm(account.cover, key, universe);
    std::vector<IdSet> synthesized;
    for (const SynthesizedScheme& scheme : account.synthesis) {
        synthesized.push_back(scheme.names);
    }
    account.synthesisCheck = checkProposal(relation, synthesized, deadline);
    account.decomposition = decomposeIntoBcnf(dependencies, universe, budget, budget);
    account.decompositionCheck = checkProposal(relation, account.decomposition.schemes, deadline);
    return account;
}

}  // namespace fdpreserve
