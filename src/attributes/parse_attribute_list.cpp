// parseAttributeList: cutting at commas.
#include "attributes/parse_attribute_list.h"

#include <cstring>

namespace fdpreserve {

void parseAttributeList(std::string_view text, AttributeNames& names, AttributeSetList& sets) {
    sets.beginSet();
    const char* piece = text.data();
    const char* const end = piece + text.size();
    for (;;) {
        // memchr must not see the null pointer of an empty text, even with a length of 0.
        const void* comma =
            piece == end ? nullptr : std::memchr(piece, ',', static_cast<std::size_t>(end - piece));
        const char* pieceEnd = comma != nullptr ? static_cast<const char*>(comma) : end;
        sets.insertAttribute(names.intern({piece, static_cast<std::size_t>(pieceEnd - piece)}));
        if (pieceEnd == end) {
            return;
        }
        piece = pieceEnd + 1;
    }
}

}  // namespace fdpreserve
