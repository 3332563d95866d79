// appendJsonString: which bytes stay as they are and how every other one is written.
#include "util/json_string.h"
#include "util/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace fdpreserve {
namespace {

using namespace std::string_literals;

// The prefix checks that appendJsonString appends to what `out` already holds and leaves it in
// place. The expected text is that prefix, a quote, the escaped body and a closing quote.
std::string jsonOf(std::string_view bytes) {
    std::string out = "before:";
    appendJsonString(out, bytes);
    return out;
}

struct EscapeCase {
    const char* label;
    std::string bytes;
    std::string json;  // without the quotes
};

TEST(AppendJsonString, KeepsTextAndEscapesEverythingJsonOrTheBytesNeed) {
    const std::vector<EscapeCase> cases = {
        {"the empty name", "", ""},
        {"printable ASCII, blanks and an arrow", "A b->C#", "A b->C#"},
        {"quote and backslash", "\"\\", "\\\"\\\\"},
        {"a NUL byte inside a name", "A\0B"s, "A\\u0000B"},
        {"the short escapes", "\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
        {"other control bytes and DEL", "\x01\x1b\x1f\x7f", "\\u0001\\u001b\\u001f\\u007f"},
        {"two, three and four byte UTF-8", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
         "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"the edges of valid UTF-8: U+0080, U+D7FF, U+E000, U+FFFF, U+10000, U+10FFFF",
         "\xc2\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
         "\xc2\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf"},
        {"a stray continuation byte", "A\x80", "A\\udc80"},
        {"a byte that never starts a sequence", "\xff\xfe\xf5", "\\udcff\\udcfe\\udcf5"},
        {"overlong forms", "\xc0\xaf\xc1\xbf\xe0\x80\xaf\xf0\x80\x80\xaf",
         "\\udcc0\\udcaf\\udcc1\\udcbf\\udce0\\udc80\\udcaf\\udcf0\\udc80\\udc80\\udcaf"},
        {"an encoded surrogate", "\xed\xa0\x80", "\\udced\\udca0\\udc80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\udcf4\\udc90\\udc80\\udc80"},
        {"a sequence cut short by the end", "A\xe2\x82", "A\\udce2\\udc82"},
        {"a sequence cut short by ASCII",
         "\xe2\x82"
         "A",
         "\\udce2\\udc82A"},
        {"valid UTF-8 right after an invalid byte", "\xff\xc3\xa9", "\\udcff\xc3\xa9"},
        {"a lead byte followed by another lead byte", "\xc3\xc3\xa9", "\\udcc3\xc3\xa9"},
    };
    for (const EscapeCase& row : cases) {
        EXPECT_EQ(jsonOf(row.bytes), "before:\"" + row.json + "\"") << row.label;
    }
}

// The length is that of the one sequence at the start, and 0 when the text is empty or that
// sequence is incomplete. A then é gives 1, since only the A counts, and a cut-off three-byte
// sequence gives 0 even with ASCII after it.
TEST(Utf8SequenceLength, CountsOnlyWholeValidSequences) {
    EXPECT_EQ(utf8SequenceLength(""), 0U);
    EXPECT_EQ(utf8SequenceLength("A\xc3\xa9"), 1U);
    EXPECT_EQ(utf8SequenceLength("\xc3\xa9"
                                 "A"),
              2U);
    EXPECT_EQ(utf8SequenceLength("\xe2\x82\xac"), 3U);
    EXPECT_EQ(utf8SequenceLength("\xf0\x9f\x98\x80"), 4U);
    EXPECT_EQ(utf8SequenceLength("\xf0\x9f\x98"), 0U);
    EXPECT_EQ(utf8SequenceLength("\xe2\x82"
                                 "A"),
              0U);
}

}  // namespace
}  // namespace fdpreserve
