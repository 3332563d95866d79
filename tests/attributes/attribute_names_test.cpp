// AttributeNames: one id per distinct byte string, and ids that follow name order after sorting.
#include "attributes/attribute_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fdpreserve {
namespace {

using namespace std::string_literals;

TEST(AttributeNames, SameBytesSameIdOtherBytesOtherId) {
    AttributeNames names;
    const AttributeId a = names.intern("A");
    EXPECT_EQ(names.intern("A"), a);
    // Case, blanks, a NUL byte and the empty name all make names of their own.
    const std::vector<std::string> others = {"a", " A", "A ", "A\0"s, "\0A"s, "", "A\r"};
    for (const std::string& other : others) {
        EXPECT_NE(names.intern(other), a) << other.size();
    }
    EXPECT_EQ(names.size(), 1 + others.size());
    EXPECT_EQ(names.name(names.intern("A\0"s)), "A\0"s);
    EXPECT_EQ(names.name(names.intern("")), "");
}

TEST(AttributeNames, KeepsEveryNameThroughTableGrowth) {
    AttributeNames names;
    std::vector<AttributeId> ids;
    for (int i = 0; i < 20000; ++i) {
        ids.push_back(names.intern("name" + std::to_string(i)));
    }
    for (int i = 0; i < 20000; ++i) {
        ASSERT_EQ(names.intern("name" + std::to_string(i)), ids[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(names.size(), 20000U);
}

TEST(AttributeNames, SortByNameOrdersBytesAsUnsignedWithPrefixesFirst) {
    AttributeNames names;
    // Interned in an order unlike name order.
    const std::vector<std::string> interned = {"a",  "\x80", "AB",   "",     "A", "B",
                                               " B", "1",    "A\0"s, "\xff", "Z"};
    for (const std::string& name : interned) {
        names.intern(name);
    }
    const std::vector<AttributeId> newIdOf = names.sortByName();
    ASSERT_EQ(newIdOf.size(), interned.size());
    const std::vector<std::string> expected = {"",  " B", "1", "A",    "A\0"s, "AB",
                                               "B", "Z",  "a", "\x80", "\xff"};
    for (AttributeId id = 0; id < expected.size(); ++id) {
        EXPECT_EQ(names.name(id), expected[id]) << "rank " << id;
    }
    for (std::size_t old = 0; old < interned.size(); ++old) {
        EXPECT_EQ(names.name(newIdOf[old]), interned[old]);
    }
    // The dictionary still finds every name under its new id, and no other.
    for (AttributeId id = 0; id < expected.size(); ++id) {
        EXPECT_EQ(names.find(expected[id]), id) << "rank " << id;
    }
    for (const std::string& absent :
         std::vector<std::string>{"AA", "A\0\0"s, "\x7f", "0", "\xff\xff"}) {
        EXPECT_EQ(names.find(absent), std::nullopt) << absent;
    }
    EXPECT_EQ(names.intern("A"), 3U);
    EXPECT_EQ(names.size(), interned.size());
    const AttributeId added = names.intern("AA");
    EXPECT_EQ(added, interned.size());
    EXPECT_EQ(names.find("B"), 6U);
    EXPECT_EQ(names.intern("AA"), added);
}

// Names that share their first eight bytes, or differ there only by NUL bytes at the end, are
// ordered by the rest of their bytes.
TEST(AttributeNames, SortByNameOrdersNamesThatShareTheirFirstEightBytes) {
    AttributeNames names;
    const std::vector<std::string> expected = {
        "",           "\0"s,         "long_nam",          "long_name",  "long_name\0"s,
        "long_name1", "long_name10", "long_name2",        "long_nameA", "long_nam\xff",
        "x",          "x\0"s,        "x\0\0\0\0\0\0\0\0"s};
    for (auto it = expected.rbegin(); it != expected.rend(); ++it) {
        names.intern(*it);
    }
    names.sortByName();
    for (AttributeId id = 0; id < expected.size(); ++id) {
        EXPECT_EQ(names.name(id), expected[id]) << "rank " << id;
        EXPECT_EQ(names.find(expected[id]), id) << "rank " << id;
    }
}

}  // namespace
}  // namespace fdpreserve
