// printable: what of a path may reach the terminal in a message, and what is shown as \xHH.
#include "util/message.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "util/invisible_code_points.h"

namespace fdpreserve {
namespace {

using namespace std::string_literals;

// The bytes that printable(text) stands for: every \xHH read back as its byte, every other byte
// as itself. printable is unambiguous when this gives `text` back for every text.
std::string readBack(std::string_view shown) {
    // An escape is a backslash, an x and two more characters, so at + 3 must still lie inside the
    // text; otherwise the backslash is kept as a plain byte. stoi reads the two digits in base 16,
    // and at += 3 with the loop's ++ steps over all four characters. So a, backslash, x, 0, a, b
    // reads back as a, a line feed and b.
    std::string bytes;
    for (std::size_t at = 0; at < shown.size(); ++at) {
        // substr is used rather than indexing, so a backslash as the last character compares
        // against an empty string instead of reading past the end.
        if (shown[at] == '\\' && shown.substr(at + 1, 1) == "x" && at + 3 < shown.size()) {
            bytes +=
                static_cast<char>(std::stoi(std::string(shown.substr(at + 2, 2)), nullptr, 16));
            at += 3;
        } else {
            bytes += shown[at];
        }
    }
    return bytes;
}

// The UTF-8 of a code point that is not a surrogate.
std::string utf8Of(char32_t value) {
    // The number of bytes follows the value: one below 0x80, two below 0x800, three below 0x10000,
    // and four above. For U+00E9, 0xe9 >> 6 is 3, giving 0xc0 | 3 = 0xc3, and 0xe9 & 0x3f is 0x29,
    // giving 0x80 | 0x29 = 0xa9.
    std::string bytes;
    // Each call keeps the low 8 bits of its value, and the shifts and masks already fit every
    // value into a byte.
    const auto byte = [&](char32_t bits) { bytes += static_cast<char>(bits); };
    if (value < 0x80) {
        byte(value);
    } else if (value < 0x800) {
        byte(0xc0 | (value >> 6));
        byte(0x80 | (value & 0x3f));
    } else if (value < 0x10000) {
        byte(0xe0 | (value >> 12));
        byte(0x80 | ((value >> 6) & 0x3f));
        byte(0x80 | (value & 0x3f));
    } else {
        byte(0xf0 | (value >> 18));
        byte(0x80 | ((value >> 12) & 0x3f));
        byte(0x80 | ((value >> 6) & 0x3f));
        byte(0x80 | (value & 0x3f));
    }
    return bytes;
}

// Every byte of `bytes` as \xHH.
std::string escapedBytes(std::string_view bytes) {
    // Unlike printable, this escapes every byte whether visible or not, giving what an invisible
    // character is expected to look like once escaped.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        shown += "\\x";
        shown += kHex[value >> 4];
        shown += kHex[value & 15];
    }
    return shown;
}

// One row of the table: a label for the failure message, the raw text, and exactly what printable
// must give for it.
struct PrintableCase {
    const char* label;
    std::string text;
    std::string shown;
};

TEST(Printable, ShowsPrintableCharactersAndEscapesEveryOtherByte) {
    // Valid characters from U+00A0 up stay as UTF-8. Control bytes, C1 controls raw or encoded,
    // overlong forms, encoded surrogates, values above U+10FFFF, truncated sequences, bytes F5 to
    // FF, format characters, default ignorables and noncharacters become \xHH per byte. The
    // backslash becomes \x5c, which keeps a name spelled like an escape apart from the escape
    // itself.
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
        {"last code point before the last noncharacters", "\xf4\x8f\xbf\xbd",
         "\xf4\x8f\xbf\xbd"},  // U+10FFFD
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
        {"a backslash, which starts every escape", "a\\b", "a\\x5cb"},
        {"a name spelled like an escape", "\\x22\\x22", "\\x5cx22\\x5cx22"},
        {"combining grapheme joiner (U+034F)", "x\xcd\x8fy", "x\\xcd\\x8fy"},
        {"Mongolian free variation selector (U+180B)", "\xe1\xa0\x8b", "\\xe1\\xa0\\x8b"},
        {"Hangul filler (U+3164)", "\xe3\x85\xa4", "\\xe3\\x85\\xa4"},
        {"Hangul jungseong filler (U+1160)", "\xe1\x85\xa0", "\\xe1\\x85\\xa0"},
        {"halfwidth Hangul filler (U+FFA0)", "\xef\xbe\xa0", "\\xef\\xbe\\xa0"},
        {"variation selector 17 (U+E0100)", "\xf3\xa0\x84\x80", "\\xf3\\xa0\\x84\\x80"},
        {"noncharacter U+FFFE", "\xef\xbf\xbe", "\\xef\\xbf\\xbe"},
        {"noncharacter U+FDD0", "\xef\xb7\x90", "\\xef\\xb7\\x90"},
        {"last noncharacter (U+10FFFF)", "\xf4\x8f\xbf\xbf", "\\xf4\\x8f\\xbf\\xbf"},
        {"paragraph separator (U+2029)", "\xe2\x80\xa9", "\\xe2\\x80\\xa9"},
        {"Arabic number sign, a format character (U+0600)", "\xd8\x80", "\\xd8\\x80"},
        {"visible neighbours of the fillers stay", "\xe1\x85\xa1\xe3\x85\xa5",
         "\xe1\x85\xa1\xe3\x85\xa5"},  // U+1161, U+3165
        {"F5 with continuation bytes", "\xf5\x80\x80\x80", "\\xf5\\x80\\x80\\x80"},
    };
    // Each row is its own EXPECT, so every wrong rendering is reported with its label.
    for (const PrintableCase& row : cases) {
        EXPECT_EQ(printable(row.text), row.shown) << row.label;
    }
}

