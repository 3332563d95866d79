// parseAttributeList: cutting at commas.
#include "attributes/parse_attribute_list.h"

#include <cstddef>
#include <optional>

namespace fdpreserve {

void parseAttributeList(std::string_view text, AttributeNames& names, AttributeSetList& sets) {
    sets.beginSet();
    // Pieces are interned a few at a time, so that the dictionary can look them up together.
    constexpr std::size_t kBatch = 8;
    std::string_view pieces[kBatch];
    AttributeId ids[kBatch];
    std::size_t count = 0;
    const auto flush = [&] {
        names.internAll({pieces, count}, ids);
        for (std::size_t i = 0; i < count; ++i) {
            sets.insertAttribute(ids[i]);
        }
        count = 0;
    };
    const char* piece = text.data();
    const char* const end = piece + text.size();
    for (;;) {
        // Names are short, and a plain loop beats a library call for a handful of bytes.
        const char* pieceEnd = piece;
        while (pieceEnd != end && *pieceEnd != ',') {
            ++pieceEnd;
        }
        pieces[count++] = {piece, static_cast<std::size_t>(pieceEnd - piece)};
        if (count == kBatch) {
            flush();
        }
        if (pieceEnd == end) {
            flush();
            return;
        }
        piece = pieceEnd + 1;
    }
}

void parseKnownAttributes(std::string_view text, const AttributeNames& names,
                          AttributeSetList& sets) {
    bool begun = false;
    const char* piece = text.data();
    const char* const end = piece + text.size();
    for (;;) {
        const char* pieceEnd = piece;
        while (pieceEnd != end && *pieceEnd != ',') {
            ++pieceEnd;
        }
        if (const std::optional<AttributeId> id =
                names.find({piece, static_cast<std::size_t>(pieceEnd - piece)})) {
            if (!begun) {
                sets.beginSet();
                begun = true;
            }
            sets.insertAttribute(*id);
        }
        if (pieceEnd == end) {
            return;
        }
        piece = pieceEnd + 1;
    }
}

}  // namespace fdpreserve
