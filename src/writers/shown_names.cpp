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

// No braces and no cut, however many ids there are. An empty view gives the empty string.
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

namespace {

template <class NameOf>
std::string boundedSet(std::size_t size, NameOf nameOf) {
    // Built by appending: GCC 12 warns falsely of overlapping copies in "{" + list + "}".
    std::string text(1, '{');
    // A set of exactly kWholeSet (100) names is still shown whole; the cut starts at 101.
    const bool cut = size > kWholeSet;
    for (std::size_t i = 0; i < size; ++i) {
        // Worked through for 400 names: i = 0..7 write the first eight names. At i == 8, ",..." is
        // added and i jumps to 399. Since 399 != 0, a comma follows and then the last name. The
        // result is {A1,...,A8,...,A400}.
        if (cut && i == kShownFirst) {
            text += ",...";
            i = size - 1;
        }
        if (i != 0) {
            text += ',';
        }
        text += shownName(nameOf(i));
    }
    text += '}';
    // The size is added only when the set was cut, so an uncut set never carries a count.
    if (cut) {
        text.append(" (").append(std::to_string(size)).append(" names)");
    }
    return text;
}

}  // namespace

std::string shownSet(const AttributeNames& names, AttributeSetView ids) {
    // The lambda captures `ids` by reference. This is fine only because boundedSet calls it before
    // returning.
    return boundedSet(ids.size(), [&](std::size_t i) { return names.name(ids[i]); });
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
    return boundedSet(names.size(), [&](std::size_t i) { return names[i]; });
}

std::string shownScheme(std::span<const std::string_view> names, std::size_t line) {
    if (names.size() > kWholeSet) {
        return "of line " + std::to_string(line) + " (" + std::to_string(names.size()) + " names)";
    }
    return shownList(names) + " (line " + std::to_string(line) + ")";
}

std::string shownDependency(const AttributeNames& names, const FunctionalDependency& dependency) {
    // Neither side is bounded or braced, so a dependency with a wide side is written in full.
    return shownList(names, dependency.lhs) + "->" + shownList(names, dependency.rhs);
}

}  // namespace fdpreserve
