// LineIndex: any line asked in any order is the line that SourceLines cuts.
#include "reading/line_index.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reading/source_lines.h"

namespace fdpreserve {
namespace {

TEST(LineIndex, AnyLineInAnyOrderIsTheLineAsCut) {
    std::string many;
    for (int i = 0; i < 200; ++i) {
        // Appended piece by piece: GCC 12 warns falsely of overlapping copies in "L" + ... + "\n".
        many.append("L").append(std::to_string(i)).append(i % 3 == 0 ? "\r\n" : "\n");
    }
    const struct {
        const char* label;
        std::string text;
    } cases[] = {
        {"one line, not ended", "A,B"},
        {"carriage returns: before a line feed a line end, elsewhere bytes", "A\r\nB\rC\n\rD\r"},
        {"empty lines inside", "A\n\nB\n"},
        {"more lines than one stride, some ended by CR LF", many},
    };
    for (const auto& row : cases) {
        std::vector<std::string_view> expected;
        LineIndex index;
        SourceLines lines(row.text);
        SourceLine line;
        std::size_t end = 0;
        while (lines.next(line)) {
            expected.push_back(line.text);
            const auto start = static_cast<std::size_t>(line.text.data() - row.text.data());
            index.append(start);
            end = start + line.text.size();
        }
        // As readProblem does: the text ends where the last line's bytes end.
        index.setText(std::string_view(row.text).substr(0, end));
        ASSERT_EQ(index.size(), expected.size()) << row.label;
        // In order, backwards, and by strides, so both the walk from the line before and the walk
        // from a kept start are taken.
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            order.push_back(i);
        }
        for (std::size_t i = expected.size(); i-- > 0;) {
            order.push_back(i);
        }
        for (std::size_t i = 0; i < expected.size(); i += 37) {
            order.push_back(i);
        }
        for (std::size_t i : order) {
            EXPECT_EQ(index.line(i), expected[i]) << row.label << ", line " << i;
        }
    }
}

}  // namespace
}  // namespace fdpreserve
