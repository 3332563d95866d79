// SchemeLookup: every scheme found by its index, on both sides of each remembered position.
#include "report/scheme_lookup.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/problem_text.h"

namespace fdpreserve {
namespace {

TEST(SchemeLookup, FindsEverySchemeAcrossTheRememberedPositions) {
    // Scheme i is {S<i>, T<i>}: unlike any other, so a lookup one off shows.
    std::string text;
    const std::size_t count = 3 * SchemeLookup::kStride + 5;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string number = std::to_string(i);
        text.append("S").append(number).append(",T").append(number).append("\n");
    }
    const testing::ReadProblem problem = testing::readProblem(text);
    const SchemeLookup lookup(problem.decomposition);
    std::size_t index = 0;
    for (AttributeSetView scheme : problem.decomposition) {
        const AttributeSetView found = lookup.scheme(index);
        EXPECT_EQ(std::vector<AttributeId>(found.begin(), found.end()),
                  std::vector<AttributeId>(scheme.begin(), scheme.end()))
            << "scheme " << index;
        ++index;
    }
    EXPECT_EQ(index, count);
}

}  // namespace
}  // namespace fdpreserve
