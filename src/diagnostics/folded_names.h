// FoldedNames: the names that schemes hold, found by their folded form (ASCII letters in lower
// case, blanks around the name left out), for the hint that "zip " probably meant Zip.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attributes/attribute_names.h"

namespace fdpreserve {

// `name` without the spaces, tabs and no-break spaces at either end.
std::string_view trimmed(std::string_view name);
// `name` with its ASCII capitals in lower case.
std::string lowerCased(std::string_view name);
// Folds `name`: lowerCased, spaces and tabs at either end left out.
std::string foldedName(std::string_view name);

class FoldedNames {
  public:
    // Every name whose id `held` marks and that is at most `longest` bytes long without the
    // blanks around it. `names` must outlive the table.
    FoldedNames(const AttributeNames& names, const std::vector<bool>& held, std::size_t longest);

    // The held name that folds to `folded`, which must be folded already and at most `longest()`
    // bytes long; of names that fold alike, the one with the smallest id.
    std::optional<AttributeId> find(std::string_view folded) const;
    std::size_t longest() const { return longest_; }

  private:
    // The held ids sorted by their names' folded forms (ties by id), each name folded as it is
    // compared, so the table costs four bytes a name and no folded copy. Only names as short as
    // the longest one looked up are held: in a problem of millions of names (the distinct family
    // of bench/compare.py) a mistyped short name makes a table of a few names, not of millions.
    const AttributeNames& names_;
    std::size_t longest_;
    std::vector<AttributeId> byFolded_;
};

}  // namespace fdpreserve
