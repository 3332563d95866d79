// writeJsonDiagnostics: the field's exact text, with and without hints, odd bytes made printable.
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

}  // namespace
}  // namespace fdpreserve
