// writeJsonDiagnostics: the field's exact text, with and without hints, odd bytes included.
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
                      {DiagnosticKind::controlByte, 7, 1, 2, "the name \"\r\xff\" holds", ""}}),
              ",\n  \"diagnostics\": [\n"
              "    {\"kind\": \"unknown-name\", \"line\": 5, \"column\": 4, \"end_column\": 6, "
              "\"message\": \"no scheme holds the name \\\"BC\\\"\", \"hint\": \"did you mean "
              "B,C?\"},\n"
              "    {\"kind\": \"control-byte\", \"line\": 7, \"column\": 1, \"end_column\": 2, "
              "\"message\": \"the name \\\"\\r\\udcff\\\" holds\"}\n"
              "  ]");
}

}  // namespace
}  // namespace fdpreserve
