// writeTextReport: the whole report for small problems of every kind of block.
#include "writers/text_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "support/failing_stream_buf.h"
#include "support/problem_text.h"

namespace fdpreserve {
namespace {

using namespace std::string_literals;
using testing::ReadProblem;
using testing::readProblem;

// Runs one problem text through the whole path a test sees: readProblem parses it, a Report is
// built over it, and writeTextReport prints it into a string. Each case therefore compares every
// byte of the output, blank lines and the final newline included. With PassTrace::omitted no "the
// passes" lines appear in any expectation; the later test turns them on with PassTrace::included.
std::string reportFor(const std::string& problemText) {
    // The text may be empty: the last case passes "" and gets only the summary and the
    // lossless-join verdict.
    const ReadProblem problem = readProblem(problemText);
    // The braces leave the report's second argument empty. The web bindings pass the result of
    // findDiagnostics in that place, so the expected texts here carry no diagnostics.
    Report report(problem, {}, PassTrace::omitted);
    // An in-memory stream, so the report can be returned and compared whole.
    std::ostringstream out;
    writeTextReport(report, out);
    return out.str();
}

// One row of the table: the input, its exact expected report, and a label. The loop streams the
// label into the failure message, so a mismatch names its case.
struct ReportCase {
    // Shown only when a case fails. It points to a string literal, which lives for the whole run.
    const char* label;
    std::string problem;
    // The exact report, compared to the byte. The cases pin where tables turn into words. A
    // counterexample of 3 or 4 names, or with a 16-column name, is drawn as a table, while one of
    // 10 names, or with a 17-column name, is told in a sentence. The chase tableau of the
    // 17-column case likewise becomes a list of what each row lacks, while the 10-name tableau
    // stays a table.
    std::string report;
};

// Every expected report keeps one order: the summary line, a block per scheme in file order, a
// block per dependency in file order, then the lossless-join block. Each block is followed by a
// blank line except the last. With no schemes the scheme blocks are left out, as the case with an
// empty first line and the empty problem show.
TEST(WriteTextReport, WholeReports) {
    // Across the cases names are sorted and kept once ("C,B,A,C" shows as A,B,C, and B,A,A->C as
    // A,B->C). The order agrees with the raw bytes before escaping: the empty name comes first,
    // the two-quote name (shown \x22\x22) before A, and the name starting with a backslash (shown
    // \x5c...) after A. Names that appear only in dependencies still count in the summary: A,B
    // with A,X->B gives 3 names.
    const ReportCase cases[] = {
        {"held by one scheme, and lost with a drawn counterexample", "A,B\nA,C\n\nA->B\nB->C\n",
         "2 schemes, 3 names, 2 dependencies, 1 lost: not preserved\n"
         "\n"
         "the scheme A,B (line 1)\n"
         "  projected dependencies:\n"
         "    A->B\n"
         "  keys: {A}\n"
         "  normal form: BCNF\n"
         "\n"
         "the scheme A,C (line 2)\n"
         "  projected dependencies:\n"
         "    A->C\n"
         "  keys: {A}\n"
         "  normal form: BCNF\n"
         "\n"
         "line 4: A->B is preserved: the scheme A,B (line 1) holds it\n"
         "\n"
         "line 5: B->C is lost\n"
         "  from {B} the schemes reach only {B}; missing: {C}\n"
         "  adding the scheme B,C would preserve it; that scheme is in BCNF\n"
         "  counterexample: two rows that agree on {B} and differ on every other name satisfy\n"
         "  every dependency that holds inside the schemes, yet break B->C:\n"
         "    A  B  C\n"
         "    0  0  0\n"
         "    1  0  1\n"
         "\n"
         "lossless join: yes\n"
         "  the chase (a row per scheme, numbered by its line) in 1 step:\n"
         "  A->B (line 4): rows 1 and 2 agree on {A}, so row 2 gets a for B\n"
         "  row 2 now holds a for every name\n"
         "  two schemes: their common names {A} determine {B}, line 1 less line 2: lossless\n"},
        {"a derivation through two schemes, with their lines", "B,C\nA,B\n\nC->A\nC->B\nB->A\n",
         "2 schemes, 3 names, 3 dependencies, 0 lost: preserved\n"
         "\n"
         "the scheme B,C (line 1)\n"
         "  projected dependencies:\n"
         "    C->B\n"
         "  keys: {C}\n"
         "  normal form: BCNF\n"
         "\n"
         "the scheme A,B (line 2)\n"
         "  projected dependencies:\n"
         "    B->A\n"
         "  keys: {B}\n"
         "  normal form: BCNF\n"
         "\n"
         "line 4: C->A is preserved in 2 steps\n"
         "  the scheme B,C (line 1): from {C} adds {B}\n"
         "  the scheme A,B (line 2): from {B} adds {A}\n"
         "\n"
         "line 5: C->B is preserved: the scheme B,C (line 1) holds it\n"
         "\n"
         "line 6: B->A is preserved: the scheme A,B (line 2) holds it\n"
         "\n"
         "lossless join: yes\n"
         "  the chase (a row per scheme, numbered by its line) in 1 step:\n"
         "  B->A (line 6): rows 1 and 2 agree on {B}, so row 1 gets a for A\n"
         "  row 1 now holds a for every name\n"
         "  two schemes: their common names {B} determine {A}, line 2 less line 1: lossless\n"},
        {"one step that does not start from the whole lhs is shown as a step",
         "A,B\n\nA,X->B\nA->B\n",
         "1 scheme, 3 names, 2 dependencies, 0 lost: preserved\n"
         "\n"
         "the scheme A,B (line 1)\n"
         "  projected dependencies:\n"
         "    A->B\n"
         "  keys: {A}\n"
         "  normal form: BCNF\n"
         "\n"
         "line 3: A,X->B is preserved in 1 step\n"
         "  the scheme A,B (line 1): from {A} adds {B}\n"
         "\n"
         "line 4: A->B is preserved: the scheme A,B (line 1) holds it\n"
         "\n"
         "lossless join: no\n"
         "  no scheme holds {X}, so no row can get a for every name\n"
         "  the chase ends without a row of a: its final tableau satisfies every dependency,\n"
         "  yet the join of its projections adds the row of a's (a row per scheme line;\n"
         "  bN a symbol that rows share, \xc2\xb7 a symbol of one row):\n"
         "    line  A  B  X\n"
         "    1     a  a  \xc2\xb7\n"},
        {"names in name order, each once, not as the lines write them", "C,B,A,C\n\nB,A,A->C\n",
         "1 scheme, 3 names, 1 dependency, 0 lost: preserved\n"
         "\n"
         "the scheme A,B,C (line 1)\n"
         "  projected dependencies:\n"
         "    A,B->C\n"
         "  keys: {A,B}\n"
         "  normal form: BCNF\n"
         "\n"
         "line 3: A,B->C is preserved: the scheme A,B,C (line 1) holds it\n"
         "\n"
         "lossless join: yes\n"
         "  row 1 holds a for every name from the start: its scheme holds them all\n"},
        {"rhs inside lhs, and no schemes: the dependencies start on line 2", "\nA,B->A\n",
         "0 schemes, 2 names, 1 dependency, 0 lost: preserved\n"
         "\n"
         "line 2: A,B->A is preserved: its right side lies in its left side\n"
         "\n"
         "lossless join: no\n"
         "  there is no scheme, so no row to hold a for every name\n"},
        {"wide columns line up under their names", "City,Zip\nStreet,Zip\n\nCity,Street->Zip\n",
         "2 schemes, 3 names, 1 dependency, 1 lost: not preserved\n"
         "\n"
         "the scheme City,Zip (line 1)\n"
         "  projected dependencies: none\n"
         "  keys: {City,Zip}\n"
         "  normal form: BCNF\n"
         "\n"
         "the scheme Street,Zip (line 2)\n"
         "  projected dependencies: none\n"
         "  keys: {Street,Zip}\n"
         "  normal form: BCNF\n"
         "\n"
         "line 4: City,Street->Zip is lost\n"
         "  from {City,Street} the schemes reach only {City,Street}; missing: {Zip}\n"
         "  adding the scheme City,Street,Zip would preserve it; that scheme is in BCNF\n"
         "  counterexample: two rows that agree on {City,Street} and differ on every other name "
         "satisfy\n"
         "  every dependency that holds inside the schemes, yet break City,Street->Zip:\n"
         "    City  Street  Zip\n"
         "    0     0       0\n"
         "    0     0       1\n"
         "\n"
         "lossless join: no\n"
         "  the chase ends without a row of a: its final tableau satisfies every dependency,\n"
         "  yet the join of its projections adds the row of a's (a row per scheme line;\n"
         "  bN a symbol that rows share, \xc2\xb7 a symbol of one row):\n"
         "    line  City  Street  Zip\n"
         "    1     a     \xc2\xb7       a\n"
         "    2     \xc2\xb7     a       a\n"
         "  two schemes: their common names {Zip} determine neither {City} (line 1 less line 2)\n"
         "  nor {Street} (line 2 less line 1): lossy\n"},
        // The names are 名前 and 項目, two columns each on a terminal.
        {"names of wide characters: the tables line up two columns a character",
         "\xe5\x90\x8d\xe5\x89\x8d,A\nA,\xe9\xa0\x85\xe7\x9b\xae\n\n\xe9\xa0\x85\xe7\x9b\xae->"
         "\xe5\x90\x8d\xe5\x89\x8d\n",
         "2 schemes, 3 names, 1 dependency, 1 lost: not preserved\n"
         "\n"
         "the scheme A,\xe5\x90\x8d\xe5\x89\x8d (line 1)\n"
         "  projected dependencies: none\n"
         "  keys: {A,\xe5\x90\x8d\xe5\x89\x8d}\n"
         "  normal form: BCNF\n"
         "\n"
         "the scheme A,\xe9\xa0\x85\xe7\x9b\xae (line 2)\n"
         "  projected dependencies: none\n"
         "  keys: {A,\xe9\xa0\x85\xe7\x9b\xae}\n"
         "  normal form: BCNF\n"
         "\n"
         "line 4: \xe9\xa0\x85\xe7\x9b\xae->\xe5\x90\x8d\xe5\x89\x8d is lost\n"
         "  from {\xe9\xa0\x85\xe7\x9b\xae} the schemes reach only {\xe9\xa0\x85\xe7\x9b\xae}; "
         "missing: {\xe5\x90\x8d\xe5\x89\x8d}\n"
         "  adding the scheme \xe5\x90\x8d\xe5\x89\x8d,\xe9\xa0\x85\xe7\x9b\xae would preserve it; "
         "that scheme is in BCNF\n"
         "  counterexample: two rows that agree on {\xe9\xa0\x85\xe7\x9b\xae} and differ on every "
         "other name satisfy\n"
         "  every dependency that holds inside the schemes, yet break "
         "\xe9\xa0\x85\xe7\x9b\xae->\xe5\x90\x8d\xe5\x89\x8d:\n"
         "    A  \xe5\x90\x8d\xe5\x89\x8d  \xe9\xa0\x85\xe7\x9b\xae\n"
         "    0  0     0\n"
         "    1  1     0\n"
         "\n"
         "lossless join: no\n"
         "  the chase ends without a row of a: its final tableau satisfies every dependency,\n"
         "  yet the join of its projections adds the row of a's (a row per scheme line;\n"
         "  bN a symbol that rows share, \xc2\xb7 a symbol of one row):\n"
         "    line  A  \xe5\x90\x8d\xe5\x89\x8d  \xe9\xa0\x85\xe7\x9b\xae\n"
         "    1     a  a     \xc2\xb7\n"
         "    2     a  \xc2\xb7     a\n"
         "  two schemes: their common names {A} determine neither {\xe5\x90\x8d\xe5\x89\x8d} (line "
         "1 less line 2)\n"
         "  nor {\xe9\xa0\x85\xe7\x9b\xae} (line 2 less line 1): lossy\n"},
        {"more names than a table holds: the counterexample in words",
         "A,B,C,D,E,F,G,H,I\n\nA->J\n",
         "1 scheme, 10 names, 1 dependency, 1 lost: not preserved\n"
         "\n"
         "the scheme A,B,C,D,E,F,G,H,I (line 1)\n"
         "  projected dependencies: none\n"
         "  keys: {A,B,C,D,E,F,G,H,I}\n"
         "  normal form: BCNF\n"
         "\n"
         "line 3: A->J is lost\n"
         "  from {A} the schemes reach only {A}; missing: {J}\n"
         "  adding the scheme A,J would preserve it; that scheme is in BCNF\n"
         "  counterexample: two rows that agree on {A} and differ on every other name satisfy\n"
         "  every dependency that holds inside the schemes, yet break A->J:\n"
         "    one row is 0 for every name, the other 0 for {A} and 1 for the 9 other names.\n"
         "\n"
         "lossless join: no\n"
         "  no scheme holds {J}, so no row can get a for every name\n"
         "  the chase ends without a row of a: its final tableau satisfies every dependency,\n"
         "  yet the join of its projections adds the row of a's (a row per scheme line;\n"
         "  bN a symbol that rows share, \xc2\xb7 a symbol of one row):\n"
         "    line  A  B  C  D  E  F  G  H  I  J\n"
         "    1     a  a  a  a  a  a  a  a  a  \xc2\xb7\n"},
        {"a name of 16 columns still fits the table", "A\n\nA->ABCDEFGHIJKLMNOP\n",
         "1 scheme, 2 names, 1 dependency, 1 lost: not preserved\n"
         "\n"
         "the scheme A (line 1)\n"
         "  projected dependencies: none\n"
         "  keys: {A}\n"
         "  normal form: BCNF\n"
         "\n"
         "line 3: A->ABCDEFGHIJKLMNOP is lost\n"
         "  from {A} the schemes reach only {A}; missing: {ABCDEFGHIJKLMNOP}\n"
         "  adding the scheme A,ABCDEFGHIJKLMNOP would preserve it; that scheme is in BCNF\n"
         "  counterexample: two rows that agree on {A} and differ on every other name satisfy\n"
         "  every dependency that holds inside the schemes, yet break A->ABCDEFGHIJKLMNOP:\n"
         "    A  ABCDEFGHIJKLMNOP\n"
         "    0  0\n"
         "    0  1\n"
         "\n"
         "lossless join: no\n"
         "  no scheme holds {ABCDEFGHIJKLMNOP}, so no row can get a for every name\n"
         "  the chase ends without a row of a: its final tableau satisfies every dependency,\n"
         "  yet the join of its projections adds the row of a's (a row per scheme line;\n"
         "  bN a symbol that rows share, \xc2\xb7 a symbol of one row):\n"
         "    line  A  ABCDEFGHIJKLMNOP\n"
         "    1     a  \xc2\xb7\n"},
        {"a name of 17 columns: the counterexample in words, however few the names",
         "A\n\nA->ABCDEFGHIJKLMNOPQ\n",
         "1 scheme, 2 names, 1 dependency, 1 lost: not preserved\n"
         "\n"
         "the scheme A (line 1)\n"
         "  projected dependencies: none\n"
         "  keys: {A}\n"
         "  normal form: BCNF\n"
         "\n"
         "line 3: A->ABCDEFGHIJKLMNOPQ is lost\n"
         "  from {A} the schemes reach only {A}; missing: {ABCDEFGHIJKLMNOPQ}\n"
         "  adding the scheme A,ABCDEFGHIJKLMNOPQ would preserve it; that scheme is in BCNF\n"
         "  counterexample: two rows that agree on {A} and differ on every other name satisfy\n"
         "  every dependency that holds inside the schemes, yet break A->ABCDEFGHIJKLMNOPQ:\n"
         "    one row is 0 for every name, the other 0 for {A} and 1 for the 1 other name.\n"
         "\n"
         "lossless join: no\n"
         "  no scheme holds {ABCDEFGHIJKLMNOPQ}, so no row can get a for every name\n"
         "  the chase ends without a row of a: its final tableau satisfies every dependency,\n"
         "  yet the join of its projections adds the row of a's;\n"
         "  its 1 row (one per scheme line) lack a for:\n"
         "    row 1: all but {A}\n"},
        {"control bytes escaped, the empty name shown as \"\", also as a column",
         "A\tB,\0\n\n,A\tB->\rC\n"s,
         "1 scheme, 4 names, 1 dependency, 1 lost: not preserved\n"
         "\n"
         "the scheme \\x00,A\\x09B (line 1)\n"
         "  projected dependencies: none\n"
         "  keys: {\\x00,A\\x09B}\n"
         "  normal form: BCNF\n"
         "\n"
         "line 3: \"\",A\\x09B->\\x0dC is lost\n"
         "  from {\"\",A\\x09B} the schemes reach only {\"\",A\\x09B}; missing: {\\x0dC}\n"
         "  adding the scheme \"\",\\x0dC,A\\x09B would preserve it; that scheme is in BCNF\n"
         "  counterexample: two rows that agree on {\"\",A\\x09B} and differ on every other name "
         "satisfy\n"
         "  every dependency that holds inside the schemes, yet break \"\",A\\x09B->\\x0dC:\n"
         "    \"\"  \\x00  \\x0dC  A\\x09B\n"
         "    0   0     0      0\n"
         "    0   1     1      0\n"
         "\n"
         "lossless join: no\n"
         "  no scheme holds {\"\",\\x0dC}, so no row can get a for every name\n"
         "  the chase ends without a row of a: its final tableau satisfies every dependency,\n"
         "  yet the join of its projections adds the row of a's (a row per scheme line;\n"
         "  bN a symbol that rows share, \xc2\xb7 a symbol of one row):\n"
         "    line  \"\"  \\x00  \\x0dC  A\\x09B\n"
         "    1     \xc2\xb7   a     \xc2\xb7      a\n"},
        {"the empty name missing, in the repair and in the rhs", "B,A\n\nA->,\n",
         "1 scheme, 3 names, 1 dependency, 1 lost: not preserved\n"
         "\n"
         "the scheme A,B (line 1)\n"
         "  projected dependencies: none\n"
         "  keys: {A,B}\n"
         "  normal form: BCNF\n"
         "\n"
         "line 3: A->\"\" is lost\n"
         "  from {A} the schemes reach only {A}; missing: {\"\"}\n"
         "  adding the scheme \"\",A would preserve it; that scheme is in BCNF\n"
         "  counterexample: two rows that agree on {A} and differ on every other name satisfy\n"
         "  every dependency that holds inside the schemes, yet break A->\"\":\n"
         "    \"\"  A  B\n"
         "    0   0  0\n"
         "    1   0  1\n"
         "\n"
         "lossless join: no\n"
         "  no scheme holds {\"\"}, so no row can get a for every name\n"
         "  the chase ends without a row of a: its final tableau satisfies every dependency,\n"
         "  yet the join of its projections adds the row of a's (a row per scheme line;\n"
         "  bN a symbol that rows share, \xc2\xb7 a symbol of one row):\n"
         "    line  \"\"  A  B\n"
         "    1     \xc2\xb7   a  a\n"},
        {"the empty name in a derivation step", "B,\nA,B\n\n->A\n->B\nB->A\n",
         "2 schemes, 3 names, 3 dependencies, 0 lost: preserved\n"
         "\n"
         "the scheme \"\",B (line 1)\n"
         "  projected dependencies:\n"
         "    \"\"->B\n"
         "  keys: {\"\"}\n"
         "  normal form: BCNF\n"
         "\n"
         "the scheme A,B (line 2)\n"
         "  projected dependencies:\n"
         "    B->A\n"
         "  keys: {B}\n"
         "  normal form: BCNF\n"
         "\n"
         "line 4: \"\"->A is preserved in 2 steps\n"
         "  the scheme \"\",B (line 1): from {\"\"} adds {B}\n"
         "  the scheme A,B (line 2): from {B} adds {A}\n"
         "\n"
         "line 5: \"\"->B is preserved: the scheme \"\",B (line 1) holds it\n"
         "\n"
         "line 6: B->A is preserved: the scheme A,B (line 2) holds it\n"
         "\n"
         "lossless join: yes\n"
         "  the chase (a row per scheme, numbered by its line) in 1 step:\n"
         "  B->A (line 6): rows 1 and 2 agree on {B}, so row 1 gets a for A\n"
         "  row 1 now holds a for every name\n"
         "  two schemes: their common names {B} determine {A}, line 2 less line 1: lossless\n"},
        {"a name of two quotes escaped, so that it never reads as the empty name",
         "\"\",\n\n\"\"->A\n",
         "1 scheme, 3 names, 1 dependency, 1 lost: not preserved\n"
         "\n"
         "the scheme \"\",\\x22\\x22 (line 1)\n"
         "  projected dependencies: none\n"
         "  keys: {\"\",\\x22\\x22}\n"
         "  normal form: BCNF\n"
         "\n"
         "line 3: \\x22\\x22->A is lost\n"
         "  from {\\x22\\x22} the schemes reach only {\\x22\\x22}; missing: {A}\n"
         "  adding the scheme \\x22\\x22,A would preserve it; that scheme is in BCNF\n"
         "  counterexample: two rows that agree on {\\x22\\x22} and differ on every other name "
         "satisfy\n"
         "  every dependency that holds inside the schemes, yet break \\x22\\x22->A:\n"
         "    \"\"  \\x22\\x22  A\n"
         "    0   0         0\n"
         "    1   0         1\n"
         "\n"
         "lossless join: no\n"
         "  no scheme holds {A}, so no row can get a for every name\n"
         "  the chase ends without a row of a: its final tableau satisfies every dependency,\n"
         "  yet the join of its projections adds the row of a's (a row per scheme line;\n"
         "  bN a symbol that rows share, \xc2\xb7 a symbol of one row):\n"
         "    line  \"\"  \\x22\\x22  A\n"
         "    1     a   a         \xc2\xb7\n"},
        {"a name of two quotes and a name spelled like its escape, each shown its own way",
         "A,\"\"\n\nA->\"\"\nA->\\x22\\x22\n",
         "1 scheme, 3 names, 2 dependencies, 1 lost: not preserved\n"
         "\n"
         "the scheme \\x22\\x22,A (line 1)\n"
         "  projected dependencies:\n"
         "    A->\\x22\\x22\n"
         "  keys: {A}\n"
         "  normal form: BCNF\n"
         "\n"
         "line 3: A->\\x22\\x22 is preserved: the scheme \\x22\\x22,A (line 1) holds it\n"
         "\n"
         "line 4: A->\\x5cx22\\x5cx22 is lost\n"
         "  the scheme \\x22\\x22,A (line 1): from {A} adds {\\x22\\x22}\n"
         "  from {A} the schemes reach only {\\x22\\x22,A}; missing: {\\x5cx22\\x5cx22}\n"
         "  adding the scheme A,\\x5cx22\\x5cx22 would preserve it; that scheme is in BCNF\n"
         "  counterexample: two rows that agree on {\\x22\\x22,A} and differ on every other name "
         "satisfy\n"
         "  every dependency that holds inside the schemes, yet break A->\\x5cx22\\x5cx22:\n"
         "    \\x22\\x22  A  \\x5cx22\\x5cx22\n"
         "    0         0  0\n"
         "    0         0  1\n"
         "\n"
         "lossless join: no\n"
         "  no scheme holds {\\x5cx22\\x5cx22}, so no row can get a for every name\n"
         "  the chase ends without a row of a: its final tableau satisfies every dependency,\n"
         "  yet the join of its projections adds the row of a's (a row per scheme line;\n"
         "  bN a symbol that rows share, \xc2\xb7 a symbol of one row):\n"
         "    line  \\x22\\x22  A  \\x5cx22\\x5cx22\n"
         "    1     a         a  \xc2\xb7\n"},
        {"a scheme below 3NF says so, with the dependency that shows it, and never \"none\"",
         "A,B,C\n\nA->B\nB->C\n",
         "1 scheme, 3 names, 2 dependencies, 0 lost: preserved\n"
         "\n"
         "the scheme A,B,C (line 1)\n"
         "  projected dependencies:\n"
         "    A->B\n"
         "    B->C\n"
         "  keys: {A}\n"
         "  normal form: not 3NF: B->C: B is not a key of A,B,C and C is in no key\n"
         "\n"
         "line 3: A->B is preserved: the scheme A,B,C (line 1) holds it\n"
         "\n"
         "line 4: B->C is preserved: the scheme A,B,C (line 1) holds it\n"
         "\n"
         "lossless join: yes\n"
         "  row 1 holds a for every name from the start: its scheme holds them all\n"},
        {"empty problem: the summary alone", "",
         "0 schemes, 0 names, 0 dependencies, 0 lost: preserved\n"
         "\n"
         "lossless join: no\n"
         "  there is no scheme, so no row to hold a for every name\n"},
    };
    // EXPECT_EQ rather than ASSERT_EQ, so a failing case does not stop the loop and every mismatch
    // in the table is reported in one run.
    for (const ReportCase& row : cases) {
        EXPECT_EQ(reportFor(row.problem), row.report) << row.label;
    }
}

// What depends on the lhs alone is said once per lhs: the counterexample of a lost dependency
// and the passes of a traced one; a later dependency of that lhs refers to the line that said it.
TEST(WriteTextReport, ALaterDependencyOfOneLhsRefersToTheFirst) {
    const ReadProblem problem = readProblem("A,B\nC,D\n\nA->C\nA->D\nC->D\nC->D\n");
    // Unlike reportFor this uses PassTrace::included, so the passes are written and the references
    // back to them can be checked.
    Report report(problem, {}, PassTrace::included);
    std::ostringstream out;
    writeTextReport(report, out);
    // The report is copied out once; the lambda below searches this copy.
    const std::string text = out.str();
    const auto block = [&](const std::string& head) {
        const std::size_t at = text.find(head);
        return at == std::string::npos ? std::string()
                                       : text.substr(at, text.find("\n\n", at) - at);
    };
    EXPECT_EQ(block("line 5:"),
              "line 5: A->D is lost\n"
              "  from {A} the schemes reach only {A}; missing: {D}\n"
              "  adding the scheme A,D would preserve it; that scheme is in BCNF\n"
              "  counterexample: the two rows of line 4 break it too\n"
              "  the passes: those of line 4");
    EXPECT_EQ(block("line 7:"),
              "line 7: C->D is preserved: the scheme C,D (line 2) holds it\n"
              "  the passes: those of line 6");
    // The first of each says it whole.
    EXPECT_NE(block("line 4:").find("counterexample: two rows that agree on {A}"),
              std::string::npos);
    EXPECT_NE(block("line 6:").find("  the passes, from result = {C}:\n"), std::string::npos);
}

// Writes a report of 1000 dependency lines into a stream over a FailingStreamBuf built with 100,
// then checks only the outcome. The stream must end up failed, the start of the summary must have
// got through, and the report must have made at most 1010 explanations.
TEST(WriteTextReport, StopsOnceTheOutputFails) {
    // One scheme A,B, then the blank line that ends the schemes. Every dependency line after it is
    // the same B->A, which that scheme holds.
    std::string text = "A,B\n\n";
    // Each pass appends 5 bytes, so the problem text is 1005 bytes long and the report would have
    // 1000 dependency blocks.
    for (int i = 0; i < 1000; ++i) {
        text += "B->A\n";
    }
    const ReadProblem problem = readProblem(text);
    // Kept as a named object because explanationsMade is read from it after writing.
    Report report(problem, {}, PassTrace::omitted, 0);
    testing::FailingStreamBuf buffer(100);
    // The ostream writes through the test buffer; the checks below read back with text() what
    // reached it.
    std::ostream out(&buffer);
    // Nothing is returned; the result is read from the stream state and the buffer.
    writeTextReport(report, out);
    // An ostream converts to false once failbit or badbit is set, so this checks that the failed
    // writing shows in the stream state.
    EXPECT_FALSE(out);
    // The first 20 bytes are the head of the summary: the scheme and name counts, up to the first
    // digit of the dependency count. The check passes whatever follows that digit.
    EXPECT_EQ(buffer.text().substr(0, 20), "1 scheme, 2 names, 1");
    // 1000 dependency lines plus a margin of 10. The bound allows about one explanation per
    // dependency line and no more, even though most of the report never reaches the buffer.
    EXPECT_LE(report.explanationsMade(), 1000U + 10U);
}

}  // namespace
}  // namespace fdpreserve
