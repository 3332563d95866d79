// ProblemBlocks: which block each line stands in, and the lines that end the blocks.
#include "reading/problem_blocks.h"

#include <gtest/gtest.h>

#include <string>

namespace fdpreserve {
namespace {

// One letter per line: s scheme, S the end of the schemes, d dependency, D the end of the
// dependencies, u never read.
std::string rolesOf(std::string_view file) {
    std::string roles;
    ProblemBlocks lines(file);
    BlockLine line;
    while (lines.next(line)) {
        EXPECT_EQ(line.number, roles.size() + 1);
        roles += "sSdDu"[static_cast<int>(line.role)];
    }
    return roles;
}

TEST(ProblemBlocks, EachLineHasTheRoleTheReadingGivesIt) {
    const struct {
        const char* label;
        std::string file;
        std::string roles;
    } cases[] = {
        {"no bytes, no line", "", ""},
        {"schemes only, the last line without a line end", "A,B\nB,C", "ss"},
        {"both blocks, the file ended by a line feed", "A,B\n\nA->B\n", "sSd"},
        {"an empty line before any scheme ends the schemes at once", "\nA->B\n", "Sd"},
        {"a carriage return before the line feed leaves the line empty", "A\r\n\r\nA->A\r\n",
         "sSd"},
        {"a line of blanks is no empty line", "A\n \n\nA->A\n", "ssSd"},
        {"a lone carriage return is no empty line", "A\n\rB\n\n\rA->A\n", "ssSd"},
        {"after the second empty line nothing is read, empty lines included", "A\n\nA->A\n\nB\n\nC",
         "sSdDuuu"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(rolesOf(row.file), row.roles) << row.label;
    }
}

}  // namespace
}  // namespace fdpreserve
