// FoldedNames: the names that schemes hold, found by their folded form (ASCII letters in lower
// case, blanks around the name left out), for the hint that "zip " probably meant Zip.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "attributes/attribute_names.h"

namespace fdpreserve {

// Folds `name`: ASCII capitals to lower case, spaces and tabs at either end left out.
std::string foldedName(std::string_view name);

class FoldedNames {
  public:
    // Every name whose id `held` marks. `names` must outlive the table.
    FoldedNames(const AttributeNames& names, const std::vector<bool>& held);

    // The held name that folds to `folded`, which must be folded already; of names that fold
    // alike, the one with the smallest id.
    std::optional<AttributeId> find(std::string_view folded) const;

  private:
    // Slots hold ids plus one and nothing else, four bytes each: a problem of millions of names
    // (the distinct family of bench/compare.py) needs this table only when a name is mistyped.
    std::size_t slotOf(std::string_view folded) const;
    bool foldsTo(AttributeId id, std::string_view folded) const;

    const AttributeNames& names_;
    std::vector<AttributeId> slots_;
};

}  // namespace fdpreserve
