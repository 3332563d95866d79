// The reading rules of a problem file, in one place: where a line ends, which line ends a block,
// where a name ends and where the sides of a dependency meet.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace fdpreserve {

// Every reader of a problem file cuts by these rules and by no others: the verdict's reader, which
// streams the file and echoes each line as it goes (problem/problem_reader.h), the whole-file
// reading of a report and the diagnostics (ProblemBlocks over SourceLines), the look-up of a
// scheme's line (LineIndex) and the block-at-a-time cutting of scheme lines into known names
// (attributes/parse_known_attribute_lines.h). The tests hold a plain model of the same rules,
// written apart from these, and check every reader against it.

inline constexpr char kLineFeed = '\n';
inline constexpr char kNameSeparator = ',';
inline constexpr std::string_view kArrow = "->";

// A line ends at a line feed; a carriage return directly before the line feed belongs to the line
// end, not to the line. `start` holds `toLineFeed` bytes before the line feed; the line is the
// first lineLength(...) of them. A carriage return anywhere else is a byte of the line.
inline std::size_t lineLength(const char* start, std::size_t toLineFeed) {
    return toLineFeed != 0 && start[toLineFeed - 1] == '\r' ? toLineFeed - 1 : toLineFeed;
}

// The scheme block and the dependency block each end at an empty line: a line of blanks is a
// scheme or a dependency like any other.
inline bool endsBlock(std::string_view line) {
    return line.empty();
}

// Calls take(name) for every name of a list (a scheme line, or a side of a dependency), cut at
// every comma and nowhere else, first to last: k commas give k + 1 names, each possibly empty,
// repeats included. Each name looks into `list`, so its offset there is name.data() - list.data().
template <class Take>
void forEachName(std::string_view list, Take take) {
    const char* name = list.data();
    const char* const end = name + list.size();
    for (;;) {
        // Names are short, and a plain loop beats a library call for a handful of bytes.
        const char* nameEnd = name;
        while (nameEnd != end && *nameEnd != kNameSeparator) {
            ++nameEnd;
        }
        take(std::string_view(name, static_cast<std::size_t>(nameEnd - name)));
        if (nameEnd == end) {
            return;
        }
        name = nameEnd + 1;
    }
}

// A dependency line cut into its two sides.
struct DependencyText {
    std::string_view lhs;
    std::string_view rhs;
    // Where the line's first "->" starts, or npos when it holds none.
    std::size_t arrow = std::string_view::npos;
};

// A dependency line is cut at its first "->": the left side before it, the right side after it (a
// second arrow is part of a right-side name). A line without an arrow is read as the whole line
// for the left side and the line less its first byte for the right side: the cut taken at
// npos + 2, which wraps to 1. Result files have always been read so, and stay as they are.
inline DependencyText cutDependencyLine(std::string_view line) {
    const std::size_t arrow = line.find(kArrow);
    if (arrow == std::string_view::npos) {
        return {line, line.substr(std::min<std::size_t>(1, line.size())), arrow};
    }
    return {line.substr(0, arrow), line.substr(arrow + kArrow.size()), arrow};
}

}  // namespace fdpreserve
