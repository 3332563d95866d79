// DependencyList: appending a dependency's two sides.
#include "reasoning/dependency_list.h"

#include "attributes/parse_attribute_list.h"

namespace fdpreserve {

void DependencyList::appendParsed(std::string_view lhsText, std::string_view rhsText,
                                  AttributeNames& names) {
    // Left then right: sides_ must hold each lhs directly before its rhs, as Iterator pairs them.
    parseAttributeList(lhsText, names, sides_);
    parseAttributeList(rhsText, names, sides_);
}

void DependencyList::append(AttributeSetView lhs, AttributeSetView rhs) {
    for (AttributeSetView side : {lhs, rhs}) {
        // A set opens even for an empty side, keeping two sets per dependency so size() halves
        // exactly.
        sides_.beginSet();
        for (AttributeId id : side) {
            sides_.insertAttribute(id);
        }
    }
}

}  // namespace fdpreserve
