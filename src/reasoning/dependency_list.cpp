// DependencyList: appending a dependency line's two sides.
#include "reasoning/dependency_list.h"

#include "attributes/parse_attribute_list.h"

namespace fdpreserve {

void DependencyList::appendParsed(std::string_view lhsText, std::string_view rhsText,
                                  AttributeNames& names) {
    parseAttributeList(lhsText, names, sides_);
    parseAttributeList(rhsText, names, sides_);
}

}  // namespace fdpreserve
