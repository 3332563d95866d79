// parseAttributeList: cutting at commas.
#include "attributes/parse_attribute_list.h"

#include <cstddef>
#include <optional>

namespace fdpreserve {
namespace {

// Calls take(piece) for every piece of `text` cut at every comma, first to last: k commas give
// k + 1 pieces, each possibly empty.
template <class Take>
void forEachPiece(std::string_view text, Take take) {
    const char* piece = text.data();
    const char* const end = piece + text.size();
    for (;;) {
        // Names are short, and a plain loop beats a library call for a handful of bytes.
        const char* pieceEnd = piece;
        while (pieceEnd != end && *pieceEnd != ',') {
            ++pieceEnd;
        }
        take(std::string_view(piece, static_cast<std::size_t>(pieceEnd - piece)));
        if (pieceEnd == end) {
            return;
        }
        piece = pieceEnd + 1;
    }
}

}  // namespace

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
    forEachPiece(text, [&](std::string_view piece) {
        pieces[count++] = piece;
        if (count == kBatch) {
            flush();
        }
    });
    flush();
}

}  // namespace fdpreserve
