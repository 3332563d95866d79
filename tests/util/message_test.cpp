// printable: what of a path may reach the terminal in a message, and what is shown as \xHH.
#include "util/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fdpreserve {
namespace {

using namespace std::string_literals;

struct PrintableCase {
    const char* label;
    std::string text;
    std::string shown;
};

TEST(Printable, ShowsPrintableCharactersAndEscapesEveryOtherByte) {
    const std::vector<PrintableCase> cases = {
        {"plain ASCII with a space and punctuation", "lots 3nf/Lot#.txt", "lots 3nf/Lot#.txt"},
        {"empty", "", ""},
        {"line feed, tab, escape and DEL", "a\nb\tc\x1b[2Jd\x7f", "a\\x0ab\\x09c\\x1b[2Jd\\x7f"},
        {"NUL inside", "a\0b"s, "a\\x00b"},
        {"two-byte UTF-8", "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},               // "été"
        {"two-byte UTF-8 sigma", "\xcf\x83.txt", "\xcf\x83.txt"},                   // "σ.txt"
        {"first printable two-byte character", "\xc2\xa0", "\xc2\xa0"},             // U+00A0
        {"three-byte UTF-8", "\xe2\x82\xac", "\xe2\x82\xac"},                       // "€"
        {"last three-byte before the surrogates", "\xed\x9f\xbf", "\xed\x9f\xbf"},  // U+D7FF
        {"first three-byte after the surrogates", "\xee\x80\x80", "\xee\x80\x80"},  // U+E000
        {"four-byte UTF-8", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},                // U+1F600
        {"largest code point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},             // U+10FFFF
        {"raw C1 control sequence introducer (CSI m: colours off)", "a\x9bmz", "a\\x9bmz"},
        {"every raw C1 edge", "\x80\x9f", "\\x80\\x9f"},
        {"C1 control encoded in UTF-8", "a\xc2\x9bmz", "a\\xc2\\x9bmz"},
        {"next line (U+0085) encoded", "\xc2\x85", "\\xc2\\x85"},
        {"first encoded C1 control (U+0080)", "\xc2\x80", "\\xc2\\x80"},
        {"overlong two-byte slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"overlong two-byte escape", "\xc1\x9b", "\\xc1\\x9b"},
        {"overlong three-byte", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
        {"overlong four-byte", "\xf0\x80\x80\xaf", "\\xf0\\x80\\x80\\xaf"},
        {"encoded surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"encoded low surrogate", "\xed\xbf\xbf", "\\xed\\xbf\\xbf"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"lone continuation byte", "a\xa9z", "a\\xa9z"},
        {"byte-order mark at the start of a name",
         "\xef\xbb\xbf"
         "A",
         "\\xef\\xbb\\xbf"
         "A"},
        {"right-to-left override", "a\xe2\x80\xaetxt.exe", "a\\xe2\\x80\\xaetxt.exe"},
        {"line separator", "B\xe2\x80\xa8", "B\\xe2\\x80\\xa8"},
        {"zero-width space",
         "A\xe2\x80\x8b"
         "B",
         "A\\xe2\\x80\\x8b"
         "B"},
        {"soft hyphen", "\xc2\xad", "\\xc2\\xad"},
        {"first isolate (U+2066)", "\xe2\x81\xa6", "\\xe2\\x81\\xa6"},
        {"tag character (U+E0041)", "\xf3\xa0\x81\x81", "\\xf3\\xa0\\x81\\x81"},
        {"visible neighbours of the format characters stay", "\xe2\x80\x90\xe2\x80\xaf",
         "\xe2\x80\x90\xe2\x80\xaf"},  // U+2010 hyphen, U+202F narrow no-break space
        {"two-byte sequence cut by the end", "a\xc3", "a\\xc3"},
        {"three-byte sequence cut by the end", "\xe2\x82", "\\xe2\\x82"},
        {"four-byte sequence cut by the end", "\xf0\x9f\x98", "\\xf0\\x9f\\x98"},
        // The byte that cuts a sequence short is read again as the start of its own character.
        {"sequence cut by ASCII", "\xe2\x82Z", "\\xe2\\x82Z"},
        {"sequence cut by a new lead byte", "\xe2\xc3\xa9", "\\xe2\xc3\xa9"},
        {"sequence cut by a control", "\xc3\n", "\\xc3\\x0a"},
        {"bytes F5 to FF", "\xf5\xf8\xfc\xfe\xff", "\\xf5\\xf8\\xfc\\xfe\\xff"},
        {"F5 with continuation bytes", "\xf5\x80\x80\x80", "\\xf5\\x80\\x80\\x80"},
    };
    for (const PrintableCase& row : cases) {
        EXPECT_EQ(printable(row.text), row.shown) << row.label;
    }
}

}  // namespace
}  // namespace fdpreserve
