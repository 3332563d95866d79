// parseAttributeList: a comma-separated attribute list of the problem file, read as a set.
#pragma once

#include <string_view>

#include "attributes/attribute_names.h"
#include "attributes/attribute_set_list.h"

namespace fdpreserve {

// Appends to `sets` one new set holding the pieces of `text` cut at every comma. The comma is the
// only byte with a meaning: blanks, tabs, carriage returns and arrows are name bytes, and an empty
// piece is the empty name, so the set always holds at least one name ("" gives {""}, "A,,B" gives
// {"", A, B}). Repeated names count once.
void parseAttributeList(std::string_view text, AttributeNames& names, AttributeSetList& sets);

}  // namespace fdpreserve