TEST(Printable, EscapesEveryCodePointOfTheInvisibleTableAndNoOther) {
    // Every code point, in one, two, three and four bytes: a visible one is shown as its UTF-8, an
    // invisible one as the \xHH of each of its bytes.
    std::size_t escaped = 0;
    // char32_t can hold 0x110000, so the loop ends after U+10FFFF instead of wrapping around to
    // zero.
    for (char32_t value = 0; value <= 0x10ffff; ++value) {
        if (value >= 0xd800 && value <= 0xdfff) {
            continue;  // surrogates have no UTF-8
        }
        const std::string bytes = utf8Of(value);
        // The backslash is escaped as well, although the invisible table does not hold it, so the
        // expected count below starts at one for it.
        const bool hidden = isInvisibleCodePoint(value) || value == '\\';
        const std::string shown = printable(bytes);
        if (shown != (hidden ? escapedBytes(bytes) : bytes)) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned long>(value) << " shown as "
                          << shown;
            // Only the first mismatch is reported; over about a million code points, one wrong
            // range would otherwise fail many thousands of times.
            break;
        }
        escaped += hidden ? 1 : 0;
    }
    // The two counts can only agree if no range of the table holds a surrogate, since the loop
    // skips those while the sum counts every code point of a range.
    std::size_t tableSize = 1;  // the backslash
    for (const CodePointRange& range : invisibleCodePointRanges()) {
        // A range is counted inclusively, so one from 0x10 to 0x1f adds 16.
        tableSize += range.last - range.first + 1;
    }
    EXPECT_EQ(escaped, tableSize);
}

// Pairs of texts that a careless escape would show alike.
struct LookAlikes {
    // The two texts of a pair and a label; a printable that escaped too little could show both the
    // same way.
    const char* label;
    std::string one;
    std::string other;
};

TEST(Printable, NeverShowsTwoTextsAlike) {
    // Each pair must print differently, and each side must read back to its own bytes, so neither
    // the spelled-out escape nor the raw byte is lost. A combining grapheme joiner or a Hangul
    // filler shown as nothing, or as a blank, would fail here.
    const std::vector<LookAlikes> pairs = {
        {"two quotes and their escapes spelled out", "\"\"", "\\x22\\x22"},
        {"a backslash escape and the byte it names", "\\x0a", "\n"},
        {"an escape spelled out and a right-to-left override", "\\xe2\\x80\\xae", "\xe2\x80\xae"},
        {"an escape spelled out and a byte that is not UTF-8", "\\xff", "\xff"},
        {"a backslash before an escaped byte", "\\\x01", "\\x5c\x01"},
        {"a combining grapheme joiner and nothing", "xy", "x\xcd\x8fy"},
        {"a Hangul filler and a space", " ", "\xe3\x85\xa4"},
    };
    for (const LookAlikes& pair : pairs) {
        EXPECT_NE(printable(pair.one), printable(pair.other)) << pair.label;
        EXPECT_EQ(readBack(printable(pair.one)), pair.one) << pair.label;
        EXPECT_EQ(readBack(printable(pair.other)), pair.other) << pair.label;
    }
}

TEST(Printable, ReadsBackToTheSameBytesForRandomTexts) {
    // Pieces that make escapes, parts of them and invisible characters likely to meet, so that an
    // escape that could be read two ways shows up.
    const std::vector<std::string> pieces = {"\\",
                                             "x",
                                             "2",
                                             "f",
                                             "A",
                                             "\"",
                                             ",",
                                             " ",
                                             "\n",
                                             "\0"s,
                                             "\x7f",
                                             "\x9b",
                                             "\xc2",
                                             "\xc2\x9b",
                                             "\xe2\x80\xae",
                                             "\xcd\x8f",
                                             "\xef\xbf\xbe",
                                             "\xf3\xa0\x84\x80",
                                             "\xf4\x8f\xbf",
                                             "\xcf\x83",
                                             "\xe2\x82\xac",
                                             "\xff",
                                             "\x80"};
    // A fixed seed draws the same texts on every run, so a failing text shows up again each time.
    std::mt19937 random(20251215);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Lengths run from 0 to 11 draws, and a draw adds either one piece or one raw byte, so a
        // text may be longer in bytes.
        const std::size_t length = random() % 12;
        for (std::size_t i = 0; i < length; ++i) {
            // One draw in four adds a raw byte from 0 to 255, so bytes that no piece holds turn up
            // too; the other three add a piece.
            if (random() % 4 == 0) {
                text += static_cast<char>(random() % 256);
            } else {
                text += pieces[random() % pieces.size()];
            }
        }
        const std::string shown = printable(text);
        // ASSERT ends the test at the first text that does not read back, and shows how that text
        // was printed.
        ASSERT_EQ(readBack(shown), text) << "shown as " << shown;
    }
}

}  // namespace
}  // namespace fdpreserve
