// isInvisibleCodePoint: a binary search of the generated ranges.
#include "util/invisible_code_points.h"

#include <algorithm>

#include "util/invisible_code_point_table.h"

namespace fdpreserve {

bool isInvisibleCodePoint(char32_t value) {
    // The first range that ends at or after `value`; it holds `value` unless it starts after it.
    const auto* range = std::lower_bound(
        std::begin(kInvisibleCodePointTable), std::end(kInvisibleCodePointTable), value,
        [](const CodePointRange& candidate, char32_t wanted) { return candidate.last < wanted; });
    return range != std::end(kInvisibleCodePointTable) && range->first <= value;
}

std::span<const CodePointRange> invisibleCodePointRanges() {
    return kInvisibleCodePointTable;
}

std::string_view invisibleCodePointsUnicodeVersion() {
    return kInvisibleCodePointsUnicodeVersion;
}

}  // namespace fdpreserve
