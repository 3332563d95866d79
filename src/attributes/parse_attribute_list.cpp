// parseAttributeList: a list cut into names by the reading rules, interned a few at a time.
#include "attributes/parse_attribute_list.h"

#include <cstddef>
#include <optional>

#include "reading/reading_rules.h"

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
    forEachName(text, [&](std::string_view piece) {
        pieces[count++] = piece;
        if (count == kBatch) {
            flush();
        }
    });
    flush();
}

}  // namespace fdpreserve
