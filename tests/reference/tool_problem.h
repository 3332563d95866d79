// ToolProblem: a problem read by the tool's own reading phase, with its reasoning run over every
// set representation that fits the problem's names and the answers given back as name sets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "attributes/attribute_names.h"
#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"
#include "reference/name_set.h"
#include "support/problem_text.h"

namespace fdpreserve {

// The lists exactly as the run builds them: read, then renumbered so that ids follow name order
// (testing::readProblem).
using ToolProblem = testing::ReadProblem;

NameProblem toNameProblem(const ToolProblem& problem);

// One representation's closure of a start set, and its closure taken again.
struct RepresentationClosure {
    std::string representation;
    NameSet closure;
    NameSet closureAgain;
    bool sizesMatch = true;  // size() counted exactly the names the sets hold
};

// The closure of `start` (names of the problem) under the problem's dependencies through
// attributeClosure and through attributeClosureInto over AttributeSet and every
// SmallAttributeSet<W> wide enough for the problem's names.
std::vector<RepresentationClosure> closuresOf(const ToolProblem& problem, const NameSet& start);

struct RepresentationVerdict {
    std::string representation;
    bool preserved = false;
};

// Whether the dependency at `index` is preserved, through preservesDependency and through
// preservesDependencyWith over every SmallAttributeSet<W> wide enough for the problem's names.
std::vector<RepresentationVerdict> preservationOf(const ToolProblem& problem, std::size_t index);

}  // namespace fdpreserve
