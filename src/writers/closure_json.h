// appendClosureJson: a closure, and how it grew, as a JSON object.
#pragma once

#include <string>

#include "attributes/attribute_names.h"
#include "reasoning/relation_closures.h"

namespace fdpreserve {

// Appends {"of": [...], "closure": [...]} and, with `withSteps`, "steps": [{"dependency",
// "adds"}, ...] before its closing brace: sets as lists of names in name order, each step's
// "dependency" the index of the dependency that fired.
void appendClosureJson(std::string& text, const AttributeNames& names,
                       const ClosureWithSteps& closure, bool withSteps);

}  // namespace fdpreserve
