// writeTextDiagnostics: the compiler's layout, with carets under escaped, multi-byte and wide
// text.
#include "writers/text_diagnostics.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace fdpreserve {
namespace {

using namespace std::string_literals;

// Writes the diagnostics for the given file text into a string. Each diagnostic's line number
// picks the source line that is shown.
std::string textOf(std::string_view fileName, std::string_view file,
                   const std::vector<Diagnostic>& diagnostics) {
    std::ostringstream out;
    writeTextDiagnostics(fileName, file, diagnostics, out);
    return out.str();
}

// A diagnostic prints file:line:column, the message, the kind in brackets, the source line, a
// caret line, and a "  hint:" line only when the hint is not empty. A caret goes under the column
// and tildes cover the rest of the range, so 4 to 6 gives ^~ and equal columns give a lone ^.
// Carets follow the line as shown: \x01 takes four characters, so the range over it gets ^~~~ and
// column 4 lands 6 spaces in. A CR at the line's end is not shown.
TEST(WriteTextDiagnostics, LayoutAndCarets) {
    // A two-byte letter takes one column, so byte 4 sits 2 spaces in. Each three-byte ideograph
    // takes two columns, so bytes 1 to 7 get ^~~~ and byte 8 sits 5 spaces in. In the long line,
    // "..." plus the 40 bytes before the range put the caret 43 spaces in. When the 40th byte
    // after a range falls inside a two-byte letter, the window takes the whole letter.
    const struct {
        const char* label;
        std::string file;
        std::vector<Diagnostic> diagnostics;
        std::string text;
    } cases[] = {
        {"a range with a hint, on the right line",
         "A,B\n\nA->BC\n",
         {{DiagnosticKind::unknownName, 3, 4, 6, "no scheme holds the name \"BC\"",
           "did you mean B,C?"}},
         "p.txt:3:4: warning: no scheme holds the name \"BC\" [unknown-name]\n"
         "A->BC\n"
         "   ^~\n"
         "  hint: did you mean B,C?\n"},
        {"a point, no hint, and two diagnostics on one line",
         "A,B\n",
         {{DiagnosticKind::noDependencies, 1, 4, 4, "m", ""},
          {DiagnosticKind::emptyName, 1, 2, 3, "n", "h"}},
         "p.txt:1:4: warning: m [no-dependencies]\nA,B\n   ^\n"
         "p.txt:1:2: warning: n [empty-name]\nA,B\n ^\n  hint: h\n"},
        {"escaped bytes before and in the range: carets under the escapes",
         "A\x01,B\r\n"s,
         {{DiagnosticKind::controlByte, 1, 2, 3, "the name \"A\x01\" holds a control byte", ""},
          {DiagnosticKind::unknownName, 1, 4, 5, "x", ""}},
         "p.txt:1:2: warning: the name \"A\\x01\" holds a control byte [control-byte]\n"
         "A\\x01,B\n"
         " ^~~~\n"
         "p.txt:1:4: warning: x [unknown-name]\n"
         "A\\x01,B\n"
         "      ^\n"},
        {"a two-byte letter takes one column on a terminal",
         "\xc3\x89,B\n",
         {{DiagnosticKind::unknownName, 1, 4, 5, "x", ""}},
         "p.txt:1:4: warning: x [unknown-name]\n\xc3\x89,B\n  ^\n"},
        // 項目,B: a terminal gives each ideograph two columns.
        {"a wide character takes two columns: carets under it and after it",
         "\xe9\xa0\x85\xe7\x9b\xae,B\n",
         {{DiagnosticKind::unknownName, 1, 1, 7, "x", ""},
          {DiagnosticKind::unknownName, 1, 8, 9, "y", ""}},
         "p.txt:1:1: warning: x [unknown-name]\n\xe9\xa0\x85\xe7\x9b\xae,B\n^~~~\n"
         "p.txt:1:8: warning: y [unknown-name]\n\xe9\xa0\x85\xe7\x9b\xae,B\n     ^\n"},
        {"a combining accent takes no column",
         "e\xcc\x81,B\n",
         {{DiagnosticKind::unknownName, 1, 5, 6, "x", ""}},
         "p.txt:1:5: warning: x [unknown-name]\ne\xcc\x81,B\n  ^\n"},
        // Lines over 120 bytes: 40 bytes either side of the range, at most 60 of the range.
        {"a long line shows a window around the range",
         std::string(100, 'a') + ",BC," + std::string(100, 'b') + "\n",
         {{DiagnosticKind::unknownName, 1, 102, 104, "x", ""}},
         "p.txt:1:102: warning: x [unknown-name]\n..." + std::string(39, 'a') + ",BC," +
             std::string(39, 'b') + "...\n" + std::string(43, ' ') + "^~\n"},
        {"a long range is cut, and a window at the line's start has no dots there",
         std::string(200, 'a') + "\n",
         {{DiagnosticKind::unknownName, 1, 1, 201, "x", ""}},
         "p.txt:1:1: warning: x [unknown-name]\n" + std::string(100, 'a') + "...\n^" +
             std::string(59, '~') + "\n"},
        {"a window never cuts a character",
         std::string(150, 'a') + ",B," + std::string(38, 'c') + "\xc3\x89" + std::string(30, 'd') +
             "\n",
         {{DiagnosticKind::unknownName, 1, 152, 153, "x", ""}},
         "p.txt:1:152: warning: x [unknown-name]\n..." + std::string(39, 'a') + ",B," +
             std::string(38, 'c') + "\xc3\x89" + "...\n" + std::string(43, ' ') + "^\n"},
        {"a place past the last line shows an empty line",
         "",
         {{DiagnosticKind::emptyProblem, 1, 1, 1, "e", ""}},
         "p.txt:1:1: warning: e [empty-problem]\n\n^\n"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(textOf("p.txt", row.file, row.diagnostics), row.text) << row.label;
    }
}

// A newline in the file name is written as \x0a so the location stays on one line. Only the first
// 28 characters are checked, up to the "[" before the kind.
TEST(WriteTextDiagnostics, FileNameWithControlBytesStaysOneLine) {
    const std::string text =
        textOf("a\nb.txt", "A\n", {{DiagnosticKind::emptyName, 1, 1, 2, "m", ""}});
    EXPECT_EQ(text.substr(0, 28), "a\\x0ab.txt:1:1: warning: m [");
}

}  // namespace
}  // namespace fdpreserve
