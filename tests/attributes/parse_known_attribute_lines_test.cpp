// parseKnownAttributeLines: scheme lines cut a block at a time, only the known names kept.
#include "attributes/parse_known_attribute_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/problem_text.h"

namespace fdpreserve {
namespace {

using namespace std::string_literals;
using testing::describe;

// The sets that parseKnownAttributeLines makes of `lines` when `known` names the known names, each
// shown with its names in name order.
std::vector<std::string> knownSets(const std::vector<std::string>& known,
                                   const std::string& lines) {
    AttributeNames names;
    for (const std::string& name : known) {
        names.intern(name);
    }
    AttributeSetList sets;
    parseKnownAttributeLines(lines, names, sets);
    std::vector<std::string> shown;
    for (AttributeSetView set : sets) {
        std::vector<AttributeId> ids(set.begin(), set.end());
        std::sort(ids.begin(), ids.end(),
                  [&](AttributeId a, AttributeId b) { return names.name(a) < names.name(b); });
        shown.push_back(describe(ids, names));
    }
    return shown;
}

struct KnownCase {
    const char* label;
    std::vector<std::string> known;
    std::string lines;
    std::vector<std::string> sets;
};

TEST(ParseKnownAttributeLines, OnlyKnownNamesCount) {
    const std::vector<KnownCase> cases = {
        {"a line without a known name gives no set",
         {"A", "B"},
         "A,X\nX,Y\nB\n",
         {R"({"A"})", R"({"B"})"}},
        {"repeats count once", {"A"}, "A,A,A\n", {R"({"A"})"}},
        {"the last line, with fewer than eight bytes after it", {"Z"}, "Q,R\nZ\n", {R"({"Z"})"}},
        {"seven, eight and nine bytes",
         {"ABCDEFG", "ABCDEFGH", "ABCDEFGHI"},
         "ABCDEFG,ABCDEFGH,ABCDEFGHI,ABCDEFGHJ,ABCDEFGX\n",
         {R"({"ABCDEFG", "ABCDEFGH", "ABCDEFGHI"})"}},
        {"the same first eight bytes, another name",
         {"ABCDEFGH1"},
         "ABCDEFGH2,ABCDEFGH,ABCDEFGH12\n",
         {}},
        {"a NUL byte is not the end of a name", {"A"}, "A\0,A\0\0,\0A\n"s, {}},
        {"a NUL byte inside a known name", {"A\0B"s}, "A\0B,A\0C,A\n"s, {R"({"A\x00B"})"}},
        {"the empty name", {""}, "A,,B\n,\nC\n", {R"({""})", R"({""})"}},
        {"the empty line is the empty name",
         {"", "A"},
         "\n\nA\n",
         {R"({""})", R"({""})", R"({"A"})"}},
        {"a carriage return is a name byte", {"B"}, "B\r,A\nB,C\r\n", {R"({"B"})"}},
        {"separators at every place of a word",
         {"A", "BB", "CCCCCCC"},
         "A,BB,CCCCCCC\nBB,A\nCCCCCCC,A,BB\n",
         {R"({"A", "BB", "CCCCCCC"})", R"({"A", "BB"})", R"({"A", "BB", "CCCCCCC"})"}},
        {"names longer than a block of text",
         {std::string(100, 'x') + "1"},
         std::string(100, 'x') + "1," + std::string(100, 'x') + "2\n" + std::string(101, 'x') +
             "\n",
         {R"({"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx1"})"}},
        {"bytes of 128 and more",
         {"\xff\xfe", "\xc3\xa9"},
         "\xff\xfe,\xff,\xc3\xa9\xc3\n",
         {R"({"\xff\xfe"})"}},
    };
    for (const KnownCase& row : cases) {
        EXPECT_EQ(knownSets(row.known, row.lines), row.sets) << row.label;
    }
}

TEST(ParseKnownAttributeLines, AgreesWithTheDictionaryWhenManyNamesShareFilterBits) {
    // Thousands of known names of every length up to twelve bytes, beside as many unknown ones
    // that differ from them in a single byte: the quick test may say "maybe" for an unknown
    // name, never "no" for a known one.
    std::vector<std::string> known;
    std::string lines;
    std::uint32_t state = 12345;
    const auto next = [&state] { return state = state * 1103515245u + 12345u; };
    for (int line = 0; line < 3000; ++line) {
        std::string name;
        const std::size_t length = next() >> 16 & 15;
        for (std::size_t i = 0; i < length; ++i) {
            // Any byte but the comma, the line feed and the byte that marks the unknown names;
            // NUL and high bytes included.
            const char byte = static_cast<char>(next() >> 16);
            name += byte == ',' || byte == '\n' || byte == '\x01' ? 'x' : byte;
        }
        const std::string unknown = name + "\x01";
        known.push_back(name);
        lines += unknown + "," + name + "\n";
    }
    AttributeNames names;
    for (const std::string& name : known) {
        names.intern(name);
    }
    AttributeSetList sets;
    parseKnownAttributeLines(lines, names, sets);
    ASSERT_EQ(sets.size(), known.size());
    std::size_t line = 0;
    for (AttributeSetView set : sets) {
        ASSERT_EQ(set.size(), 1u) << "line " << line;
        EXPECT_EQ(names.name(set[0]), known[line]) << "line " << line;
        ++line;
    }
}

// The sets of `lines` (each line ended by a line feed) as a plain loop over the bytes finds them:
// each line cut at every comma, only the pieces in `known` kept, each set in name order; a line
// without a known piece gives no set.
std::vector<std::vector<std::string>> setsByPlainLoop(const std::set<std::string>& known,
                                                      const std::string& lines) {
    std::vector<std::vector<std::string>> sets;
    std::set<std::string> set;
    std::string piece;
    for (const char byte : lines) {
        if (byte != ',' && byte != '\n') {
            piece += byte;
            continue;
        }
        if (known.count(piece) != 0) {
            set.insert(piece);
        }
        piece.clear();
        if (byte == '\n') {
            if (!set.empty()) {
                sets.emplace_back(set.begin(), set.end());
            }
            set.clear();
        }
    }
    return sets;
}

// The sets that parseKnownAttributeLines makes of `lines`, read from a buffer of exactly their
// size, so that under AddressSanitizer a load past the last byte is reported.
std::vector<std::vector<std::string>> setsByParser(const std::set<std::string>& known,
                                                   const std::string& lines) {
    AttributeNames names;
    for (const std::string& name : known) {
        names.intern(name);
    }
    const std::unique_ptr<char[]> exact(new char[lines.size()]);
    std::copy(lines.begin(), lines.end(), exact.get());
    AttributeSetList sets;
    parseKnownAttributeLines({exact.get(), lines.size()}, names, sets);
    std::vector<std::vector<std::string>> shown;
    for (AttributeSetView set : sets) {
        std::set<std::string> inOrder;
        for (const AttributeId id : set) {
            inOrder.emplace(names.name(id));
        }
        shown.emplace_back(inOrder.begin(), inOrder.end());
    }
    return shown;
}

TEST(ParseKnownAttributeLines, FindsEverySeparatorBesideEveryByteAtEveryPlaceOfAWord) {
    // Each byte value before and after a comma and a line feed, the lines shifted through all
    // eight places of a word. A byte one above or below a separator, or one with its high bit set
    // (',' ^ 0x01 is '-', '\n' ^ 0x01 is '\v', ',' | 0x80), is where a word-at-a-time compare
    // goes wrong when a borrow or a carry crosses into the next byte. Each byte alone (in the
    // blocks copied at the end of the text) and all together (in the blocks read in place).
    std::set<std::string> known;
    std::string all;
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        if (byte == ',' || byte == '\n') {
            continue;
        }
        const std::string one(1, byte);
        known.insert(one);
        known.insert(one + one);
        std::string lines;
        for (std::size_t shift = 0; shift < 8; ++shift) {
            lines += std::string(shift, 'p') + one + "," + one + one + "," + one + "\n";
        }
        lines += one + "\n" + one + one + "\n";
        const std::string label = "byte " + std::to_string(value);
        EXPECT_EQ(setsByParser(known, lines), setsByPlainLoop(known, lines)) << label;
        all += lines;
    }
    EXPECT_EQ(setsByParser(known, all), setsByPlainLoop(known, all)) << "all bytes in one text";
}

TEST(ParseKnownAttributeLines, AgreesWithAPlainByteLoopOnRandomText) {
    // Texts of every length up to a few blocks, from bytes that sit next to the separators in
    // value, each piece known or not at random.
    const std::string alphabet =
        ",,,\n\n\n-+\v\t\x01\0\x80\xac\x8a\xff"
        "AB"s;
    std::uint32_t state = 4242;
    const auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 1000; ++round) {
        std::string lines;
        const std::size_t length = next() % 300;
        for (std::size_t i = 0; i < length; ++i) {
            lines += alphabet[next() % alphabet.size()];
        }
        lines += '\n';
        std::set<std::string> known;
        std::string piece;
        for (const char byte : lines) {
            if (byte == ',' || byte == '\n') {
                if (next() % 2 == 0) {
                    known.insert(piece);
                }
                piece.clear();
            } else {
                piece += byte;
            }
        }
        EXPECT_EQ(setsByParser(known, lines), setsByPlainLoop(known, lines))
            << "round " << round << ", " << lines.size() << " bytes";
    }
}

}  // namespace
}  // namespace fdpreserve
