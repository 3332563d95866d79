// The verdict phase: every dependency tested in list order, and the verdict word written.
#pragma once

#include <ostream>
#include <string_view>

#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"

namespace fdpreserve {

inline constexpr std::string_view kPreservedWord = "fuggosegorzo";
inline constexpr std::string_view kNotPreservedWord = "nem fugosegorzo";

// True when every dependency is preserved (so also when there is none). The walk stops at the first
// dependency that is not preserved; the ones after it are never tested.
bool preservesAllDependencies(const Decomposition& decomposition,
                              const DependencyList& dependencies);

// Appends a line end (flushed) and the verdict word, with no line end after it, to `result`.
void writeVerdict(const Decomposition& decomposition, const DependencyList& dependencies,
                  std::ostream& result);

}  // namespace fdpreserve
