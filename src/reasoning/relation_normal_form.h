// The normal form of a relation R (every id below the universe) under its dependencies.
#pragma once

#include <optional>
#include <string_view>

#include "reasoning/minimal_cover.h"
#include "reasoning/relation_keys.h"

namespace fdpreserve {

enum class RelationForm { first, second, third, boyceCodd };

// "BCNF", "3NF", "2NF" or "1NF": the form's name in every report.
constexpr std::string_view relationFormName(RelationForm form) {
    switch (form) {
        case RelationForm::boyceCodd:
            return "BCNF";
        case RelationForm::third:
            return "3NF";
        case RelationForm::second:
            return "2NF";
        case RelationForm::first:
            break;
    }
    return "1NF";
}

// The highest normal form that R is in, and the dependency that keeps it from the next one up:
// BCNF fails on a nontrivial X->A whose X is not a superkey; 3NF also needs A not prime; 2NF a
// non-prime A that depends on part of a key (X a proper subset of a key). `violation` has a
// single name on the right and is there exactly when R is not in BCNF. BCNF is decided from the
// minimal cover's lhs alone, always; a 2NF violation is a dependency of the minimal cover where
// one lies inside the key less a name, else one derived, X -> A with X as few names of that part
// as still determine A, `from` the list's dependency that added A to the closure of X. 3NF and
// 2NF need the prime names, so when the keys were not
// all worked out `certain` says whether the answer still holds (a violation found with names
// known to be prime never is one).
struct RelationNormalForm {
    RelationForm form = RelationForm::boyceCodd;
    bool certain = true;
    std::optional<CoverDependency> violation;

    friend bool operator==(const RelationNormalForm&, const RelationNormalForm&) = default;
};

RelationNormalForm normalFormOfRelation(const DependencyList& dependencies,
                                        const MinimalCover& cover, const RelationKeys& keys,
                                        std::size_t universe);

}  // namespace fdpreserve
