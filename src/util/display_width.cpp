// displayWidth: a binary search of the generated tables for each character that is not ASCII.
#include "util/display_width.h"

#include <algorithm>

#include "util/display_width_table.h"
#include "util/utf8.h"

namespace fdpreserve {
namespace {

// Below this, every code point takes one column: most names are ASCII, and skip the searches.
constexpr char32_t kFirstOtherWidth =
    std::min(kZeroWidthCodePointTable[0].first, kWideCodePointTable[0].first);

bool inRanges(std::span<const CodePointRange> ranges, char32_t value) {
    // The first range that ends at or after `value`; it holds `value` unless it starts after it.
    const auto range = std::lower_bound(
        ranges.begin(), ranges.end(), value,
        [](const CodePointRange& candidate, char32_t wanted) { return candidate.last < wanted; });
    return range != ranges.end() && range->first <= value;
}

}  // namespace

unsigned codePointWidth(char32_t value) {
    if (value < kFirstOtherWidth) {
        return 1;
    }
    if (inRanges(kZeroWidthCodePointTable, value)) {
        return 0;
    }
    return inRanges(kWideCodePointTable, value) ? 2 : 1;
}

std::size_t displayWidth(std::string_view text) {
    std::size_t width = 0;
    while (!text.empty()) {
        const Utf8Character character = decodeUtf8(text);
        if (character.length == 0) {
            ++width;
            text.remove_prefix(1);
        } else {
            width += codePointWidth(character.value);
            text.remove_prefix(character.length);
        }
    }
    return width;
}

std::span<const CodePointRange> zeroWidthCodePointRanges() {
    return kZeroWidthCodePointTable;
}

std::span<const CodePointRange> wideCodePointRanges() {
    return kWideCodePointTable;
}

std::string_view displayWidthUnicodeVersion() {
    return kDisplayWidthUnicodeVersion;
}

}  // namespace fdpreserve
