// MarkdownDocument and LatexDocument: how names and words are spelled, and the blocks around them.
#include "writers/document.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "writers/latex_document.h"
#include "writers/markdown_document.h"

namespace fdpreserve {
namespace {

// One name with the spelling each writer must give it; the label goes to SCOPED_TRACE, so a
// failing row names itself.
struct SpellingCase {
    const char* label;
    std::string name;
    const char* markdown;
    const char* latex;
};

// Markdown escapes a risky character with a backslash, and LaTeX with a command or with braces.
// Bytes that the text report escapes are rewritten first and then escaped again. A backslash
// becomes the text \x5c, and Markdown doubles its backslash to \\x5c while LaTeX writes
// \textbackslash{}x5c. A control byte goes the same way. An empty name becomes two quote marks,
// and blanks at its ends become &#32; or a TeX control space, so neither vanishes from the page.
TEST(Document, NamesCanNeitherStartMarkupNorBreakATable) {
    const SpellingCase cases[] = {
        {"a plain name", "Zip", "Zip", "Zip"},
        {"a pipe would end a table cell", "A|B", "A\\|B", "A\\textbar{}B"},
        {"stars and underscores would stress", "*x_y*", "\\*x\\_y\\*", "{*}x\\_y{*}"},
        {"a bracket or star after a table row's end would be its argument", "[a]", "\\[a\\]",
         "{[}a{]}"},
        {"backticks would start code", "`c`", "\\`c\\`", "\\textasciigrave{}c\\textasciigrave{}"},
        {"a tag", "<b>", "\\<b\\>", "\\textless{}b\\textgreater{}"},
        {"a leading hash would make a heading", "#1", "\\#1", "\\#1"},
        {"an entity", "&amp;", "\\&amp\\;", "\\&amp;"},
        {"TeX's special characters", "$%^~{}\\", "\\$\\%\\^\\~\\{\\}\\\\x5c",
         "\\$\\%\\textasciicircum{}\\textasciitilde{}\\{\\}\\textbackslash{}x5c"},
        {"ligatures in a name are broken", "--,,!`", "\\-\\-\\,\\,\\!\\`",
         "-{}-{},{},{}!{}\\textasciigrave{}"},
        {"the empty name", "", "\\\"\\\"", "\\textquotedbl{}\\textquotedbl{}"},
        {"blanks at the ends of a name stay", " B ", "&#32;B&#32;", "\\ B\\ "},
        {"a control byte is the text report's escape", std::string("A\x1b", 2), "A\\\\x1b",
         "A\\textbackslash{}x1b"},
        {"UTF-8: kept in Markdown, escaped for pdflatex", "\xc3\xa9", "\xc3\xa9",
         "\\textbackslash{}xc3\\textbackslash{}xa9"},
    };
    for (const SpellingCase& row : cases) {
        SCOPED_TRACE(row.label);
        // The text is built once and spelled twice. spelled is static, so it needs no document or
        // stream.
        const Inline text = Inline().name(row.name);
        EXPECT_EQ(MarkdownDocument::spelled(text), row.markdown);
        EXPECT_EQ(LatexDocument::spelled(text), row.latex);
    }
}

// The report's own words are not escaped as names are. Markdown keeps the braces and the
// apostrophe, while LaTeX still escapes both braces and writes \textquotesingle{}. dependency puts
// ", " between left-side names and, between the sides, a three-byte UTF-8 sequence in Markdown or
// $\rightarrow$ in LaTeX. strong becomes ** or \textbf.
TEST(Document, TheReportsOwnWordsStayReadable) {
    const std::vector<std::string_view> lhs = {"A", "B"};
    const std::vector<std::string_view> rhs = {"C"};
    // Pieces come out in the order they are chained, with nothing between them, so any spaces must
    // be inside the words.
    const Inline text = Inline()
                            .words("line 4: ")
                            .dependency(lhs, rhs)
                            .words(" is lost; {")
                            .strong("not preserved")
                            .words("}, a row of a's.");
    EXPECT_EQ(MarkdownDocument::spelled(text),
              "line 4: A, B \xe2\x86\x92 C is lost; {**not preserved**}, a row of a's.");
    EXPECT_EQ(LatexDocument::spelled(text),
              "line 4: A, B $\\rightarrow$ C is lost; \\{\\textbf{not preserved}\\}, a row of "
              "a\\textquotesingle{}s.");
}

// Both set (with braces) and list (without) cut 400 names to the first eight, "...", the last name
// and the count. Markdown separates names with ", " where shownSet uses ",". 100 names is the
// widest size shownSet prints whole, so that set has no "...".
TEST(Document, AWideSetIsCutAsTheTextReportCutsIt) {
    // A report says the scheme or the closure for every dependency: a document of a scheme of
    // thousands of names would be the square of its file.
    std::vector<std::string> names;
    for (int i = 1; i <= 400; ++i) {
        names.push_back(std::to_string(i).insert(0, 1, 'A'));
    }
    const std::vector<std::string_view> wide(names.begin(), names.end());
    const std::vector<std::string_view> whole(names.begin(), names.begin() + 100);
    EXPECT_EQ(MarkdownDocument::spelled(Inline().set(wide)),
              "{A1, A2, A3, A4, A5, A6, A7, A8, ..., A400} (400 names)");
    EXPECT_EQ(MarkdownDocument::spelled(Inline().list(wide)),
              "A1, A2, A3, A4, A5, A6, A7, A8, ..., A400 (400 names)");
    EXPECT_EQ(MarkdownDocument::spelled(Inline().set(whole)).find("..."), std::string::npos);
}

// Blocks are parted by one blank line, but list items follow each other directly. A table is its
// header row, a |---| rule for each column, then its rows. A name's pipe in a cell becomes \|, an
// empty cell keeps both of its spaces, and the dot in the heading's name is escaped too.
TEST(Document, MarkdownBlocksAreSeparatedAndListsKeptTogether) {
    std::ostringstream out;
    MarkdownDocument document(out);
    document.begin();
    document.heading(1, Inline().name("f.txt"));
    document.paragraph(Inline().words("one"));
    document.listItem(Inline().words("a"));
    document.listItem(Inline().words("b"));
    document.beginTable({Inline().words("X"), Inline().words("Y")});
    document.tableRow({Inline().name("|"), Inline().words("")});
    document.endTable();
    document.heading(2, Inline().words("Next"));
    document.end();
    EXPECT_EQ(out.str(),
              "# f\\.txt\n\none\n\n- a\n- b\n\n| X | Y |\n|---|---|\n| \\| |  |\n\n## Next\n");
}

// begin writes the preamble and end closes the document. The list item is wrapped in its own
// itemize. Level 3 gives the unnumbered \subsubsection*, and the longtable puts its header row,
// \hline and \endhead before the body rows.
TEST(Document, LatexIsACompleteDocument) {
    std::ostringstream out;
    LatexDocument document(out);
    document.begin();
    document.listItem(Inline().words("a"));
    document.heading(3, Inline().words("h"));
    document.beginTable({Inline().words("X")});
    document.tableRow({Inline().words("1")});
    document.endTable();
    document.end();
    const std::string text = out.str();
    // rfind starting at position 0 can only match at the start, so this checks a prefix.
    EXPECT_EQ(text.rfind("\\documentclass{article}\n", 0), 0U);
    EXPECT_NE(text.find("\\begin{itemize}\n\\item a\n\\end{itemize}\n"), std::string::npos);
    EXPECT_NE(text.find("\\subsubsection*{h}"), std::string::npos);
    EXPECT_NE(text.find("X \\\\\n\\hline\n\\endhead\n1 \\\\\n\\hline\n\\end{longtable}"),
              std::string::npos);
    // \end{document} plus its newline is exactly 15 characters; substr would throw if the text
    // were shorter.
    EXPECT_EQ(text.substr(text.size() - 15), "\\end{document}\n");
}

}  // namespace
}  // namespace fdpreserve
