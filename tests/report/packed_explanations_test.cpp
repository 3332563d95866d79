// PackedExplanations: every explanation read back as it was appended, whatever its ids.
#include "report/packed_explanations.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace fdpreserve {
namespace {

struct PackCase {
    const char* label;
    std::vector<AttributeId> lhs;
    DependencyExplanation explanation;  // `reached` as explain() makes it: lhs with the adds
};

// Ids of one, two and five bytes, a list that is not ascending, and one explanation appended
// after another: a byte too many or too few, or a gap taken the wrong way, shows in some row.
TEST(PackedExplanations, ReadsBackWhatWasAppended) {
    const AttributeId largest = ~AttributeId{0};
    const std::vector<PackCase> cases = {
        {"nothing: preserved with no step", {3}, {true, {}, {3}, {}, {}}},
        {"lost, no step", {0, 5}, {false, {}, {0, 5}, {7}, {0, 5, 7}}},
        {"steps of small ids",
         {1},
         {true, {{0, {1}, {2, 4}}, {2, {2}, {9}}}, {1, 2, 4, 9}, {}, {}}},
        {"ids past one byte and past two",
         {127, 128},
         {false,
          {{300, {127, 128}, {16383, 16384, 200000}}},
          {127, 128, 16383, 16384, 200000},
          {largest},
          {127, 128, largest}}},
        {"a list that is not ascending",
         {9},
         {true, {{1, {9}, {8, 2, largest, 0}}}, {0, 2, 8, 9, largest}, {}, {}}},
    };
    PackedExplanations packed;
    for (const PackCase& row : cases) {
        packed.append(row.explanation);
    }
    ASSERT_EQ(packed.size(), cases.size());
    DependencyExplanation read;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::vector<AttributeId> rhs;
        packed.read(i, {cases[i].lhs, rhs}, read);
        EXPECT_EQ(read, cases[i].explanation) << cases[i].label;
    }
    packed.removeLast();
    EXPECT_EQ(packed.size(), cases.size() - 1);
    packed.append(cases[0].explanation);
    packed.read(cases.size() - 1, {cases[0].lhs, {}}, read);
    EXPECT_EQ(read, cases[0].explanation) << "appended after the last was removed";
}

}  // namespace
}  // namespace fdpreserve
