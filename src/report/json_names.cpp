// appendJsonNames: a set of names as a JSON list.
#include "report/json_names.h"

#include <cstddef>

#include "util/json_string.h"

namespace fdpreserve {

void appendJsonNames(std::string& text, const AttributeNames& names, AttributeSetView ids) {
    text += '[';
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i != 0) {
            text += ", ";
        }
        appendJsonString(text, names.name(ids[i]));
    }
    text += ']';
}

}  // namespace fdpreserve
