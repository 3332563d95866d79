// parseKnownAttributeLines: scheme lines read for the verdict, only the names that count kept.
#pragma once

#include <string_view>

#include "attributes/attribute_names.h"
#include "attributes/attribute_set_list.h"

namespace fdpreserve {

// For every line of `lines` (each ended by a line feed, the last one included) as
// parseAttributeList, but only the pieces that `names` already knows count, and a set is appended
// only for a line that has at least one of them.
void parseKnownAttributeLines(std::string_view lines, const AttributeNames& names,
                              AttributeSetList& sets);

}  // namespace fdpreserve
