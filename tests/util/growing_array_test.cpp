// GrowingArray: contents through growth and copies, and, under AddressSanitizer, every read past
// the end reported, even where spare capacity lies behind it.
#include "util/growing_array.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fdpreserve {
namespace {

std::string textOf(const GrowingArray<char>& array) {
    return {array.data(), array.size()};
}

TEST(GrowingArray, KeepsItsContentsThroughGrowthAndCopies) {
    // Past several pages, through push_back, append and the reader's reserve-write-resize.
    GrowingArray<char> array;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        const char byte = static_cast<char>('a' + i % 26);
        array.push_back(byte);
        expected += byte;
    }
    const std::string chunk(5000, 'x');
    array.append(chunk.data(), chunk.size());
    expected += chunk;
    const std::size_t before = array.size();
    array.reserve(before + 3);
    array.data()[before] = '1';
    array.data()[before + 1] = '2';
    array.resizeUninitialized(before + 2);
    expected += "12";
    EXPECT_EQ(textOf(array), expected);

    GrowingArray<char> copy = array;
    copy.push_back('!');
    EXPECT_EQ(textOf(array), expected) << "a copy shares nothing with its source";
    EXPECT_EQ(textOf(copy), expected + "!");
    copy = GrowingArray<char>();
    EXPECT_TRUE(copy.empty());

    GrowingArray<std::uint64_t> words;
    for (std::uint64_t i = 0; i < 3000; ++i) {
        words.push_back(i * i);
    }
    GrowingArray<std::uint64_t> moved = std::move(words);
    ASSERT_EQ(moved.size(), 3000U);
    EXPECT_EQ(moved[2999], 2999U * 2999U);
}

#if defined(FDPRESERVE_GROWING_ARRAY_WATCHED)
// A read of the element at `index`, which the compiler may not leave out.
char readAt(const GrowingArray<char>& array, std::size_t index) {
    const volatile char* const bytes = array.data();
    return bytes[index];
}
#endif

TEST(GrowingArrayDeathTest, AReadPastTheEndIsReportedUnderAddressSanitizer) {
#if defined(FDPRESERVE_GROWING_ARRAY_WATCHED)
    // A one-byte array sits in a block of a page: without the marks, all of these reads land in
    // memory the allocator handed out, and nothing is reported.
    GrowingArray<char> one;
    one.push_back('A');
    EXPECT_EQ(readAt(one, 0), 'A');
    EXPECT_DEATH(readAt(one, 1), "container-overflow");
    EXPECT_DEATH(readAt(one, 2000), "container-overflow");

    // The reader's pattern: what reserve hands out may be written, and after resizeUninitialized
    // only the bytes taken stay readable.
    GrowingArray<char> buffer;
    buffer.reserve(100);
    buffer.data()[0] = 'x';
    buffer.data()[99] = 'y';
    buffer.resizeUninitialized(1);
    EXPECT_EQ(readAt(buffer, 0), 'x');
    EXPECT_DEATH(readAt(buffer, 99), "container-overflow");

    // What clear and a shrink leave behind is no longer readable either.
    const std::string text = "A,B\nB,C\n";
    GrowingArray<char> lines;
    lines.append(text.data(), text.size());
    lines.resizeUninitialized(4);
    EXPECT_DEATH(readAt(lines, 4), "container-overflow");
    lines.clear();
    EXPECT_DEATH(readAt(lines, 0), "container-overflow");
#else
    GTEST_SKIP() << "only a build under AddressSanitizer reports reads past the end";
#endif
}

}  // namespace
}  // namespace fdpreserve
