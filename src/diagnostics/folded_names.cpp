// FoldedNames: a sorted list of ids, each name folded as it is compared.
#include "diagnostics/folded_names.h"

#include <algorithm>
#include <string>

namespace fdpreserve {
namespace {

bool isBlank(char byte) {
    return byte == ' ' || byte == '\t';
}

char lowerCase(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

// Compares `name` folded with `folded`, whose letters are folded already (lower case folds to
// itself): below, at or above zero as the first sorts before, alike or after, bytes as unsigned.
int compareFolded(std::string_view name, std::string_view folded) {
    const std::size_t common = std::min(name.size(), folded.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto a = static_cast<unsigned char>(lowerCase(name[i]));
        const auto b = static_cast<unsigned char>(lowerCase(folded[i]));
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    return name.size() == folded.size() ? 0 : (name.size() < folded.size() ? -1 : 1);
}

}  // namespace

std::string_view trimmed(std::string_view name) {
    constexpr std::string_view kNoBreakSpace = "\xc2\xa0";
    for (;;) {
        if (!name.empty() && isBlank(name.front())) {
            name.remove_prefix(1);
        } else if (name.starts_with(kNoBreakSpace)) {
            name.remove_prefix(kNoBreakSpace.size());
        } else if (!name.empty() && isBlank(name.back())) {
            name.remove_suffix(1);
        } else if (name.ends_with(kNoBreakSpace)) {
            name.remove_suffix(kNoBreakSpace.size());
        } else {
            return name;
        }
    }
}

std::string lowerCased(std::string_view name) {
    std::string lower(name);
    for (char& byte : lower) {
        byte = lowerCase(byte);
    }
    return lower;
}

std::string foldedName(std::string_view name) {
    return lowerCased(trimmed(name));
}

FoldedNames::FoldedNames(const AttributeNames& names, const std::vector<bool>& held,
                         std::size_t longest)
    : names_(names), longest_(longest) {
    for (std::size_t id = 0; id < held.size(); ++id) {
        const auto name = static_cast<AttributeId>(id);
        if (held[id] && trimmed(names.name(name)).size() <= longest) {
            byFolded_.push_back(name);
        }
    }
    std::sort(byFolded_.begin(), byFolded_.end(), [&](AttributeId a, AttributeId b) {
        const int order = compareFolded(trimmed(names.name(a)), trimmed(names.name(b)));
        return order != 0 ? order < 0 : a < b;
    });
}

std::optional<AttributeId> FoldedNames::find(std::string_view folded) const {
    // The first of the names that fold to `folded` is the one with the smallest id.
    const auto first = std::lower_bound(
        byFolded_.begin(), byFolded_.end(), folded, [&](AttributeId id, std::string_view text) {
            return compareFolded(trimmed(names_.name(id)), text) < 0;
        });
    if (first == byFolded_.end() || compareFolded(trimmed(names_.name(*first)), folded) != 0) {
        return std::nullopt;
    }
    return *first;
}

}  // namespace fdpreserve
