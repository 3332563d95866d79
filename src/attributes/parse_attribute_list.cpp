// parseAttributeList: cutting at commas.
#include "attributes/parse_attribute_list.h"

namespace fdpreserve {

void parseAttributeList(std::string_view text, AttributeNames& names, AttributeSetList& sets) {
    sets.beginSet();
    const char* piece = text.data();
    const char* const end = piece + text.size();
    for (;;) {
        // Names are short, and a plain loop beats a library call for a handful of bytes.
        const char* pieceEnd = piece;
        while (pieceEnd != end && *pieceEnd != ',') {
            ++pieceEnd;
        }
        sets.insertAttribute(names.intern({piece, static_cast<std::size_t>(pieceEnd - piece)}));
        if (pieceEnd == end) {
            return;
        }
        piece = pieceEnd + 1;
    }
}

}  // namespace fdpreserve
