// attributeClosure: the iterative closure, in every working-set representation.
#include "reasoning/attribute_closure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attributes/small_attribute_set.h"
#include "reasoning/internal/dependency_table.h"
#include "reasoning/internal/plain_algorithms.h"
#include "support/problem_text.h"

namespace fdpreserve {
namespace {

using internal::attributeClosureInto;
using testing::describe;
using testing::ReadProblem;
using testing::readWholeProblem;

// How each representation is built and read back.
template <class Set>
struct Representation;

template <>
struct Representation<AttributeSet> {
    // Sized to the universe, so every id that problem.id returns fits in the set.
    static AttributeSet empty(std::size_t universe) { return AttributeSet(universe); }
    // The universe argument is unused here; it is kept so that both specialisations present the
    // same table signature to the typed test.
    static auto table(const DependencyList& dependencies, std::size_t) {
        return internal::dependencyTable(dependencies);
    }
    // The empty lhs is filed under first id 0, which is A's id in these tests. Setting anyEmptyLhs
    // is what tells the table to fire the record regardless of that id.
    static void appendEmptyLhs(internal::GeneralDependencyTable& table, AttributeSetView rhs) {
        table.firstIds.push_back(0);
        table.records.push_back({internal::LhsIds{}, rhs});
        table.anyEmptyLhs = true;
    }
    static std::vector<AttributeId> ids(const AttributeSet& set) { return set.ids(); }
};

// Fixed-capacity sets ignore the universe: empty() is all zero bits, and ids() scans every id
// below kCapacity.
template <std::size_t Words>
struct Representation<SmallAttributeSet<Words>> {
    static SmallAttributeSet<Words> empty(std::size_t) { return {}; }
    static auto table(const DependencyList& dependencies, std::size_t) {
        return internal::smallDependencyTable<Words>(dependencies);
    }
    static void appendEmptyLhs(internal::SmallDependencyTable<Words>& table, AttributeSetView rhs) {
        table.records.push_back({SmallAttributeSet<Words>{}, toSmallAttributeSet<Words>(rhs)});
    }
    // Scans ids in ascending order, so the list it returns can be compared directly with the ids
    // of another set of the same representation.
    static std::vector<AttributeId> ids(const SmallAttributeSet<Words>& set) {
        std::vector<AttributeId> ids;
        for (AttributeId id = 0; id < SmallAttributeSet<Words>::kCapacity; ++id) {
            if (set.contains(id)) {
                ids.push_back(id);
            }
        }
        return ids;
    }
};

// One closure question and its expected answers, shared by every representation.
struct ClosureCase {
    const char* label;
    const char* dependencies;  // dependency lines of a problem file
    std::vector<std::string> start;
    // The closure as describe prints it.
    const char* closure;
    // The value growToClosure must return: the number of passes over the table, counting the last
    // pass that adds nothing.
    int passes;
};

// Worked example for the first row: from {A}, pass 1 skips C,D->E, then A->B adds B and B->C,D
// adds C and D; pass 2 fires C,D->E for E; pass 3 adds nothing, so the count is 3. An empty start
// makes no pass at all.
const std::vector<ClosureCase> kClosureCases = {
    {"chained through a later dependency",
     "C,D->E\nA->B\nB->C,D\n",
     {"A"},
     R"({"A", "B", "C", "D", "E"})",
     3},
    {"nothing fires", "C,D->E\nA->B\nB->C,D\n", {"D"}, R"({"D"})", 1},
    {"empty start makes no pass", "C,D->E\nA->B\nB->C,D\n", {}, "{}", 0},
    {"no dependencies", "", {"A"}, R"({"A"})", 1},
    {"lhs only partly in the result", "A,B->C\n", {"A"}, R"({"A"})", 1},
    {"chain in list order", "A->B\nB->C\n", {"A"}, R"({"A", "B", "C"})", 2},
    {"chain against list order", "B->C\nA->B\n", {"A"}, R"({"A", "B", "C"})", 3},
    {"a cycle ends", "A->B\nB->A\n", {"A"}, R"({"A", "B"})", 2},
    {"rhs already held adds no pass", "A,B->A\n", {"A", "B"}, R"({"A", "B"})", 1},
    {"a repeated dependency", "A->B\nA->B\n", {"A"}, R"({"A", "B"})", 2},
    {"names no dependency mentions stay", "A->B\n", {"A", "Z"}, R"({"A", "B", "Z"})", 2},
    {"no case folding, no trimming", "a->B\n A->C\nA ->D\n", {"A"}, R"({"A"})", 1},
    {"the empty name is a name", "->B\nB->\n", {""}, R"({"", "B"})", 2},
};

template <class Set>
class Closure : public ::testing::Test {};

using Representations = ::testing::Types<AttributeSet, SmallAttributeSet<1>, SmallAttributeSet<4>>;
// Runs each test once for the general set and for small sets of one and four words.
TYPED_TEST_SUITE(Closure, Representations);

TYPED_TEST(Closure, PlainIterativeClosure) {
    using Rep = Representation<TypeParam>;
    for (const ClosureCase& row : kClosureCases) {
        // The single scheme line names every attribute a row uses, including "a", " A", "A " and,
        // through the trailing comma, the empty name. This ensures problem.id resolves every start
        // name and every name a dependency mentions.
        ReadProblem problem =
            readWholeProblem(std::string("A,B,C,D,E,Z,a, A,A ,\n\n") + row.dependencies);
        const std::size_t universe = problem.universe();
        TypeParam start = Rep::empty(universe);
        for (const std::string& name : row.start) {
            start.insertAttribute(problem.id(name));
        }
        const auto table = Rep::table(problem.dependencies, universe);
        // A copy of the start, used to prove that attributeClosureInto reads the start without
        // changing it.
        const TypeParam startBefore = start;
        // A result that holds names of an earlier closure: every one of them must go.
        TypeParam result = Rep::empty(universe);
        result.insertAttribute(problem.id("Z"));
        attributeClosureInto(start, table, result);
        EXPECT_EQ(describe(Rep::ids(result), problem.names), row.closure) << row.label;
        EXPECT_EQ(Rep::ids(start), Rep::ids(startBefore)) << row.label << ": start changed";
        // growToClosure grows its argument in place, so it works on a copy. It must reach the same
        // set as attributeClosureInto and report the row's pass count.
        TypeParam grown = start;
        EXPECT_EQ(table.growToClosure(grown), static_cast<std::size_t>(row.passes)) << row.label;
        EXPECT_EQ(Rep::ids(grown), Rep::ids(result)) << row.label;
    }
}

TYPED_TEST(Closure, ADependencyWithAnEmptyLhsFiresInEveryPass) {
    // No problem file gives an empty lhs (an empty text is the empty name), but the closure takes
    // any dependency list: {} -> {A} holds in every set, so it adds A to any non-empty start.
    using Rep = Representation<TypeParam>;
    // B->B keeps the list non-empty, so the table built from the file has a normal record next to
    // the appended empty-lhs record.
    ReadProblem problem = readWholeProblem("A,B\n\nB->B\n");
    const std::size_t universe = problem.universe();
    auto table = Rep::table(problem.dependencies, universe);
    const std::vector<AttributeId> rhs = {problem.id("A")};
    Rep::appendEmptyLhs(table, rhs);
    TypeParam start = Rep::empty(universe);
    TypeParam result = Rep::empty(universe);
    // With an empty start the empty-lhs dependency adds nothing, so the result stays {}.
    attributeClosureInto(start, table, result);
    EXPECT_EQ(describe(Rep::ids(result), problem.names), "{}");
    start.insertAttribute(problem.id("B"));
    // The same result set is reused; the call must overwrite what the previous call left in it.
    attributeClosureInto(start, table, result);
    EXPECT_EQ(describe(Rep::ids(result), problem.names), R"({"A", "B"})");
}

TEST(AttributeClosure, ReturnsAFreshSetAndLeavesTheStartAlone) {
    ReadProblem problem = readWholeProblem("A,B,C\n\nA->B\nB->C\n");
    const AttributeSet start = problem.set({"A"}, problem.universe());
    // attributeClosure works on AttributeSet and takes the dependency list directly, with no table
    // built by the caller.
    const AttributeSet closure = attributeClosure(start, problem.dependencies);
    EXPECT_EQ(describe(closure.ids(), problem.names), R"({"A", "B", "C"})");
    EXPECT_EQ(describe(start.ids(), problem.names), R"({"A"})");
    // Taking the closure again changes nothing.
    EXPECT_EQ(attributeClosure(closure, problem.dependencies), closure);
}

TEST(AttributeClosure, ADependencyWithAnEmptyLhsInTheListFires) {
    // The table laid out from the list has to know that an lhs is empty: the first id it files
    // such a dependency under (0, here A's) says nothing about when it fires.
    ReadProblem problem = readWholeProblem("A,B,C\n\nC->C\n");
    const std::vector<AttributeId> rhs = {problem.id("A")};
    // Appended after reading, since the problem text cannot express an empty lhs.
    problem.dependencies.append(AttributeSetView{}, rhs);
    const std::size_t universe = problem.universe();
    EXPECT_EQ(describe(attributeClosure(problem.set({"B"}, universe), problem.dependencies).ids(),
                       problem.names),
              R"({"A", "B"})");
    // An empty start again yields {}: the empty-lhs dependency does not fire.
    EXPECT_EQ(describe(attributeClosure(problem.set({}, universe), problem.dependencies).ids(),
                       problem.names),
              "{}");
}

}  // namespace
}  // namespace fdpreserve
