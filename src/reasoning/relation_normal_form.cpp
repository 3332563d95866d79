// The normal form of a relation: BCNF and 3NF from the minimal cover, 2NF from the keys less a
// name each.
#include "reasoning/relation_normal_form.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "reasoning/internal/switchable_closure.h"

namespace fdpreserve {
namespace {

// A 2NF violation: within the key K less the name at `dropped`, a non-prime name depends on part
// of a key. A dependency of the cover there comes first, for it is what the exercise wrote; else
// the first non-prime name derived, on the fewest names of the part that still determine it
// (dropped in name order), from the dependency that reached it.
std::optional<CoverDependency> partialDependency(internal::SwitchableClosure& closure,
                                                 const MinimalCover& cover, const IdSet& key,
                                                 std::size_t dropped,
                                                 const std::vector<unsigned char>& prime) {
    IdSet part = key;
    part.erase(part.begin() + static_cast<std::ptrdiff_t>(dropped));
    closure.close(part);
    AttributeId found = internal::SwitchableClosure::kNoName;
    for (AttributeId id : closure.sortedClosure()) {
        if (prime[id] == 0) {
            found = id;
            break;
        }
    }
    if (found == internal::SwitchableClosure::kNoName) {
        return std::nullopt;
    }
    for (const CoverDependency& dependency : cover.minimal) {
        if (prime[dependency.rhs.front()] == 0 &&
            std::includes(part.begin(), part.end(), dependency.lhs.begin(), dependency.lhs.end())) {
            return dependency;
        }
    }
    IdSet rest;
    for (std::size_t i = 0; i < part.size() && part.size() > 1;) {
        rest = part;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
        closure.close(rest, found);
        if (closure.reached(found)) {
            part.swap(rest);
        } else {
            ++i;
        }
    }
    closure.close(part);
    return CoverDependency{part, IdSet{found}, closure.reason(found)};
}

}  // namespace

RelationNormalForm normalFormOfRelation(const DependencyList& dependencies,
                                        const MinimalCover& cover, const RelationKeys& keys,
                                        std::size_t universe) {
    internal::SwitchableClosure closure(dependencies, universe);
    std::vector<unsigned char> prime(universe, 0);
    for (AttributeId id : keys.prime) {
        prime[id] = 1;
    }
    std::map<IdSet, bool> superkeys;
    const auto isSuperkey = [&](const IdSet& set) {
        const auto [at, isNew] = superkeys.try_emplace(set, false);
        if (isNew) {
            at->second = closure.close(set).size() == universe;
        }
        return at->second;
    };

    RelationNormalForm result;
    const CoverDependency* notBoyceCodd = nullptr;
    const CoverDependency* notThird = nullptr;
    for (const CoverDependency& dependency : cover.minimal) {
        if (isSuperkey(dependency.lhs)) {
            continue;
        }
        if (notBoyceCodd == nullptr) {
            notBoyceCodd = &dependency;
        }
        if (prime[dependency.rhs.front()] == 0) {
            notThird = &dependency;
            break;
        }
    }
    if (notBoyceCodd == nullptr) {
        return result;
    }
    if (notThird == nullptr) {
        // The names known to be prime are prime, so no dependency breaks 3NF whatever the keys.
        result.form = RelationForm::third;
        result.violation = *notBoyceCodd;
        return result;
    }
    result.certain = keys.workedOut;
    for (const IdSet& key : keys.keys) {
        for (std::size_t dropped = 0; dropped < key.size(); ++dropped) {
            std::optional<CoverDependency> partial =
                partialDependency(closure, cover, key, dropped, prime);
            if (partial) {
                result.form = RelationForm::first;
                result.violation = std::move(partial);
                return result;
            }
        }
    }
    result.form = RelationForm::second;
    result.violation = *notThird;
    return result;
}

}  // namespace fdpreserve
