// shownSet: small sets in full, wide ones cut so that a report stays proportional to its file.
#include "writers/shown_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace fdpreserve {
namespace {

// Builds the names A1 up to A followed by size, and hands views of them to shownSet while the
// strings are still alive.
std::string setOf(std::size_t size) {
    std::vector<std::string> names;
    for (std::size_t i = 1; i <= size; ++i) {
        names.push_back(std::string("A").append(std::to_string(i)));
    }
    const std::vector<std::string_view> views(names.begin(), names.end());
    return shownSet(views);
}

// Up to 100 names are printed whole inside braces, joined by "," with no spaces. From 101 on, only
// the first eight, "...", the last name and the count in parentheses are shown, so 40000 names
// take about as much room as 101.
TEST(ShownSet, WideSetsAreCutToTheirFirstNamesTheirLastAndTheirSize) {
    const struct {
        const char* label;
        std::size_t size;
        std::string shown;
    } cases[] = {
        {"empty", 0, "{}"},
        {"one", 1, "{A1}"},
        {"the widest shown whole", 100,
         "{A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,A14,A15,A16,"
         "A17,A18,A19,A20,A21,A22,A23,A24,A25,A26,A27,A28,A29,A30,"
         "A31,A32,A33,A34,A35,A36,A37,A38,A39,A40,A41,A42,A43,A44,"
         "A45,A46,A47,A48,A49,A50,A51,A52,A53,A54,A55,A56,A57,A58,"
         "A59,A60,A61,A62,A63,A64,A65,A66,A67,A68,A69,A70,A71,A72,"
         "A73,A74,A75,A76,A77,A78,A79,A80,A81,A82,A83,A84,A85,A86,"
         "A87,A88,A89,A90,A91,A92,A93,A94,A95,A96,A97,A98,A99,A100}"},
        {"one more", 101, "{A1,A2,A3,A4,A5,A6,A7,A8,...,A101} (101 names)"},
        {"many more", 40000, "{A1,A2,A3,A4,A5,A6,A7,A8,...,A40000} (40000 names)"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(setOf(row.size), row.shown) << row.label;
    }
}

}  // namespace
}  // namespace fdpreserve
