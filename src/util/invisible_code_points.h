// The code points that a name or a path never shows as themselves: one table, generated from
// Unicode's data, shared by the messages, the text report and the page.
#pragma once

#include <span>
#include <string_view>

namespace fdpreserve {

// The code points first to last, both included.
struct CodePointRange {
    char32_t first = 0;
    char32_t last = 0;
};

// True for a code point that shows nothing, or something other than itself, where it is printed:
// every control (Cc), format character (Cf), line or paragraph separator (Zl, Zp),
// Default_Ignorable_Code_Point and noncharacter of Unicode. Such a character can hide itself or
// what follows, reorder a line (U+202E) or end it, so printable() shows its bytes as \xHH.
bool isInvisibleCodePoint(char32_t value);

// The ranges of isInvisibleCodePoint, sorted, disjoint and not adjacent.
std::span<const CodePointRange> invisibleCodePointRanges();

// The version of Unicode that the table was generated from, like "15.0.0".
std::string_view invisibleCodePointsUnicodeVersion();

}  // namespace fdpreserve
