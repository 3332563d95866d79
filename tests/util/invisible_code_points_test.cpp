// isInvisibleCodePoint: the generated table's shape, and the search at the edge of every range.
#include "util/invisible_code_points.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fdpreserve {
namespace {

// Beyond order and gaps, the table must start at U+0000 and end at U+10FFFF, so both ends of the
// code space count as invisible.
TEST(InvisibleCodePoints, RangesAreSortedDisjointAndApart) {
    const auto ranges = invisibleCodePointRanges();
    ASSERT_FALSE(ranges.empty());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        EXPECT_LE(ranges[i].first, ranges[i].last) << "range " << i;
        if (i > 0) {
            // Adjacent ranges would have been merged by the generator.
            EXPECT_GT(ranges[i].first, ranges[i - 1].last + 1) << "range " << i;
        }
    }
    EXPECT_EQ(ranges.front().first, U'\0');
    EXPECT_EQ(ranges.back().last, U'\U0010FFFF');
}

TEST(InvisibleCodePoints, HoldsEachRangeFromItsFirstToItsLastCodePoint) {
    // Every range is probed at both ends, at its midpoint, and at the neighbour on each side.
    for (const CodePointRange& range : invisibleCodePointRanges()) {
        const std::string where = "range " + std::to_string(range.first);
        EXPECT_TRUE(isInvisibleCodePoint(range.first)) << where;
        EXPECT_TRUE(isInvisibleCodePoint(range.last)) << where;
        EXPECT_TRUE(isInvisibleCodePoint(range.first + (range.last - range.first) / 2)) << where;
        // The first range starts at 0, where first - 1 would wrap around, so its left neighbour is
        // not probed.
        if (range.first > 0) {
            EXPECT_FALSE(isInvisibleCodePoint(range.first - 1)) << where;
        }
        // For the last range, last + 1 is 0x110000, past every code point, and it must still not
        // count as invisible.
        EXPECT_FALSE(isInvisibleCodePoint(range.last + 1)) << where;
    }
}

// One row of the table: a label for the failure message, a code point, and whether it must count
// as invisible.
struct CodePointCase {
    const char* label;
    char32_t value;
    bool invisible;
};

// The rows pick code points by general category and by property, assigned or not, rather than from
// a fixed list. Controls, format characters, line and paragraph separators, default ignorables and
// noncharacters must be invisible. A letter, the no-break space, the replacement character,
// private use and the first code point past plane 14's ignorables must not be.
TEST(InvisibleCodePoints, FollowsUnicodesPropertiesNotAList) {
    const std::vector<CodePointCase> cases = {
        {"a control (Cc)", U'\x1b', true},
        {"a C1 control (Cc)", U'\u0085', true},
        {"a format character (Cf): the right-to-left override", U'\u202E', true},
        {"a format character that shows a mark (Cf): Arabic number sign", U'\u0600', true},
        {"the line separator (Zl)", U'\u2028', true},
        {"the paragraph separator (Zp)", U'\u2029', true},
        {"default ignorable, a mark (Mn): combining grapheme joiner", U'\u034F', true},
        {"default ignorable, a letter (Lo): Hangul filler", U'\u3164', true},
        {"default ignorable, unassigned: U+2065", U'\u2065', true},
        {"default ignorable in plane 14: variation selector 17", U'\U000E0100', true},
        {"the last default ignorable: U+E0FFF", U'\U000E0FFF', true},
        {"a noncharacter in the BMP", U'\uFDD0', true},
        {"a noncharacter at the end of a plane", U'\U0001FFFE', true},
        {"a letter", U'A', false},
        {"the no-break space (Zs)", U'\u00A0', false},
        {"the replacement character", U'\uFFFD', false},
        {"the first code point after plane 14's ignorables", U'\U000E1000', false},
        {"a private use character", U'\uE000', false},
    };
    for (const CodePointCase& row : cases) {
        EXPECT_EQ(isInvisibleCodePoint(row.value), row.invisible) << row.label;
    }
}

TEST(InvisibleCodePoints, NamesTheUnicodeVersionOfItsData) {
    // The version string must hold only digits and dots, and its first three characters must be
    // "15.".
    EXPECT_EQ(invisibleCodePointsUnicodeVersion().find_first_not_of("0123456789."),
              std::string_view::npos);
    EXPECT_EQ(invisibleCodePointsUnicodeVersion().substr(0, 3), "15.");
}

}  // namespace
}  // namespace fdpreserve
