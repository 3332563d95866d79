// displayWidth: the generated tables' shape, the search at the edge of every range, and the
// columns of the characters that names hold.
#include "util/display_width.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fdpreserve {
namespace {

// For both tables, each range must run forward and start at least two past the last code point of
// the range before it. After a range ending at 0x40, the next may start at 0x42 at the earliest.
TEST(DisplayWidth, RangesAreSortedDisjointAndApart) {
    for (const auto ranges : {zeroWidthCodePointRanges(), wideCodePointRanges()}) {
        ASSERT_FALSE(ranges.empty());
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            EXPECT_LE(ranges[i].first, ranges[i].last) << "range " << i;
            if (i > 0) {
                // Adjacent ranges would have been merged by the generator.
                EXPECT_GT(ranges[i].first, ranges[i - 1].last + 1) << "range " << i;
            }
        }
    }
}

TEST(DisplayWidth, CountsEachRangeFromItsFirstToItsLastCodePoint) {
    // Pairs each table with the width that every code point in it must have: 0 for the zero-width
    // ranges and 2 for the wide ones.
    const struct {
        std::span<const CodePointRange> ranges;
        unsigned width;
    } tables[] = {{zeroWidthCodePointRanges(), 0}, {wideCodePointRanges(), 2}};
    for (const auto& table : tables) {
        for (const CodePointRange& range : table.ranges) {
            const std::string where =
                "range " + std::to_string(range.first) + " of width " + std::to_string(table.width);
            EXPECT_EQ(codePointWidth(range.first), table.width) << where;
            EXPECT_EQ(codePointWidth(range.last), table.width) << where;
            // Besides both ends, one point in the middle is probed, at first plus half the span: a
            // range from 10 to 20 is probed at 15.
            EXPECT_EQ(codePointWidth(range.first + (range.last - range.first) / 2), table.width)
                << where;
            // Ranges of a table are merged, so the code points around one have another width.
            EXPECT_NE(codePointWidth(range.first - 1), table.width) << where;
            EXPECT_NE(codePointWidth(range.last + 1), table.width) << where;
        }
    }
}

// One row of the table: a label for the failure message, the bytes to measure, and the number of
// columns expected.
struct WidthCase {
    const char* label;
    std::string text;
    std::size_t width;
};

// The rows give a narrow character one column, a wide or fullwidth one two, and a mark none. Each
// byte that is not part of a whole valid character also takes one column. So two stray bytes
// between two letters count 4, and the four ASCII characters of a written escape count 4 as well.
TEST(DisplayWidth, CountsColumnsAsATerminalShowsThem) {
    const std::vector<WidthCase> cases = {
        {"nothing", "", 0},
        {"ASCII", "City_id#2", 9},
        {"a two-byte letter", "\xc3\x89l\xc3\xa8ve", 5},
        {"CJK ideographs (W)", "\xe9\xa0\x85\xe7\x9b\xae", 4},
        {"hiragana (W)", "\xe3\x81\xaa\xe3\x81\xbe\xe3\x81\x88", 6},
        {"Hangul syllables (W)", "\xec\x9d\xb4\xeb\xa6\x84", 4},
        {"a fullwidth letter (F)", "\xef\xbc\xa1", 2},
        {"the ideographic space (F)", "\xe3\x80\x80", 2},
        {"a halfwidth katakana (H) is narrow", "\xef\xbd\xb1", 1},
        {"an ambiguous character counts one: the middle dot of the tableau", "\xc2\xb7", 1},
        {"ambiguous Greek counts one", "\xce\xb1", 1},
        {"an emoji (W) in plane 1", "\xf0\x9f\x98\x80", 2},
        {"an ideograph of plane 2", "\xf0\xa0\x80\x80", 2},
        {"an unassigned code point of plane 3, wide by default", "\xf0\xbf\xbf\xbd", 2},
        {"a combining acute accent takes no column", "e\xcc\x81", 1},
        {"a wide mark draws on the kana before it", "\xe3\x81\x8b\xe3\x82\x99", 2},
        {"an enclosing mark (Me) takes no column", "1\xe2\x83\x9d", 1},
        {"ASCII, an ideograph and the middle dot", "A\xe9\xa0\x85\xc2\xb7", 4},
        {"an escape as printable() writes it", "\\x00", 4},
        {"a byte that starts no character counts one",
         "A\x80"
         "B\xff",
         4},
        {"a sequence cut short counts a column a byte", "\xe9\xa0", 2},
    };
    // Each row is its own EXPECT, so every wrong width is reported with its label, not only the
    // first.
    for (const WidthCase& row : cases) {
        EXPECT_EQ(displayWidth(row.text), row.width) << row.label;
    }
}

TEST(DisplayWidth, NamesTheUnicodeVersionOfItsData) {
    // The version string must hold only digits and dots, and its first three characters must be
    // "15.".
    EXPECT_EQ(displayWidthUnicodeVersion().find_first_not_of("0123456789."),
              std::string_view::npos);
    EXPECT_EQ(displayWidthUnicodeVersion().substr(0, 3), "15.");
}

}  // namespace
}  // namespace fdpreserve
