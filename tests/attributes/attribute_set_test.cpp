// The working sets: both representations give the same results for every operation.
#include "attributes/attribute_set.h"

#include <gtest/gtest.h>

#include <vector>

#include "attributes/small_attribute_set.h"

namespace fdpreserve {
namespace {

// Fixes the universe that AttributeSet is built with and the range that idsOf scans. Test ids
// therefore stay below 128.
constexpr std::size_t kUniverse = 128;

// AttributeSet needs its universe at construction, so its default-constructed set is replaced by
// one of kUniverse. `if constexpr` keeps that assignment out of the other representation's
// instantiation.
template <class Set>
Set makeSet(const std::vector<AttributeId>& ids) {
    Set set;
    if constexpr (std::is_same_v<Set, AttributeSet>) {
        set = AttributeSet(kUniverse);
    }
    for (AttributeId id : ids) {
        set.insertAttribute(id);
    }
    return set;
}

// Probes every id below kUniverse through contains(). The result is therefore ascending regardless
// of how the representation stores or iterates its names.
template <class Set>
std::vector<AttributeId> idsOf(const Set& set) {
    std::vector<AttributeId> ids;
    for (AttributeId id = 0; id < kUniverse; ++id) {
        if (set.contains(id)) {
            ids.push_back(id);
        }
    }
    return ids;
}

template <class Set>
class WorkingSet : public ::testing::Test {};

using Representations = ::testing::Types<AttributeSet, SmallAttributeSet<2>>;
// Each TYPED_TEST below runs twice, once with TypeParam = AttributeSet and once with
// SmallAttributeSet<2>. The two must agree on every expectation.
TYPED_TEST_SUITE(WorkingSet, Representations);

TYPED_TEST(WorkingSet, InsertingAHeldNameChangesNothing) {
    TypeParam set = makeSet<TypeParam>({3, 64, 127});
    set.insertAttribute(64);
    EXPECT_EQ(set.size(), 3U);
    EXPECT_EQ(idsOf(set), (std::vector<AttributeId>{3, 64, 127}));
}

TYPED_TEST(WorkingSet, ContainsAll) {
    const std::vector<AttributeId> none;
    const std::vector<AttributeId> some = {1, 70};
    const TypeParam empty = makeSet<TypeParam>({});
    const TypeParam holder = makeSet<TypeParam>({1, 2, 70});
    // An empty candidate is in every container, the empty one included.
    EXPECT_TRUE(containsAll(empty, AttributeSetView(none)));
    EXPECT_TRUE(containsAll(holder, AttributeSetView(none)));
    // A nonempty candidate fails against the empty container.
    EXPECT_FALSE(containsAll(empty, AttributeSetView(some)));
    EXPECT_TRUE(containsAll(holder, AttributeSetView(some)));
    // 1 is held but 71 is not, so one absent id is enough to fail.
    const std::vector<AttributeId> oneMissing = {1, 71};
    EXPECT_FALSE(containsAll(holder, AttributeSetView(oneMissing)));
}

// The word-wise inclusion: a name missing from any word, the last one included, fails it.
TEST(SmallAttributeSet, HoldsAllOfTestsEveryWord) {
    // The probes 0, 71 and 190 each join ids the holder does have, so every result turns on that
    // single absent id.
    const SmallAttributeSet<3> holder =
        toSmallAttributeSet<3>(std::vector<AttributeId>{1, 70, 191});
    EXPECT_TRUE(holder.holdsAllOf(SmallAttributeSet<3>{}));
    EXPECT_TRUE(holder.holdsAllOf(toSmallAttributeSet<3>(std::vector<AttributeId>{1, 191})));
    for (AttributeId missing : {0U, 71U, 190U}) {
        EXPECT_FALSE(
            holder.holdsAllOf(toSmallAttributeSet<3>(std::vector<AttributeId>{1, 70, missing})))
            << missing;
    }
}

TYPED_TEST(WorkingSet, IntersectIntoKeepsTheTargetsNames) {
    const std::vector<AttributeId> scheme = {1, 2, 100};
    TypeParam target = makeSet<TypeParam>({5});
    // Adds {1,2,100} ∩ {2,100,101} = {2,100} to the target without clearing it first. The 5
    // already there stays, giving {2,5,100}.
    intersectInto(AttributeSetView(scheme), makeSet<TypeParam>({2, 100, 101}), target);
    EXPECT_EQ(idsOf(target), (std::vector<AttributeId>{2, 5, 100}));
    // With an empty first or second set nothing is added and nothing is lost.
    intersectInto(AttributeSetView(std::vector<AttributeId>{}), makeSet<TypeParam>({7}), target);
    intersectInto(AttributeSetView(scheme), makeSet<TypeParam>({}), target);
    EXPECT_EQ(idsOf(target), (std::vector<AttributeId>{2, 5, 100}));
}

TYPED_TEST(WorkingSet, InsertAllMakesTheUnion) {
    TypeParam target = makeSet<TypeParam>({1, 2});
    // 2 is in both sets but counted once, so the size is 3, not 4.
    target.insertAllOf(makeSet<TypeParam>({2, 90}));
    EXPECT_EQ(idsOf(target), (std::vector<AttributeId>{1, 2, 90}));
    EXPECT_EQ(target.size(), 3U);
}

TYPED_TEST(WorkingSet, CopiesAreIndependentAndClearEmpties) {
    TypeParam original = makeSet<TypeParam>({4, 65});
    TypeParam copy = original;
    // Changing the copy must leave the original unchanged: a shared buffer would show 9 in both.
    copy.insertAttribute(9);
    EXPECT_EQ(idsOf(original), (std::vector<AttributeId>{4, 65}));
    copy = original;
    EXPECT_EQ(idsOf(copy), (std::vector<AttributeId>{4, 65}));
    copy.clear();
    EXPECT_EQ(copy.size(), 0U);
    EXPECT_EQ(idsOf(copy), std::vector<AttributeId>{});
    // A cleared set still accepts inserts.
    copy.insertAttribute(65);
    EXPECT_EQ(idsOf(copy), std::vector<AttributeId>{65});
}

TEST(AttributeSet, IteratesInIdOrderWhateverTheInsertionOrder) {
    AttributeSet set(kUniverse);
    for (AttributeId id : {90U, 3U, 64U, 0U}) {
        set.insertAttribute(id);
    }
    EXPECT_EQ(set.ids(), (std::vector<AttributeId>{0, 3, 64, 90}));
}

TEST(AttributeSet, EqualityComparesTheNamesNotTheirOrderOfInsertion) {
    AttributeSet forward(kUniverse);
    AttributeSet backward(kUniverse);
    for (AttributeId id : {3U, 64U, 90U}) {
        forward.insertAttribute(id);
    }
    for (AttributeId id : {90U, 64U, 3U}) {
        backward.insertAttribute(id);
    }
    // Both sets were filled in opposite orders yet compare equal. The single extra id 4 then makes
    // them differ.
    EXPECT_EQ(forward, backward);
    backward.insertAttribute(4);
    EXPECT_NE(forward, backward);
}

TEST(AttributeSet, AssignmentTakesTheSourcesUniverse) {
    struct Case {
        const char* label;
        std::size_t targetUniverse;
        std::size_t sourceUniverse;
    };
    // Universes of 10 and 60 names both fit in one bit word, yet need member lists of different
    // lengths: reusing the target's memory for a larger universe would write past its list.
    const std::vector<Case> cases = {
        {"smaller universe, same number of bit words", 10, 60},
        {"larger universe, same number of bit words", 60, 10},
        {"smaller universe, fewer bit words", 8, 1000},
        {"equal universes", 60, 60},
    };
    // The source takes the even ids 0, 2, … of its universe, and the target holds 1 beforehand.
    // After assignment the target must match the source's universe and contents, and 1 must be
    // gone.
    for (const Case& row : cases) {
        AttributeSet source(row.sourceUniverse);
        for (std::size_t id = 0; id < row.sourceUniverse; id += 2) {
            source.insertAttribute(static_cast<AttributeId>(id));
        }
        AttributeSet target(row.targetUniverse);
        target.insertAttribute(1);
        target = source;
        EXPECT_EQ(target.universe(), row.sourceUniverse) << row.label;
        EXPECT_EQ(target, source) << row.label;
        EXPECT_FALSE(target.contains(1)) << row.label;
        // The target can take every id of its new universe: the last one, odd, joins the evens.
        target.insertAttribute(static_cast<AttributeId>(row.sourceUniverse - 1));
        EXPECT_EQ(target.size(), row.sourceUniverse / 2 + 1) << row.label;
    }
}

}  // namespace
}  // namespace fdpreserve
