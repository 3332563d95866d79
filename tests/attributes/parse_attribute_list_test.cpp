// parseAttributeList: every text cut at its commas, pieces as names, in name order.
#include "attributes/parse_attribute_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/problem_text.h"

namespace fdpreserve {
namespace {

using namespace std::string_literals;
using testing::describe;

// Parses each text into its own set, puts the names in name order and shows each set.
std::vector<std::string> parsedSets(const std::vector<std::string>& texts) {
    AttributeNames names;
    AttributeSetList sets;
    for (const std::string& text : texts) {
        parseAttributeList(text, names, sets);
    }
    sets.renumber(names.sortByName());
    std::vector<std::string> shown;
    for (AttributeSetView set : sets) {
        shown.push_back(describe(set, names));
    }
    return shown;
}

struct ParseCase {
    const char* label;
    std::string text;
    const char* names;
};

TEST(ParseAttributeList, NamesInIterationOrder) {
    const std::vector<ParseCase> cases = {
        {"empty text is the empty name", "", R"({""})"},
        {"one name", "A", R"({"A"})"},
        {"name order, not text order", "C,A,B", R"({"A", "B", "C"})"},
        {"empty piece between commas", "A,,B", R"({"", "A", "B"})"},
        {"leading comma", ",A", R"({"", "A"})"},
        {"trailing comma", "A,", R"({"", "A"})"},
        {"a lone comma", ",", R"({""})"},
        {"only commas", ",,,", R"({""})"},
        {"blank after a comma belongs to the name", "A, B", R"({" B", "A"})"},
        {"repeats count once", "A,A,B,A", R"({"A", "B"})"},
        {"upper case before lower case, prefix first", "a,A,AB", R"({"A", "AB", "a"})"},
        {"an arrow is name bytes", "B->C", R"({"B->C"})"},
        {"a carriage return stays in its name", "A,B\r", R"({"A", "B\x0d"})"},
        {"bytes of 128 and more after ASCII", "\xc3\xa9,z,A", R"({"A", "z", "\xc3\xa9"})"},
        {"a NUL byte is a name byte", "A\0B,A"s, R"({"A", "A\x00B"})"},
        {"tabs and blanks are kept whole", "\t, ,  ", R"({"\x09", " ", "  "})"},
    };
    for (const ParseCase& row : cases) {
        EXPECT_EQ(parsedSets({row.text}), std::vector<std::string>{row.names}) << row.label;
    }
}

TEST(ParseAttributeList, EachTextGivesItsOwnSet) {
    // A repeat is only a repeat within one list: the second set still holds A.
    EXPECT_EQ(parsedSets({"A,B", "B,A", "A", ""}),
              (std::vector<std::string>{R"({"A", "B"})", R"({"A", "B"})", R"({"A"})", R"({""})"}));
}

TEST(ParseAttributeList, RepeatsInLongListsCountOnce) {
    // Short sets find repeats by looking at their names, long ones by marks: a repeat of every
    // position around the switch, in two long lists in a row and a short one after them, counts
    // once in its own list only.
    const std::string longList =
        "Na,Nb,Nc,Nd,Ne,Nf,Ng,Nh,Ni,Nj,Nk,Nl,Nm,Nn,No,Np,Nq,Nr,Ns,Nt,Np,No,Na,Nt,Nn,Nq";
    const std::string expected =
        R"({"Na", "Nb", "Nc", "Nd", "Ne", "Nf", "Ng", "Nh", "Ni", "Nj", "Nk", "Nl", "Nm", "Nn", "No", "Np", "Nq", "Nr", "Ns", "Nt"})";
    EXPECT_EQ(parsedSets({longList, longList, "Np,Np"}),
              (std::vector<std::string>{expected, expected, R"({"Np"})"}));
}

TEST(ParseAttributeList, ALongListOfRepeatsHoldsOneName) {
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += "A,";
    }
    EXPECT_EQ(parsedSets({text}), std::vector<std::string>{R"({"", "A"})"});
}

}  // namespace
}  // namespace fdpreserve
