// FoldedNames: open addressing over ids, each name folded as it is hashed or compared.
#include "diagnostics/folded_names.h"

#include <functional>
#include <string>

namespace fdpreserve {
namespace {

bool isBlank(char byte) {
    return byte == ' ' || byte == '\t';
}

char lowerCase(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

}  // namespace

std::string_view trimmed(std::string_view name) {
    while (!name.empty() && isBlank(name.front())) {
        name.remove_prefix(1);
    }
    while (!name.empty() && isBlank(name.back())) {
        name.remove_suffix(1);
    }
    return name;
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
    const auto wanted = [&](std::size_t id) {
        return held[id] && trimmed(names.name(static_cast<AttributeId>(id))).size() <= longest;
    };
    std::size_t count = 0;
    for (std::size_t id = 0; id < held.size(); ++id) {
        if (wanted(id)) {
            ++count;
        }
    }
    std::size_t size = 16;
    while (size < 2 * count) {
        size *= 2;
    }
    slots_.assign(size, 0);
    std::string folded;
    for (std::size_t id = 0; id < held.size(); ++id) {
        if (!wanted(id)) {
            continue;
        }
        folded = foldedName(names.name(static_cast<AttributeId>(id)));
        // Ids come in increasing order, so a later name that folds alike is left out.
        const std::size_t slot = slotOf(folded);
        if (slots_[slot] == 0) {
            slots_[slot] = static_cast<AttributeId>(id + 1);
        }
    }
}

std::size_t FoldedNames::slotOf(std::string_view folded) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = std::hash<std::string_view>{}(folded)&mask;
    while (slots_[slot] != 0 && !foldsTo(slots_[slot] - 1, folded)) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

bool FoldedNames::foldsTo(AttributeId id, std::string_view folded) const {
    const std::string_view name = trimmed(names_.name(id));
    if (name.size() != folded.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (lowerCase(name[i]) != folded[i]) {
            return false;
        }
    }
    return true;
}

std::optional<AttributeId> FoldedNames::find(std::string_view folded) const {
    const AttributeId stored = slots_[slotOf(folded)];
    return stored == 0 ? std::nullopt : std::optional<AttributeId>(stored - 1);
}

}  // namespace fdpreserve
