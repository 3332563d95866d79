// Bernstein's synthesis: a scheme per lhs of the canonical cover, the schemes that others hold
// dropped, and a key scheme when none holds a key.
#include "reasoning/synthesis.h"

#include <algorithm>
#include <iterator>

#include "reasoning/internal/switchable_closure.h"

namespace fdpreserve {
namespace {

// Whether one scheme holds another: the held one's names marked, the holder's counted.
class Holding {
  public:
    explicit Holding(std::size_t universe) : mark_(universe, 0) {}
    void markHeld(const IdSet& held) {
        ++stamp_;
        size_ = held.size();
        for (AttributeId id : held) {
            mark_[id] = stamp_;
        }
    }
    bool heldBy(const IdSet& holder) const {
        const auto marked = std::count_if(holder.begin(), holder.end(),
                                          [&](AttributeId id) { return mark_[id] == stamp_; });
        return static_cast<std::size_t>(marked) == size_;
    }

  private:
    std::vector<std::size_t> mark_;
    std::size_t stamp_ = 0;
    std::size_t size_ = 0;
};

}  // namespace

std::vector<SynthesizedScheme> synthesizeThirdNormalForm(const MinimalCover& cover,
                                                         const IdSet& key, std::size_t universe) {
    std::vector<SynthesizedScheme> schemes;
    std::vector<std::vector<std::size_t>> schemesOf(universe);  // of each name, the schemes with it
    for (std::size_t i = 0; i < cover.canonical.size(); ++i) {
        const CoverDependency& dependency = cover.canonical[i];
        IdSet names;
        std::set_union(dependency.lhs.begin(), dependency.lhs.end(), dependency.rhs.begin(),
                       dependency.rhs.end(), std::back_inserter(names));
        for (AttributeId id : names) {
            schemesOf[id].push_back(i);
        }
        schemes.push_back(SynthesizedScheme{std::move(names), {i}, false});
    }

    // A scheme is dropped when a larger one holds it or an equal one comes first; its dependencies
    // go to the first scheme kept that holds it. Only the schemes that hold its rarest name are
    // looked at.
    Holding holding(universe);
    const auto holdersOf = [&](std::size_t i) -> const std::vector<std::size_t>& {
        const IdSet& names = schemes[i].names;
        AttributeId rarest = names.front();
        for (AttributeId id : names) {
            if (schemesOf[id].size() < schemesOf[rarest].size()) {
                rarest = id;
            }
        }
        return schemesOf[rarest];
    };
    std::vector<unsigned char> kept(schemes.size(), 1);
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        holding.markHeld(schemes[i].names);
        for (std::size_t j : holdersOf(i)) {
            const std::size_t size = schemes[j].names.size();
            if (j == i || size < schemes[i].names.size() ||
                (size == schemes[i].names.size() && j > i)) {
                continue;
            }
            if (holding.heldBy(schemes[j].names)) {
                kept[i] = 0;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        if (kept[i] != 0) {
            continue;
        }
        holding.markHeld(schemes[i].names);
        for (std::size_t j : holdersOf(i)) {
            if (j == i || kept[j] == 0) {
                continue;
            }
            if (holding.heldBy(schemes[j].names)) {
                std::vector<std::size_t>& from = schemes[j].from;
                from.insert(std::upper_bound(from.begin(), from.end(), i), i);
                break;
            }
        }
    }

    std::vector<SynthesizedScheme> result;
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        if (kept[i] != 0) {
            result.push_back(std::move(schemes[i]));
        }
    }

    // A scheme holds a key of R when its closure is R; it must then hold every name that no rhs of
    // the cover holds, which spares most schemes the closure.
    internal::SwitchableClosure closure(universe);
    std::vector<unsigned char> inRhs(universe, 0);
    for (const CoverDependency& dependency : cover.canonical) {
        closure.add(dependency.lhs, dependency.rhs);
        for (AttributeId id : dependency.rhs) {
            inRhs[id] = 1;
        }
    }
    std::size_t underived = 0;
    for (unsigned char derived : inRhs) {
        underived += derived == 0 ? 1 : 0;
    }
    const bool holdsAKey = std::any_of(result.begin(), result.end(), [&](const auto& scheme) {
        const std::size_t underivedHeld =
            static_cast<std::size_t>(std::count_if(scheme.names.begin(), scheme.names.end(),
                                                   [&](AttributeId id) { return inRhs[id] == 0; }));
        return underivedHeld == underived && closure.close(scheme.names).size() == universe;
    });
    if (!holdsAKey) {
        result.push_back(SynthesizedScheme{key, {}, true});
    }
    return result;
}

}  // namespace fdpreserve
