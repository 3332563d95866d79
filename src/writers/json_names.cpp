// appendJsonNames: a set of names as a JSON list.
#include "writers/json_names.h"

#include <cstddef>

#include "util/json_string.h"

namespace fdpreserve {

void appendJsonNames(std::string& text, const AttributeNames& names, AttributeSetView ids) {
    text += '[';
    // A separator goes before every item but the first, so an empty view gives [] and a single id
    // gives ["A"].
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i != 0) {
            text += ", ";
        }
        appendJsonString(text, names.name(ids[i]));
    }
    text += ']';
}

// Same shape as the overload above, for names already held as text instead of ids looked up in
// AttributeNames.
void appendJsonNames(std::string& text, std::span<const std::string_view> names) {
    text += '[';
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0) {
            text += ", ";
        }
        appendJsonString(text, names[i]);
    }
    text += ']';
}

}  // namespace fdpreserve
