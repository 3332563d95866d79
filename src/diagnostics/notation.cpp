// Other notations: each line trimmed, its frame (R(...), {...}) taken off, its separators said
// again as commas.
#include "diagnostics/notation.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "reading/reading_rules.h"

namespace fdpreserve {
namespace {

constexpr std::string_view kFullWidthComma = "\xef\xbc\x8c";    // U+FF0C
constexpr std::string_view kIdeographicComma = "\xe3\x80\x81";  // U+3001
constexpr std::string_view kLongArrowEnd = "-->";               // a dash before the arrow

bool isBlank(char byte) {
    return byte == ' ' || byte == '\t';
}

bool isWordByte(char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '_';
}

std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The inside of a relation or set written around a list: R(...), R1 (...), {...}, R = {...},
// R1 = (...); the list itself when there is no such frame.
std::string_view insideFrame(std::string_view list, bool& framed) {
    std::string_view text = trimmedBlanks(list);
    framed = false;
    std::size_t name = 0;
    while (name < text.size() && isWordByte(text[name])) {
        ++name;
    }
    std::string_view rest = trimmedBlanks(text.substr(name));
    const bool assigned = name != 0 && !rest.empty() && rest.front() == '=';
    if (assigned) {
        rest = trimmedBlanks(rest.substr(1));
    } else if (name != 0 && (rest.empty() || rest.front() != '(')) {
        rest = text;  // a name before anything but "(" or "=" is a name of the list
    }
    if (rest.size() >= 2 && ((rest.front() == '(' && rest.back() == ')') ||
                             (rest.front() == '{' && rest.back() == '}'))) {
        framed = true;
        return rest.substr(1, rest.size() - 2);
    }
    return list;
}

// The names of `list` when it separates them by something else than commas (full-width or
// ideographic commas, or, with no comma, semicolons or blanks between names that the problem
// knows), joined by commas; nothing when it does not, or when a name would be empty.
std::optional<std::string> commaList(std::string_view list, bool framed, NameHints& hints) {
    std::string text(list);
    bool replaced = false;
    for (const std::string_view comma : {kFullWidthComma, kIdeographicComma}) {
        for (std::size_t at = text.find(comma); at != std::string::npos; at = text.find(comma)) {
            text.replace(at, comma.size(), 1, kNameSeparator);
            replaced = true;
        }
    }
    std::vector<std::string_view> names;
    forEachName(text, [&](std::string_view name) { names.push_back(trimmedBlanks(name)); });
    if (names.size() == 1) {
        // Semicolons, or else blanks, separate names only when every piece is a name of the
        // problem.
        const bool semicolons = names.front().find(';') != std::string_view::npos;
        const auto separates = [semicolons](char byte) {
            return semicolons ? byte == ';' : isBlank(byte);
        };
        std::vector<std::string_view> pieces;
        for (std::string_view rest = names.front();;) {
            const auto end = static_cast<std::size_t>(
                std::find_if(rest.begin(), rest.end(), separates) - rest.begin());
            pieces.push_back(trimmedBlanks(rest.substr(0, end)));
            if (end == rest.size()) {
                break;
            }
            rest = trimmedBlanks(rest.substr(end + 1));
        }
        if (pieces.size() > 1 && std::all_of(pieces.begin(), pieces.end(), [&](auto piece) {
                return !piece.empty() && hints.isName(piece);
            })) {
            names = pieces;
            replaced = true;
        }
    }
    if ((!replaced && !framed) ||
        std::any_of(names.begin(), names.end(), [](auto name) { return name.empty(); })) {
        return std::nullopt;
    }
    std::string joined;
    for (const std::string_view name : names) {
        joined.append(joined.empty() ? "" : ",").append(name);
    }
    return joined;
}

}  // namespace

std::string_view commentMarker(std::string_view line) {
    const std::string_view text = trimmedBlanks(line);
    for (const std::string_view marker : {"#", "//", "--", "%"}) {
        if (text.starts_with(marker) &&
            (text.size() == marker.size() || isBlank(text[marker.size()]))) {
            return marker;
        }
    }
    return {};
}

std::optional<Respelling> respelledSchemeLine(std::string_view line, NameHints& hints) {
    bool framed = false;
    const std::string_view inside = insideFrame(line, framed);
    std::optional<std::string> names = commaList(inside, framed, hints);
    if (!names || *names == line || names->empty()) {
        return std::nullopt;
    }
    return Respelling{framed ? "writes the scheme as a relation or a set"
                             : "separates its names by something else than commas",
                      std::move(*names)};
}

std::optional<Respelling> respelledDependencyLine(std::string_view line, NameHints& hints) {
    std::string text(line);
    bool longArrow = false;
    // A-->B, A--->B: every dash before the arrow belongs to it.
    for (std::size_t at = text.find(kLongArrowEnd); at != std::string::npos;
         at = text.find(kLongArrowEnd)) {
        text.erase(at, 1);
        longArrow = true;
    }
    const DependencyText sides = cutDependencyLine(text);
    if (sides.arrow == std::string_view::npos || sides.rhs.find(kArrow) != std::string_view::npos ||
        sides.lhs.empty() || sides.rhs.empty()) {
        return std::nullopt;  // said by the diagnostics of arrows and empty sides
    }
    bool lhsFramed = false;
    bool rhsFramed = false;
    const std::string_view lhs = insideFrame(sides.lhs, lhsFramed);
    const std::string_view rhs = insideFrame(sides.rhs, rhsFramed);
    const std::optional<std::string> lhsNames = commaList(lhs, lhsFramed, hints);
    const std::optional<std::string> rhsNames = commaList(rhs, rhsFramed, hints);
    if (!longArrow && !lhsNames && !rhsNames) {
        return std::nullopt;
    }
    std::string corrected = lhsNames ? *lhsNames : std::string(sides.lhs);
    corrected.append(kArrow).append(rhsNames ? *rhsNames : std::string(sides.rhs));
    if (corrected == line) {
        return std::nullopt;
    }
    return Respelling{longArrow && !lhsNames && !rhsNames
                          ? "writes the arrow with more than one dash"
                          : "separates or frames its names in another notation",
                      std::move(corrected)};
}

}  // namespace fdpreserve
