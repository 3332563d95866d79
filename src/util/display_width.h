// displayWidth: the columns that text takes on a terminal, so that tables and carets line up.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "util/invisible_code_points.h"

namespace fdpreserve {

// The columns that one code point takes on a terminal: none for a nonspacing or enclosing mark (Mn,
// Me), which draws on the character before it; two for a wide or fullwidth character
// (East_Asian_Width W or F: CJK ideographs, kana, Hangul syllables, fullwidth forms, most emoji);
// one for every other, the ambiguous ones (East_Asian_Width A, such as the middle dot) included,
// as a terminal outside East Asia shows them.
unsigned codePointWidth(char32_t value);

// The columns that `text` takes: codePointWidth of each UTF-8 character, and one for each byte
// that starts none, which a terminal shows as a replacement character. Meant for text as
// printable() gives it, which holds no control byte, whose column a terminal would not keep.
std::size_t displayWidth(std::string_view text);

// The code points of width 0 and of width 2, each sorted, disjoint and not adjacent.
std::span<const CodePointRange> zeroWidthCodePointRanges();
std::span<const CodePointRange> wideCodePointRanges();

// The version of Unicode that the tables were generated from, like "15.0.0".
std::string_view displayWidthUnicodeVersion();

}  // namespace fdpreserve
