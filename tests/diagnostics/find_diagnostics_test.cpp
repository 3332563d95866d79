// findDiagnostics: slips with the diagnostics they must give, and well-formed problems that give
// none.
#include "diagnostics/find_diagnostics.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/corrections.h"
#include "support/problem_text.h"

namespace fdpreserve {
namespace {

using namespace std::string_literals;
using Kind = DiagnosticKind;

// What a diagnostic must be; the message is only required to be there.
struct Expected {
    // The kind the diagnostic must have; kindName turns it into the word that shownAll and the
    // merged-diagnostic lines print.
    Kind kind;
    // Line numbers start at 1, counted from the first byte of the text, so the lines of the
    // schemes come first and the empty line counts as one.
    std::size_t line;
    // Columns start at 1 and count bytes, not letters: in "B->\xc3\x89,b" the name b starts at
    // column 7, because the two-byte letter takes columns 4 and 5.
    std::size_t column;
    std::size_t endColumn;
    // Compared byte for byte with the hint found; an empty string means the diagnostic must offer
    // no hint at all.
    std::string hint;
};

// Puts everything but the message on one line, so that a whole list compares as one string and a
// failing EXPECT_EQ prints every diagnostic that differs, not only the first; for example,
// unknownName at 3:4-6 with hint "did you mean B,C?" becomes the kind's name, " 3:4-6 hint: did
// you mean B,C?" and a line feed.
std::string shown(Kind kind, std::size_t line, std::size_t column, std::size_t endColumn,
                  const std::string& hint) {
    std::ostringstream out;
    out << kindName(kind) << " " << line << ":" << column << "-" << endColumn << " hint: " << hint
        << "\n";
    return out.str();
}

// Shows the found diagnostics in the order findDiagnosticsPlaceByPlace gave them, so a list with
// the right diagnostics in another order, or one too many, fails the comparison.
std::string shownAll(const std::vector<Diagnostic>& diagnostics) {
    std::string text;
    for (const Diagnostic& d : diagnostics) {
        text += shown(d.kind, d.line, d.column, d.endColumn, d.hint);
    }
    return text;
}

// Shows the expected rows exactly as the found ones are shown, so the two overloads give equal
// text only when kinds, places, hints, count and order all agree.
std::string shownAll(const std::vector<Expected>& expected) {
    std::string text;
    for (const Expected& e : expected) {
        text += shown(e.kind, e.line, e.column, e.endColumn, e.hint);
    }
    return text;
}

// Each place on its own, with its own message and hint.
std::vector<Diagnostic> diagnosticsOf(std::string_view text) {
    // Parses the text first, then hands the diagnostics both the raw bytes and what readProblem
    // made of them; this gives one diagnostic per place, with nothing merged.
    const testing::ReadProblem problem = testing::readProblem(text);
    return findDiagnosticsPlaceByPlace(text, problem);
}

// Shared by the two cases where a scheme line holds every name of the other scheme lines:
// "A,B,C,D,E" beside "A,B,C" and "A,D,E", and "A,,B" beside ",A" and "B,".
constexpr const char* kWholeRelationHint =
    "if the line states the relation itself, delete it: the other lines are its decomposition";

// One problem text and every diagnostic it must give, written in the order the test expects them.
struct SlipCase {
    const char* label;
    std::string problem;
    std::vector<Expected> diagnostics;
};

TEST(FindDiagnostics, SlipsGiveTheirDiagnosticsInFileOrder) {
    // In the shorthand rows, "ABC" and "ADE" also make every one-letter name of the dependencies
    // unknown, so one slip gives two shorthand and eight unknownName diagnostics; the hint on
    // 4:4-6 offers B,C because BC splits into names the schemes hold, while A alone has nothing to
    // offer.
    const SlipCase cases[] = {
        {"textbook shorthand: ABC for A,B,C",
         "ABC\nADE\n\nA->BC\nCD->E\nB->D\nE->A\n",
         {{Kind::shorthand, 1, 1, 4, "names are cut only at commas; did you mean A,B,C?"},
          {Kind::shorthand, 2, 1, 4, "names are cut only at commas; did you mean A,D,E?"},
          {Kind::unknownName, 4, 1, 2, ""},
          {Kind::unknownName, 4, 4, 6, "did you mean B,C?"},
          {Kind::unknownName, 5, 1, 3, "did you mean C,D?"},
          {Kind::unknownName, 5, 5, 6, ""},
          {Kind::unknownName, 6, 1, 2, ""},
          {Kind::unknownName, 6, 4, 5, ""},
          {Kind::unknownName, 7, 1, 2, ""},
          {Kind::unknownName, 7, 4, 5, ""}}},
        {"a typo in capital words is no shorthand",
         "CITY,STREET,ZIP\n\nCTIY->ZIP\n",
         {{Kind::unknownName, 3, 1, 5, ""}}},
        {"a dependency name run together from scheme names",
         "A,B,C\n\nA->BC\n",
         {{Kind::unknownName, 3, 4, 6, "did you mean B,C?"}}},
        {"multi-letter names run together, the shortest split",
         "City,Street,Zip\n\nCity,Street->StreetZip\n",
         {{Kind::unknownName, 3, 14, 23, "did you mean Street,Zip?"}}},
        {"the split into the fewest held names",
         "x,y,z\nxy,w\n\nxyz->w\n",
         {{Kind::unknownName, 4, 1, 4, "did you mean xy,z?"}}},
        {"a name in lower case",
         "A,B\n\na->B\n",
         {{Kind::unknownName, 3, 1, 2, "did you mean A?"}}},
        {"a name in mixed case",
         "StudentId,Name\n\nstudentid->Name\n",
         {{Kind::unknownName, 3, 1, 10, "did you mean StudentId?"}}},
        {"of held names that differ only in case, the first in name order",
         "city,City,Zip\n\nCITY->Zip\n",
         {{Kind::unknownName, 3, 1, 5, "did you mean City?"}}},
        {"a held name longer than every unknown one is still a piece of a split",
         "Street,Zip,LongHeldName\n\nStreetZip->LongHeldName\n",
         {{Kind::unknownName, 3, 1, 10, "did you mean Street,Zip?"}}},
        {"a name no scheme holds and nothing like it",
         "A,B\n\nA->Q\n",
         {{Kind::unknownName, 3, 4, 5, ""}}},
        {"spaces after commas and around the arrow",
         "A, B, C\nA, D, E\n\nA -> B, C\n",
         {{Kind::blankAroundName, 1, 3, 5,
           "spaces and tabs are part of a name; only commas separate names; did you mean B?"},
          {Kind::blankAroundName, 1, 6, 8,
           "spaces and tabs are part of a name; only commas separate names; did you mean C?"},
          {Kind::blankAroundName, 2, 3, 5,
           "spaces and tabs are part of a name; only commas separate names; did you mean D?"},
          {Kind::blankAroundName, 2, 6, 8,
           "spaces and tabs are part of a name; only commas separate names; did you mean E?"},
          {Kind::blankAroundName, 4, 1, 3, "did you mean A?"},
          {Kind::blankAroundName, 4, 5, 7,
           "spaces and tabs are part of a name; only commas separate names; did you mean B?"},
          {Kind::blankAroundName, 4, 8, 10,
           "spaces and tabs are part of a name; only commas separate names; did you mean C?"}}},
        {"a blank around a dependency name whose bare name a scheme holds",
         "A,B\n\nA->\tB\n",
         {{Kind::blankAroundName, 3, 4, 6, "did you mean B?"}}},
        {"a trailing blank in a scheme name the dependencies use bare",
         "A ,B\n\nA->B\n",
         {{Kind::blankAroundName, 1, 1, 3, "did you mean A?"},
          {Kind::unknownName, 3, 1, 2,
           "a scheme holds \"A \", whose blanks are part of the name; delete them there"}}},
        {"the empty line before the dependencies missing: said once",
         "A,B\nB,C\nA->B\nB->C\n",
         {{Kind::arrowInScheme, 3, 2, 4,
           "the dependencies go after an empty line; is it missing before line 3?"}}},
        {"no dependencies after the empty line",
         "A,B\nB,C\n\n",
         {{Kind::noDependencies, 3, 1, 1,
           "write the dependencies after the empty line, one per line, as A->B"}}},
        {"no dependencies and no empty line: at the end of the last scheme",
         "A,B\nB,C",
         {{Kind::noDependencies, 2, 4, 4,
           "write an empty line after the schemes, then the dependencies, one per line, as "
           "A->B"}}},
        {"an empty file",
         "",
         {{Kind::emptyProblem, 1, 1, 1,
           "write the schemes, one per line, an empty line, then the dependencies, one per line, "
           "as A->B"}}},
        {"an empty line first",
         "\nA->B\n",
         {{Kind::noSchemes, 1, 1, 1, "write the schemes, one per line, before the empty line"}}},
        {"a dependency line without an arrow",
         "A,B\n\nAB\n",
         {{Kind::noArrow, 3, 1, 3,
           "a dependency is its left side, \"->\" and its right side, as A->B"}}},
        {"an arrow written as =>",
         "A,B\n\nA=>B\n",
         {{Kind::noArrow, 3, 1, 5, "write the arrow as the two characters \"->\""}}},
        {"an arrow written as the arrow sign",
         "A,B\n\nA\xe2\x86\x92"
         "B\n",
         {{Kind::noArrow, 3, 1, 6, "write the arrow as the two characters \"->\""}}},
        {"a chain of arrows",
         "A,B,C\n\nA->B->C\n",
         {{Kind::severalArrows, 3, 5, 7, "write one dependency per line: A->B, then B->C"}}},
        {"two dependencies on one line: the second lhs starts after the comma",
         "A,B,C,X\n\nA->X,B->C\n",
         {{Kind::severalArrows, 3, 7, 9, "write one dependency per line: A->X, then B->C"}}},
        {"two dependencies on one line, several names on each side",
         "A,B,C,D,E\n\nA,B->C,D->E\n",
         {{Kind::severalArrows, 3, 9, 11, "write one dependency per line: A,B->C, then D->E"}}},
        {"a chain whose last rhs holds a comma",
         "A,B,C,D\n\nA->B->C,D\n",
         {{Kind::severalArrows, 3, 5, 7, "write one dependency per line: A->B, then B->C,D"}}},
        {"a chain, then a second dependency after a comma",
         "A,B,C,D,E\n\nA->B->C,D->E\n",
         {{Kind::severalArrows, 3, 5, 7,
           "write one dependency per line: A->B, then B->C, then D->E"}}},
        {"a comma right before the second arrow: no lhs to offer, so no hint",
         "A,X\n\nA->X,->C\n",
         {{Kind::severalArrows, 3, 6, 8, ""}}},
        {"commas that give the empty name",
         ",A\nA,,B\nB,\n\nA->B\n",
         {{Kind::emptyName, 1, 1, 2, "delete the comma"},
          {Kind::wholeRelation, 2, 1, 5, kWholeRelationHint},
          {Kind::emptyName, 2, 2, 4, "delete one of the commas"},
          {Kind::emptyName, 3, 2, 3, "delete the comma"}}},
        {"one slip among clean scheme lines: a comma first",
         "A,B\nB,C\n,C\n\nA->B\n",
         {{Kind::emptyName, 3, 1, 2, "delete the comma"}}},
        {"one slip among clean scheme lines: a comma last",
         "A,B\nC,\nB,C\n\nA->B\n",
         {{Kind::emptyName, 2, 2, 3, "delete the comma"}}},
        {"one slip among clean scheme lines: two commas",
         "A,B\nB,,C\n\nA->B\n",
         {{Kind::emptyName, 2, 2, 4, "delete one of the commas"}}},
        {"one slip among clean scheme lines: DEL",
         "A,B\nC\x7f\n\nA->B\n",
         {{Kind::controlByte, 2, 2, 3, ""}}},
        {"one slip among clean scheme lines: an arrow",
         "A,B\nB->C\n\nA->B\n",
         {{Kind::arrowInScheme, 2, 2, 4,
           "the dependencies go after an empty line: move the one of line 3 before line 2"}}},
        {"empty sides of the arrow",
         "A,B\n\n->B\nA->\n",
         {{Kind::emptyName, 3, 1, 3, "write the names that determine the right side before \"->\""},
          {Kind::emptyName, 4, 2, 4,
           "write the names that the left side determines after \"->\""}}},
        {"lines after the empty line that ends the dependencies",
         "A,B\n\nA->B\n\nB->A\n\nA->A\n",
         {{Kind::ignoredLines, 5, 1, 5,
           "the dependencies end at an empty line; delete the one on line 4 to read them"}}},
        {"empty lines at the end are no slip", "A,B\n\nA->B\n\n\n\n", {}},
        {"a line of blanks where the empty line should be",
         "A,B\n \nA->B\n",
         {{Kind::blankLine, 2, 1, 2, "an empty line holds nothing at all; delete the blanks"},
          {Kind::arrowInScheme, 3, 2, 4,
           "the dependencies go after an empty line; is it missing before line 3?"}}},
        {"a line of blanks among the dependencies",
         "A,B\n\nA->B\n\t\nB->A\n",
         {{Kind::blankLine, 4, 1, 2, "an empty line holds nothing at all; delete the blanks"}}},
        {"a carriage return of an old Mac line end",
         "A,B\rB,C\n\nA->B\n",
         {{Kind::controlByte, 1, 4, 5,
           "a carriage return ends a line only directly before a line feed"},
          {Kind::unknownName, 3, 4, 5, ""}}},
        {"a tab between names",
         "A\tB,C\n\nC->C\n",
         {{Kind::controlByte, 1, 2, 3, "only commas separate names"}}},
        {"CR LF line ends put no byte in a name", "A,B\r\n\r\nA->B\r\n", {}},
        {"columns count bytes, a two-byte letter as two",
         "\xc3\x89,B\n\nB->\xc3\x89,b\n",
         {{Kind::unknownName, 3, 7, 8, "did you mean B?"}}},
        // Slips that students bring from other tools and textbooks; each is one warning whose
        // hint is the line as it was meant, where there is one.
        {"a byte-order mark from a Windows editor",
         "\xef\xbb\xbf"
         "A,B\nB,C\n\nA->B\n",
         {{Kind::byteOrderMark, 1, 1, 4, "save the file as UTF-8 without a byte-order mark"},
          {Kind::unknownName, 4, 1, 2, ""}}},
        {"comment lines, read as a scheme and as a dependency",
         "# exercise 3\nA,B\n-- ex 3\n\nA->B\n// ex 3\n",
         {{Kind::commentLine, 1, 1, 13, "delete the line"},
          {Kind::commentLine, 3, 1, 8, "delete the line"},
          {Kind::commentLine, 6, 1, 8, "delete the line"}}},
        {"a name that only starts like a comment", "#id,A\n--x,B\n\n#id->A\n", {}},
        {"the relation typed beside its parts",
         "A,B,C,D,E\nA,B,C\nA,D,E\n\nA->B\n",
         {{Kind::wholeRelation, 1, 1, 10, kWholeRelationHint}}},
        {"schemes written as relations and sets",
         "R(A,B,C)\nR1 = {A, D}\n{B,C}\n\nA->B\n",
         {{Kind::notation, 1, 1, 9, "write A,B,C"},
          {Kind::notation, 2, 1, 12, "write A,D"},
          {Kind::notation, 3, 1, 6, "write B,C"},
          {Kind::unknownName, 5, 1, 2, ""}}},
        {"names separated by blanks, semicolons and full-width commas",
         "A B C\nC;D\nA\xef\xbc\x8c"
         "D\n\nA->B\nC->D\nA;C->D\n",
         {{Kind::notation, 1, 1, 6, "write A,B,C"},
          {Kind::notation, 2, 1, 4, "write C,D"},
          {Kind::notation, 3, 1, 6, "write A,D"},
          {Kind::unknownName, 5, 1, 2, ""},
          {Kind::unknownName, 5, 4, 5, ""},
          {Kind::unknownName, 6, 1, 2, ""},
          {Kind::unknownName, 6, 4, 5, ""},
          {Kind::notation, 7, 1, 7, "write A,C->D"}}},
        {"blanks inside a name the problem does not split", "Student name,Id\n\nId->Id\n", {}},
        {"an arrow with more than one dash",
         "A,B\n\nA-->B\nB--->A\n",
         {{Kind::notation, 3, 1, 6, "write A->B"}, {Kind::notation, 4, 1, 7, "write B->A"}}},
        {"dependencies separated by semicolons on one line",
         "A,B,C,D,E\n\nA->B,C; C,D->E; B->D\n",
         {{Kind::unknownName, 3, 6, 10, ""},
          {Kind::severalArrows, 3, 12, 14,
           "write one dependency per line: A->B,C, then C,D->E, then B->D"}}},
        {"a no-break space after a name, as some editors type it",
         "A\xc2\xa0,B\n\nA->B\n",
         {{Kind::blankAroundName, 1, 1, 4, "did you mean A?"},
          {Kind::unknownName, 3, 1, 2,
           "a scheme holds \"A\xc2\xa0\", whose blanks are part of the name; delete them there"}}},
        {"shorthand in small letters",
         "abc\nbd\n\na->b\nb->d\n",
         {{Kind::shorthand, 1, 1, 4, "names are cut only at commas; did you mean a,b,c?"},
          {Kind::shorthand, 2, 1, 3, "names are cut only at commas; did you mean b,d?"},
          {Kind::unknownName, 4, 1, 2, ""},
          {Kind::unknownName, 4, 4, 5, ""},
          {Kind::unknownName, 5, 1, 2, ""},
          {Kind::unknownName, 5, 4, 5, ""}}},
    };
    // Each row is checked on its own, and the label names the row in any failure.
    for (const SlipCase& row : cases) {
        // Place by place, so a slip made at several places is expected once for each place, not
        // merged.
        const std::vector<Diagnostic> found = diagnosticsOf(row.problem);
        // Only kinds, places and hints are compared here; the texts of the messages are checked in
        // MessagesNameWhatTheFileSays.
        EXPECT_EQ(shownAll(found), shownAll(row.diagnostics)) << row.label;
        // Every diagnostic, hinted or not, must still say something.
        for (const Diagnostic& diagnostic : found) {
            // An empty message fails even where the hint is empty, as for an unknown name that has
            // nothing like it.
            EXPECT_FALSE(diagnostic.message.empty()) << row.label;
        }
    }
}

// Checks the message text itself, for problems that each give exactly one diagnostic.
TEST(FindDiagnostics, MessagesNameWhatTheFileSays) {
    const struct {
        const char* label;
        std::string problem;
        std::string message;
    } cases[] = {
        {"unknown", "A,B\n\nA->BC\n", "no scheme holds the name \"BC\""},
        {"no arrow, and how the line is read", "A,B\n\nAB\n",
         "the dependency line holds no \"->\", so it is read as AB->B"},
        {"several arrows, and the name that holds the second", "A,B,D\n\nA->B->C,D\n",
         "the line holds a second \"->\", which is read as part of the name \"B->C\""},
        {"several arrows, the second after a comma", "A,B,C,X\n\nA->X,B->C\n",
         "the line holds a second \"->\", which is read as part of the name \"B->C\""},
        {"how many lines are never read", "A,B\n\nA->B\n\nB->A\nA->A\n",
         "2 lines after the empty line on line 4 are never read, from this one on"},
        {"a blank and no scheme holding the name", "A,B\n\nA ->B\n",
         "the name \"A \" ends with a space, and no scheme holds it"},
    };
    // Each row holds one slip, so the single message can be compared as it stands.
    for (const auto& row : cases) {
        // Place by place, as in the test above, so the single message is the one of that place.
        const std::vector<Diagnostic> found = diagnosticsOf(row.problem);
        // ASSERT_EQ leaves the whole test on the first row with other than one diagnostic, so
        // found[0] below is never read from an empty list.
        ASSERT_EQ(found.size(), 1U) << row.label;
        EXPECT_EQ(found[0].message, row.message) << row.label;
    }
}

// The hints' answers come from the pieces of the names asked about, or, when those would be many,
// from a dictionary of every scheme name: the same hints either way.
TEST(FindDiagnostics, HintsAreTheSameFromFewQuestionsAndFromMany) {
    const std::string schemes = "Zip,City\nStreet,Name\nX,Y\n\n";
    const std::string slips = "zip->CITY\nStreetName->zip \nName->Zipcity\n";
    // Twenty dependency lines, each naming sixty copies of one letter from 'a' to 't', none of
    // which any scheme holds or comes near.
    std::string manyLongNames;
    // They make 1200 bytes of names asked about, so that the hints come from the dictionary of
    // scheme names rather than from the pieces of the names.
    for (int i = 0; i < 20; ++i) {
        manyLongNames += std::string(60, static_cast<char>('a' + i)) + "->X\n";
    }
    const std::string expected = shown(Kind::unknownName, 5, 1, 4, "did you mean Zip?") +
                                 shown(Kind::unknownName, 5, 6, 10, "did you mean City?") +
                                 shown(Kind::unknownName, 6, 1, 11, "did you mean Street,Name?") +
                                 shown(Kind::blankAroundName, 6, 13, 17, "did you mean zip?") +
                                 shown(Kind::unknownName, 7, 7, 14, "did you mean Zip,City?");
    // Only the slips, so few names are asked about.
    const std::string few = shownAll(diagnosticsOf(schemes + slips));
    // These hints are the ones the many-names run below must also give.
    EXPECT_EQ(few, expected);
    // The long lines come after the slips, so their diagnostics follow the expected ones in file
    // order.
    const std::string many = shownAll(diagnosticsOf(schemes + slips + manyLongNames));
    // Only the prefix is compared, because each long line adds an unknownName of its own after it.
    EXPECT_EQ(many.substr(0, expected.size()), expected);
}

// A slip made at many places is one diagnostic, at its first place, with every place listed and
// the same corrections as its places one by one.
TEST(FindDiagnostics, ASlipAtManyPlacesIsSaidOnce) {
    // Each row gives the merged diagnostics, one string each, in the order findDiagnostics returns
    // them.
    const struct {
        const char* label;
        std::string problem;
        // Each diagnostic as "kind line:column places hint".
        std::vector<std::string> said;
    } cases[] = {
        {"a blank after every comma",
         "A, B, C\nA, D, E\n\nA -> B, C\n",
         {"blank-around-name 1:3 7 only commas separate names; write A,B,C, and correct the "
          "other lines alike"}},
        {"two schemes run together, and the letters the dependencies name",
         "ABC\nADE\n\nA->BC\nCD->E\nB->D\nE->A\n",
         {"shorthand 1:1 10 names are cut only at commas; write A,B,C, and correct the other "
          "lines alike"}},
        {"unknown names of one line, and one of another",
         "A,B\n\nA->x,y,z\nB->w\n",
         {"unknown-name 3:4 3 ", "unknown-name 4:4 1 "}},
        {"every scheme in relation notation",
         "R1(A,B)\nR2(B,C)\n\nA->B\n",
         {"notation 1:1 2 write A,B, and correct the other lines alike", "unknown-name 4:1 2 "}},
        {"comment lines",
         "# ex. 3\n# part a\nA,B\n\nA->B\n",
         {"comment-line 1:1 2 delete the lines"}},
    };
    // For every row, the merged diagnostics must carry the same corrections as the place-by-place
    // ones.
    for (const auto& row : cases) {
        // Both calls below use the same parse of the text.
        const testing::ReadProblem problem = testing::readProblem(row.problem);
        // This function merges a slip made at several places into one diagnostic, unlike
        // diagnosticsOf.
        const std::vector<Diagnostic> said = findDiagnostics(row.problem, problem);
        // Each string is built as the rows write them: kind, line:column, the count of places,
        // then the hint.
        std::vector<std::string> shown;
        for (const Diagnostic& d : said) {
            // The count is morePlaces.size() plus 1 for the first place itself; "blank-around-name
            // 1:3 7" covers the seven places that the blank-after-comma row lists one by one
            // above, and the shorthand row counts 10, its two shorthand places and the eight
            // unknown names they cause.
            shown.push_back(std::string(kindName(d.kind)) + " " + std::to_string(d.line) + ":" +
                            std::to_string(d.column) + " " +
                            std::to_string(d.morePlaces.size() + 1) + " " + d.hint);
        }
        EXPECT_EQ(shown, row.said) << row.label;
        // Applying the merged diagnostics must give the same text as applying those of every
        // place, so that merging loses no correction and adds none.
        EXPECT_EQ(applyCorrections(row.problem, said),
                  applyCorrections(row.problem, findDiagnosticsPlaceByPlace(row.problem, problem)))
            << row.label;
    }
    // A slip at one place keeps the message of its place.
    const std::string one = "A,B\n\nA->Q\n";
    const std::vector<Diagnostic> said = findDiagnostics(one, testing::readProblem(one));
    // Stops the test before said[0] is read if the slip was not said exactly once.
    ASSERT_EQ(said.size(), 1U);
    // The message names the place rather than speaking of a slip made at several places.
    EXPECT_EQ(said[0].message, "no scheme holds the name \"Q\"");
}

// Textbook problems as they are written, and the bundled examples: no diagnostic at all.
TEST(FindDiagnostics, WellFormedProblemsGiveNone) {
    // Each row is a problem with nothing to report, among them names with #, _ and UTF-8 bytes, CR
    // LF line ends and a last line with no line feed.
    const struct {
        const char* label;
        std::string problem;
    } cases[] = {
        {"abc split on a", "A,B\nA,C\n\nA->B\nB->C\n"},
        {"abc split on b", "A,B\nB,C\n\nA->B\nB->C\n"},
        {"city street zip", "Street,Zip\nCity,Zip\n\nCity,Street->Zip\nZip->City\n"},
        {"cycle through schemes", "A,B\nB,C\nC,D\n\nA->B\nB->C\nC->D\nD->A\n"},
        {"lots, names with # and _",
         "Property_id,Area,Lot#\nArea,County_name\nArea,Price\nCounty_name,Tax_rate\n\n"
         "Property_id->Lot#,County_name,Area\nCounty_name,Lot#->Property_id,Area\n"
         "County_name->Tax_rate\nArea->Price\nArea->County_name\n"},
        {"student course grade",
         "StudentId,StudentName\nCourseId,CourseTitle\nStudentId,CourseId,Grade\n\n"
         "StudentId->StudentName\nCourseId->CourseTitle\nStudentId,CourseId->Grade\n"},
        {"scheme names that no dependency mentions", "A,B,C,D\nD,E\n\nA->B\n"},
        {"repeated schemes and dependencies", "A,B\nA,B\nB,C\n\nA->B\nA->B\nB->C\n"},
        {"dependencies with many names",
         "A,B,C,D,E,F,G,H\nH,I,J\n\nA,B,C,D->E,F,G,H\nH->I,J\nA,B,C,D,E,F,G->H,I,J\n"},
        {"lower-case and digit names",
         "emp_no,dept_no\ndept_no,mgr_no\n\nemp_no->dept_no\n"
         "dept_no->mgr_no\n"},
        {"one-letter capitals, one scheme holding all", "A,B,C,D,E\n\nA->B\nB,C->D\nD->E\n"},
        {"capital words run into each other as schemes hold them", "AB,C\nCD,E\n\nAB->C\nCD->E\n"},
        {"CR LF line ends", "A,B\r\nB,C\r\n\r\nA->B\r\nB->C\r\n"},
        {"no final line end", "A,B\nB,C\n\nA->B\nB->C"},
        {"UTF-8 names", "\xc3\x89l\xc3\xa8ve,Cours\n\n\xc3\x89l\xc3\xa8ve->Cours\n"},
        {"a trivial dependency", "A,B\n\nA,B->A\n"},
    };
    // Compared with the empty string, so any diagnostic that turns up is printed in the failure
    // with its kind, place and hint.
    for (const auto& row : cases) {
        EXPECT_EQ(shownAll(diagnosticsOf(row.problem)), "") << row.label;
    }
}

}  // namespace
}  // namespace fdpreserve
