// How the text report shows names and sets of names.
#include "writers/shown_names.h"

#include "util/message.h"

namespace fdpreserve {

std::string shownName(std::string_view name) {
    if (name.empty()) {
        return "\"\"";
    }
    if (name == "\"\"") {
        return "\\x22\\x22";
    }
    return printable(name);
}

std::string shownList(const AttributeNames& names, AttributeSetView ids) {
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i != 0) {
            text += ',';
        }
        text += shownName(names.name(ids[i]));
    }
    return text;
}

std::string shownSet(const AttributeNames& names, AttributeSetView ids) {
    // Built by appending: GCC 12 warns falsely of overlapping copies in "{" + list + "}".
    std::string text(1, '{');
    text.append(shownList(names, ids)).append(1, '}');
    return text;
}

std::string shownList(std::span<const std::string_view> names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0) {
            text += ',';
        }
        text += shownName(names[i]);
    }
    return text;
}

std::string shownSet(std::span<const std::string_view> names) {
    std::string text(1, '{');
    text.append(shownList(names)).append(1, '}');
    return text;
}

std::string shownDependency(const AttributeNames& names, const FunctionalDependency& dependency) {
    return shownList(names, dependency.lhs) + "->" + shownList(names, dependency.rhs);
}

}  // namespace fdpreserve
