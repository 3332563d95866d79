// Decomposition: the schemes of the problem, one attribute set per scheme line, in file order.
#pragma once

#include "attributes/attribute_set_list.h"

namespace fdpreserve {

// A scheme that repeats an earlier one is a scheme of its own.
using Decomposition = AttributeSetList;

}  // namespace fdpreserve
