// appendJsonNames: a set of names as a JSON list, for every field of the JSON report.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "attributes/attribute_names.h"
#include "attributes/attribute_set_list.h"

namespace fdpreserve {

// Appends the names of `ids`, in the order given, as ["A", "B"], each written by appendJsonString.
void appendJsonNames(std::string& text, const AttributeNames& names, AttributeSetView ids);
// Appends `names`, in the order given, as ["A", "B"].
void appendJsonNames(std::string& text, std::span<const std::string_view> names);

}  // namespace fdpreserve
