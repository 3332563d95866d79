// checkNormalization: a relation's closures, keys, covers, normal form, synthesis and BCNF
// decomposition held to their definitions by trying every subset of its names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "reasoning/dependency_list.h"

namespace fdpreserve {

// The definitions try every subset of R, so R may have at most this many names.
constexpr std::size_t kLargestCheckedRelation = 10;

struct NormalizationReport {
    std::string faults;           // empty when every answer meets its definition
    bool alreadyMinimal = false;  // the list was a minimal cover as given, and came back as itself
    bool notWorkedOut = false;    // the keys under a small budget ran out
    bool splitByPairs = false;    // a BCNF decomposition under a small budget split by pairs
};

// Over R = every id below `universe` (at most kLargestCheckedRelation): closures with their steps
// against the textbook's passes run plainly; the keys and prime names against the minimal
// superkeys, and under a budget of `smallBudget` a part of them; the minimal cover equivalent,
// minimal, and the list itself when that is minimal already; the canonical cover its merge; the
// normal form against the definitions of BCNF, 3NF and 2NF over every subset, and under the small
// budget's keys never wrong when it says it is certain; the synthesis lossless (a dense chase),
// preserving every dependency and every scheme in 3NF on its exact projection; the BCNF
// decomposition lossless, every scheme in BCNF on its exact projection, each split replayed (the
// first scheme with a violation, the first violation in name order, the two parts), and under
// the small budget still lossless, in BCNF and split on true violations or on Tsou and Fischer's
// lossless splits.
NormalizationReport checkNormalization(const DependencyList& dependencies, std::size_t universe,
                                       std::size_t smallBudget);

// A seeded random list over a few names: dense enough for several keys and every normal form,
// and often already a minimal cover. `universe` receives the number of names.
DependencyList randomRelationProblem(std::uint64_t seed, std::size_t& universe);

// The list by ids: {0,1}->{2}; {2}->{0}
std::string describeRelationProblem(const DependencyList& dependencies);

// A problem file read with an id for every name, checked as above when it has few enough names
// and dependencies; "" otherwise.
std::string checkNormalizationOfText(std::string_view problemText);

}  // namespace fdpreserve
