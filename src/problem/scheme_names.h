// The names of the schemes that no dependency holds: read again from the scheme lines, for the
// reports that show whole schemes.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "attributes/name_filter.h"
#include "reasoning/problem.h"

namespace fdpreserve {

// Reads the other names of one scheme after another: each scheme's line cut again, the names
// without an id kept. A report asks it for every scheme of a file of millions, so it screens
// names with a NameFilter and keeps one buffer.
class OtherNames {
  public:
    // `problem` must outlive the reader.
    explicit OtherNames(const Problem& problem);

    // The names of scheme `scheme`'s line that no dependency holds, in name order, each once;
    // valid until the next call.
    std::span<const std::string_view> of(std::size_t scheme);

  private:
    const Problem& problem_;
    NameFilter filter_;
    std::vector<std::string_view> names_;
};

// The names of `ids` (ascending) and `others` (in name order, none of them one of `names`) as one
// list in name order: a set of a scheme's names, for instance a key, with the names that no
// dependency holds put back.
std::vector<std::string_view> mergedNames(const AttributeNames& names, AttributeSetView ids,
                                          std::span<const std::string_view> others);

// Every name that some scheme holds and no dependency, in name order, each once. Made only for
// the reports that show or count the whole problem's names.
std::vector<std::string_view> allOtherNames(const Problem& problem);

// Every name of the problem, those of `names` and `otherNames` (allOtherNames), in name order.
std::vector<std::string_view> everyName(const AttributeNames& names,
                                        std::span<const std::string_view> otherNames);

// Sorts `names` into name order and leaves each once.
void sortUniqueNames(std::vector<std::string_view>& names);

}  // namespace fdpreserve
