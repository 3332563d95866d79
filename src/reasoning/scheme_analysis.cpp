// SchemeAnalyzer: the projection, the keys and the normal form of one scheme at a time.
#include "reasoning/scheme_analysis.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "reasoning/internal/candidate_keys.h"
#include "reasoning/internal/indexed_closure.h"
#include "reasoning/internal/local_cover.h"
#include "reasoning/internal/projection.h"
#include "reasoning/internal/work_budget.h"

namespace fdpreserve {
namespace {

using internal::LocalDependency;
using internal::LocalSet;

constexpr std::size_t kWidestLocalScheme = 64;

std::vector<AttributeId> idsOf(LocalSet set, const std::vector<AttributeId>& held) {
    std::vector<AttributeId> ids;
    for (; set != 0; set &= set - 1) {
        ids.push_back(held[static_cast<std::size_t>(std::countr_zero(set))]);
    }
    return ids;
}

ProjectedDependency projected(const LocalDependency& dependency,
                              const std::vector<AttributeId>& held) {
    return {idsOf(dependency.lhs, held), held[dependency.rhs]};
}

}  // namespace

SchemeAnalyzer::SchemeAnalyzer(const DependencyList& dependencies, std::size_t universe,
                               std::size_t budget, std::size_t reportBudget)
    : closure_(std::make_unique<internal::IndexedClosure>(dependencies, universe)),
      closureCost_(internal::WorkBudget::closureCost(dependencies.size())),
      budget_(budget),
      reportLeft_(reportBudget) {}

SchemeAnalyzer::~SchemeAnalyzer() = default;

SchemeAnalysis SchemeAnalyzer::analyze(AttributeSetView scheme, bool otherNames) {
    otherNames_ = otherNames;
    held_.clear();
    inert_.clear();
    for (AttributeId id : scheme) {
        const bool mentioned = closure_->localName(id) != internal::IndexedClosure::kUnmentioned;
        (mentioned ? held_ : inert_).push_back(id);
    }
    // Without a name that makes a dependency fire nothing holds inside the scheme: the answer of
    // most schemes of a long file, given without a closure (the lines family of bench/).
    const bool anyFires = std::any_of(held_.begin(), held_.end(), [&](AttributeId id) {
        return closure_->canFire(closure_->localName(id));
    });
    if (!anyFires) {
        SchemeAnalysis analysis;
        analysis.workedOut = true;
        analysis.keys.emplace_back(scheme.begin(), scheme.end());
        return analysis;
    }
    if (held_.size() > kWidestLocalScheme) {
        return {};
    }
    // A small scheme is worked out whatever it costs while the report's budget lasts (its work
    // is bounded by its few names), and pays for it like any other, so that the budget bounds
    // the accounts of every scheme however many there are.
    if (reportLeft_ == 0) {
        return {};
    }
    const bool always = held_.size() <= kAlwaysWorkedOut;
    internal::WorkBudget budget = always ? internal::WorkBudget::unlimited()
                                         : internal::WorkBudget::of(std::min(budget_, reportLeft_));
    SchemeAnalysis analysis = workOut(budget);
    reportLeft_ -= std::min(reportLeft_, budget.spent());
    return analysis;
}

SchemeAnalysis SchemeAnalyzer::workOut(internal::WorkBudget& budget) {
    SchemeAnalysis analysis;
    const std::optional<std::vector<LocalDependency>> cover =
        internal::projectOntoScheme(*closure_, held_, closureCost_, budget);
    if (!cover) {
        return analysis;
    }
    const LocalSet whole = held_.size() == 64
                               ? ~LocalSet{0}
                               : internal::localBit(static_cast<unsigned>(held_.size())) - 1;
    const std::optional<std::vector<LocalSet>> keys =
        internal::candidateKeys(*cover, whole, budget);
    if (!keys) {
        return analysis;
    }

    // Names no dependency holds are never derived: they are in every key, so no lhs of the cover,
    // which holds none of them, is a key then.
    LocalSet prime = 0;
    for (LocalSet key : *keys) {
        prime |= key;
    }
    const LocalDependency* notKeyLhs = nullptr;
    const LocalDependency* notKeyLhsNorPrime = nullptr;
    for (const LocalDependency& dependency : *cover) {
        if (!budget.spend(internal::WorkBudget::closureCost(cover->size()))) {
            return analysis;
        }
        const bool lhsIsKey = inert_.empty() && !otherNames_ &&
                              internal::localClosure(dependency.lhs, *cover) == whole;
        if (lhsIsKey) {
            continue;
        }
        if (notKeyLhs == nullptr) {
            notKeyLhs = &dependency;
        }
        if ((prime & internal::localBit(dependency.rhs)) == 0) {
            notKeyLhsNorPrime = &dependency;
            break;
        }
    }

    analysis.workedOut = true;
    for (const LocalDependency& dependency : *cover) {
        analysis.projection.push_back(projected(dependency, held_));
    }
    for (LocalSet key : *keys) {
        std::vector<AttributeId> ids = idsOf(key, held_);
        const std::size_t heldPart = ids.size();
        ids.insert(ids.end(), inert_.begin(), inert_.end());
        std::inplace_merge(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(heldPart),
                           ids.end());
        analysis.keys.push_back(std::move(ids));
    }
    // Vectors of ascending ids compare as the report orders sets by name.
    std::sort(analysis.keys.begin(), analysis.keys.end());
    if (notKeyLhsNorPrime != nullptr) {
        analysis.normalForm = NormalForm::none;
        analysis.violation = projected(*notKeyLhsNorPrime, held_);
    } else if (notKeyLhs != nullptr) {
        analysis.normalForm = NormalForm::third;
        analysis.violation = projected(*notKeyLhs, held_);
    }
    return analysis;
}

}  // namespace fdpreserve
