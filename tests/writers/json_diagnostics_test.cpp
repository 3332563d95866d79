// writeJsonDiagnostics: the field's exact text, with and without hints, odd bytes made printable,
// corrections exact.
#include "writers/json_diagnostics.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace fdpreserve {
namespace {

std::string jsonOf(const std::vector<Diagnostic>& diagnostics) {
    std::ostringstream out;
    writeJsonDiagnostics(diagnostics, out);
    return out.str();
}

TEST(WriteJsonDiagnostics, Field) {
    EXPECT_EQ(jsonOf({}), ",\n  \"diagnostics\": []");
    EXPECT_EQ(jsonOf({{DiagnosticKind::unknownName, 5, 4, 6, "no scheme holds the name \"BC\"",
                       "did you mean B,C?"},
                      {DiagnosticKind::controlByte, 7, 1, 2, "the name \"\r\xff\x1b[2J\\\" holds",
                       "not \"\xc3\xa9\x1b\""}}),
              ",\n  \"diagnostics\": [\n"
              "    {\"kind\": \"unknown-name\", \"line\": 5, \"column\": 4, \"end_column\": 6, "
              "\"message\": \"no scheme holds the name \\\"BC\\\"\", \"hint\": \"did you mean "
              "B,C?\"},\n"
              "    {\"kind\": \"control-byte\", \"line\": 7, \"column\": 1, \"end_column\": 2, "
              // Every byte that could act on a terminal as the text report shows it, the
              // backslash included; visible UTF-8 as it is.
              "\"message\": \"the name \\\"\\\\x0d\\\\xff\\\\x1b[2J\\\\x5c\\\" holds\", "
              "\"hint\": \"not \\\"\xc3\xa9\\\\x1b\\\"\"}\n"
              "  ]");
}

// A correction goes into the file as --fix writes it: its bytes exact (a byte that is not UTF-8 a
// lone surrogate), where the hint beside it is made printable; each place has its own.
TEST(WriteJsonDiagnostics, Corrections) {
    Diagnostic blanks(DiagnosticKind::blankAroundName, 1, 3, 5, "blanks", "write A,\xff",
                      Correction{2, 4, "\xff"});
    blanks.morePlaces.push_back({2, 3, 5, Correction{9, 11, "C"}});
    blanks.morePlaces.push_back({3, 1, 1, std::nullopt});
    EXPECT_EQ(
        jsonOf({blanks}),
        ",\n  \"diagnostics\": [\n"
        "    {\"kind\": \"blank-around-name\", \"line\": 1, \"column\": 3, \"end_column\": 5, "
        "\"message\": \"blanks\", \"hint\": \"write A,\\\\xff\", "
        "\"correction\": {\"begin\": 2, \"end\": 4, \"text\": \"\\udcff\"}, \"places\": ["
        "{\"line\": 1, \"column\": 3, \"end_column\": 5, "
        "\"correction\": {\"begin\": 2, \"end\": 4, \"text\": \"\\udcff\"}}, "
        "{\"line\": 2, \"column\": 3, \"end_column\": 5, "
        "\"correction\": {\"begin\": 9, \"end\": 11, \"text\": \"C\"}}, "
        "{\"line\": 3, \"column\": 1, \"end_column\": 1}]}\n"
        "  ]");
}

}  // namespace
}  // namespace fdpreserve
