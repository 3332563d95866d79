// checkSchemeAnalyses: each scheme's account held to the definitions, over name sets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reference/agreement_check.h"

namespace fdpreserve {

// Every way the SchemeAnalyzer's accounts of the problem's schemes disagree with the definitions;
// empty when they agree. For a scheme of up to 8 names, by trying every subset: the cover is
// equivalent to the projection (each subset's closure under it, cut to the scheme, is its closure
// under the whole list, cut to the scheme) and minimal; the keys are exactly the minimal subsets
// whose closure holds the scheme; the normal form follows its definition over the projection. For
// every problem whose schemes are all worked out: a dependency is preserved exactly when it
// follows from the union of the covers. Only while the problem is within limits.largestScheme,
// limits.subsetBudget and limits.dependencyBudget: past them, "" without a check, since the
// subsets tried and the slow closures over every cover grow fast with the problem.
std::string checkSchemeAnalyses(std::string_view problemText, const CheckLimits& limits = {});

// A seeded random problem over eight names with a few schemes of three to eight names and up to
// a dozen dependencies among them, dense enough for several keys and every normal form.
std::string randomSchemeProblemText(std::uint64_t seed);

}  // namespace fdpreserve
