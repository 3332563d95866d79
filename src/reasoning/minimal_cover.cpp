// The minimal and canonical covers, step by step as the textbook takes them.
#include "reasoning/minimal_cover.h"

#include <algorithm>
#include <map>
#include <utility>

#include "reasoning/internal/switchable_closure.h"
#include "reasoning/internal/work_budget.h"

namespace fdpreserve {
namespace {

// The cover's closures, each kept once: a step copies a closure only the first time it shows it.
class ShownClosures {
  public:
    // Keeps a reference to the cover's closure list, so every closure it records lands in the
    // returned cover.
    explicit ShownClosures(std::vector<IdSet>& closures) : closures_(closures) {}

    // The new closure's index is the list's size before it is appended, so the map and the list
    // stay aligned: a first closure gets 0, a repeat of it gets 0 again, and a different one gets
    // 1.
    std::size_t indexOf(const IdSet& closure) {
        const auto [at, isNew] = indexOf_.try_emplace(closure, closures_.size());
        if (isNew) {
            closures_.push_back(closure);
        }
        return at->second;
    }

  private:
    std::vector<IdSet>& closures_;
    std::map<IdSet, std::size_t> indexOf_;
};

}  // namespace

MinimalCover minimalCover(const DependencyList& dependencies, std::size_t universe,
                          Deadline* deadline) {
    // Builds the closures under the list for this call alone; the overload below can share them
    // with other answers.
    ListClosures closures(dependencies, universe, deadline);
    return minimalCover(dependencies, universe, closures, deadline);
}

MinimalCover minimalCover(const DependencyList& dependencies, std::size_t universe,
                          ListClosures& underList, Deadline* deadline) {
    MinimalCover cover;
    ShownClosures shown(cover.closures);
    // The charge against the deadline for one closure, which depends on the list's size; each
    // redundancy test below pays it once.
    const std::size_t cost = internal::WorkBudget::closureCost(dependencies.size());
    // Every list the steps go through is equivalent to the given one, so the closures that the
    // steps show are taken under it: a redundant dependency's closure under the others kept is
    // its closure under them all, as the others derive it.

    std::vector<CoverDependency> parts;
    // The dependency's position in the list, recorded as `dependency` in its steps and as `from`
    // in its parts.
    std::size_t index = 0;
    for (const FunctionalDependency& dependency : dependencies) {
        const IdSet lhs(dependency.lhs.begin(), dependency.lhs.end());
        const IdSet rhs(dependency.rhs.begin(), dependency.rhs.end());
        // Any rhs that is not a single name is recorded as a split.
        if (rhs.size() != 1) {
            cover.steps.push_back(CoverStep{CoverAction::split, index, lhs, rhs, rhs, kNoClosure});
        }
        for (AttributeId name : rhs) {
            // A rhs name that the lhs already holds is trivial, so it is dropped as redundant and
            // its lhs's closure is shown.
            if (std::binary_search(lhs.begin(), lhs.end(), name)) {
                cover.steps.push_back(CoverStep{CoverAction::redundant,
                                                index,
                                                lhs,
                                                IdSet{name},
                                                {},
                                                shown.indexOf(underList.of(lhs))});
            } else {
                parts.push_back(CoverDependency{lhs, IdSet{name}, index});
            }
        }
        ++index;
    }

    IdSet rest;
    for (CoverDependency& part : parts) {
        const AttributeId target = part.rhs.front();
        // The lhs is never shrunk below one name. After a drop, i stays put because the next name
        // moves into slot i: with lhs {A,B,C}, if the closure of {B,C} holds the target, A goes
        // and B is tested next at i = 0.
        for (std::size_t i = 0; i < part.lhs.size() && part.lhs.size() > 1;) {
            rest = part.lhs;
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
            const IdSet& closure = underList.of(rest);
            if (!std::binary_search(closure.begin(), closure.end(), target)) {
                ++i;
                continue;
            }
            cover.steps.push_back(CoverStep{CoverAction::extraneous, part.from, part.lhs, part.rhs,
                                            IdSet{part.lhs[i]}, shown.indexOf(closure)});
            // The swap leaves the shortened lhs in place; `rest` is overwritten at the start of
            // the next test.
            part.lhs.swap(rest);
        }
    }

    // Switch i matches parts[i], so turning one off tests it against every other part still
    // enabled.
    internal::SwitchableClosure underParts(universe);
    for (const CoverDependency& part : parts) {
        underParts.add(part.lhs, part.rhs);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const CoverDependency& part = parts[i];
        underParts.setEnabled(i, false);
        spendTime(deadline, cost);
        // If the target is not reached, the part is needed and is switched back on. If it is
        // reached, it stays off, so later parts are tested only against the ones kept.
        underParts.close(part.lhs, part.rhs.front());
        if (!underParts.reached(part.rhs.front())) {
            underParts.setEnabled(i, true);
            cover.minimal.push_back(part);
            continue;
        }
        cover.steps.push_back(CoverStep{CoverAction::redundant,
                                        part.from,
                                        part.lhs,
                                        part.rhs,
                                        {},
                                        shown.indexOf(underList.of(part.lhs))});
    }

    // Maps each lhs to its slot in the canonical cover; firstPart records which minimal part
    // opened each slot.
    std::map<IdSet, std::size_t> canonicalOf;
    std::vector<std::size_t> firstPart;
    for (std::size_t i = 0; i < cover.minimal.size(); ++i) {
        const CoverDependency& part = cover.minimal[i];
        const auto [at, isNew] = canonicalOf.try_emplace(part.lhs, cover.canonical.size());
        if (isNew) {
            cover.canonical.push_back(part);
            firstPart.push_back(i);
            continue;
        }
        IdSet& rhs = cover.canonical[at->second].rhs;
        // Inserting at the upper bound keeps the merged rhs ascending.
        rhs.insert(std::upper_bound(rhs.begin(), rhs.end(), part.rhs.front()), part.rhs.front());
    }
    for (std::size_t i = 0; i < cover.canonical.size(); ++i) {
        const CoverDependency& merged = cover.canonical[i];
        // A merge is recorded only when a lhs collected several parts. It shows the first part's
        // rhs as `rhs` and the merged rhs as `names`.
        const CoverDependency& first = cover.minimal[firstPart[i]];
        if (merged.rhs.size() > 1) {
            cover.steps.push_back(CoverStep{CoverAction::merge, merged.from, merged.lhs, first.rhs,
                                            merged.rhs, kNoClosure});
        }
    }
    return cover;
}

}  // namespace fdpreserve
