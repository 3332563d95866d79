// writeJsonReport: the whole document for small problems, odd names, and a failing output.
#include "writers/json_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/failing_stream_buf.h"
#include "support/problem_text.h"

namespace fdpreserve {
namespace {

using namespace std::string_literals;
using testing::ReadProblem;
using testing::readProblem;

// Reads the problem text, builds its Report with an empty second argument and PassTrace::omitted,
// and returns the JSON the writer puts into a string stream.
std::string jsonFor(const std::string& problemText) {
    const ReadProblem problem = readProblem(problemText);
    Report report(problem, {}, PassTrace::omitted);
    std::ostringstream out;
    writeJsonReport(report, out);
    return out.str();
}

struct DocumentCase {
    const char* label;
    std::string problem;
    std::string json;
};

// Each row compares the whole document byte for byte. Schemes are the lines before the empty line
// and dependencies the lines after it, and each keeps its file line number. A preserved dependency
// lists steps that name a scheme by index, the names the step starts from and the names it adds. A
// lost one has no steps and gives reached, missing, a repair scheme and that scheme's normal form
// instead.
TEST(WriteJsonReport, WholeDocuments) {
    const DocumentCase cases[] = {
        {"one preserved in one step, one lost; lines counted past the empty line",
         "A,B\nA,C\n\nA->B\nB->C\n",
         "{\n"
         "  \"format_version\": 2,\n"
         "  \"verdict\": \"not preserved\",\n"
         "  \"schemes\": [\n"
         "    {\"line\": 1, \"names\": [\"A\", \"B\"], \"projection\": [{\"lhs\": [\"A\"], "
         "\"rhs\": [\"B\"]}], \"keys\": [[\"A\"]], \"normal_form\": \"BCNF\"},\n"
         "    {\"line\": 2, \"names\": [\"A\", \"C\"], \"projection\": [{\"lhs\": [\"A\"], "
         "\"rhs\": [\"C\"]}], \"keys\": [[\"A\"]], \"normal_form\": \"BCNF\"}\n"
         "  ],\n"
         "  \"dependencies\": [\n"
         "    {\"line\": 4, \"lhs\": [\"A\"], \"rhs\": [\"B\"], \"preserved\": true, \"steps\": "
         "[{\"scheme\": 0, \"from\": [\"A\"], \"adds\": [\"B\"]}]},\n"
         "    {\"line\": 5, \"lhs\": [\"B\"], \"rhs\": [\"C\"], \"preserved\": false, \"steps\": "
         "[], "
         "\"reached\": [\"B\"], \"missing\": [\"C\"], \"repair\": [\"B\", \"C\"], "
         "\"repair_normal_form\": \"BCNF\"}\n"
         "  ],\n"
         "  \"lossless\": {\n"
         "    \"lossless\": true,\n"
         "    \"uncovered\": [],\n"
         "    \"steps\": [\n"
         "      {\"dependency\": 0, \"rows\": [0, 1], \"names\": [\"B\"]}\n"
         "    ],\n"
         "    \"row\": 1,\n"
         "    \"two_schemes\": {\"common\": [\"A\"], \"first_rest\": [\"B\"], \"second_rest\": "
         "[\"C\"], \"determines\": \"first_rest\"}\n"
         "  },\n"
         "  \"diagnostics\": []\n"
         "}\n"},
        {"a chain back through two schemes: two steps, schemes by index",
         "B,C\nA,B\n\nC->A\nA->B\nB->C\n",
         "{\n"
         "  \"format_version\": 2,\n"
         "  \"verdict\": \"preserved\",\n"
         "  \"schemes\": [\n"
         "    {\"line\": 1, \"names\": [\"B\", \"C\"], \"projection\": [{\"lhs\": [\"B\"], "
         "\"rhs\": [\"C\"]}, {\"lhs\": [\"C\"], \"rhs\": [\"B\"]}], \"keys\": [[\"B\"], [\"C\"]], "
         "\"normal_form\": \"BCNF\"},\n"
         "    {\"line\": 2, \"names\": [\"A\", \"B\"], \"projection\": [{\"lhs\": [\"A\"], "
         "\"rhs\": [\"B\"]}, {\"lhs\": [\"B\"], \"rhs\": [\"A\"]}], \"keys\": [[\"A\"], [\"B\"]], "
         "\"normal_form\": \"BCNF\"}\n"
         "  ],\n"
         "  \"dependencies\": [\n"
         "    {\"line\": 4, \"lhs\": [\"C\"], \"rhs\": [\"A\"], \"preserved\": true, \"steps\": "
         "[{\"scheme\": 0, \"from\": [\"C\"], \"adds\": [\"B\"]}, {\"scheme\": 1, \"from\": "
         "[\"B\"], \"adds\": [\"A\"]}]},\n"
         "    {\"line\": 5, \"lhs\": [\"A\"], \"rhs\": [\"B\"], \"preserved\": true, \"steps\": "
         "[{\"scheme\": 1, \"from\": [\"A\"], \"adds\": [\"B\"]}]},\n"
         "    {\"line\": 6, \"lhs\": [\"B\"], \"rhs\": [\"C\"], \"preserved\": true, \"steps\": "
         "[{\"scheme\": 0, \"from\": [\"B\"], \"adds\": [\"C\"]}]}\n"
         "  ],\n"
         "  \"lossless\": {\n"
         "    \"lossless\": true,\n"
         "    \"uncovered\": [],\n"
         "    \"steps\": [\n"
         "      {\"dependency\": 2, \"rows\": [0, 1], \"names\": [\"C\"]}\n"
         "    ],\n"
         "    \"row\": 1,\n"
         "    \"two_schemes\": {\"common\": [\"B\"], \"first_rest\": [\"C\"], \"second_rest\": "
         "[\"A\"], \"determines\": \"first_rest\"}\n"
         "  },\n  \"diagnostics\": []\n"
         "}\n"},
        {"empty problem: empty arrays", "",
         "{\n  \"format_version\": 2,\n  \"verdict\": \"preserved\",\n"
         "  \"schemes\": [],\n  \"dependencies\": [],\n"
         "  \"lossless\": {\n    \"lossless\": false,\n    \"uncovered\": [],\n"
         "    \"tableau\": []\n  },\n  \"diagnostics\": []\n}\n"},
        {"no schemes: the dependency block starts on line 2, a trivial one has no steps",
         "\nA,B->A\n",
         "{\n  \"format_version\": 2,\n  \"verdict\": \"preserved\",\n"
         "  \"schemes\": [],\n  \"dependencies\": [\n"
         "    {\"line\": 2, \"lhs\": [\"A\", \"B\"], \"rhs\": [\"A\"], \"preserved\": true, "
         "\"steps\": []}\n  ],\n"
         "  \"lossless\": {\n    \"lossless\": false,\n    \"uncovered\": [\"A\", \"B\"],\n"
         "    \"tableau\": []\n  },\n  \"diagnostics\": []\n}\n"},
        {"odd names: empty, NUL, CR, quote, invalid UTF-8, in byte order",
         ",\"\r\nA\0,\xff\xc3\xa9\n\n\xff\xc3\xa9->\n"s,
         "{\n"
         "  \"format_version\": 2,\n"
         "  \"verdict\": \"not preserved\",\n"
         "  \"schemes\": [\n"
         "    {\"line\": 1, \"names\": [\"\", \"\\\"\"], \"projection\": [], \"keys\": [[\"\", "
         "\"\\\"\"]], \"normal_form\": \"BCNF\"},\n"
         "    {\"line\": 2, \"names\": [\"A\\u0000\", \"\\udcff\xc3\xa9\"], \"projection\": [], "
         "\"keys\": [[\"A\\u0000\", \"\\udcff\xc3\xa9\"]], \"normal_form\": \"BCNF\"}\n"
         "  ],\n"
         "  \"dependencies\": [\n"
         "    {\"line\": 4, \"lhs\": [\"\\udcff\xc3\xa9\"], \"rhs\": [\"\"], \"preserved\": false, "
         "\"steps\": [], \"reached\": [\"\\udcff\xc3\xa9\"], \"missing\": [\"\"], \"repair\": "
         "[\"\", "
         "\"\\udcff\xc3\xa9\"], \"repair_normal_form\": \"BCNF\"}\n"
         "  ],\n"
         "  \"lossless\": {\n"
         "    \"lossless\": false,\n"
         "    \"uncovered\": [],\n"
         "    \"tableau\": [\n"
         "      {\"a\": [\"\", \"\\\"\"], \"shared\": {}},\n"
         "      {\"a\": [\"A\\u0000\", \"\\udcff\xc3\xa9\"], \"shared\": {}}\n"
         "    ],\n"
         "    \"two_schemes\": {\"common\": [], \"first_rest\": [\"\", \"\\\"\"], "
         "\"second_rest\": [\"A\\u0000\", \"\\udcff\xc3\xa9\"], \"determines\": \"neither\"}\n"
         "  },\n"
         "  \"diagnostics\": []\n"
         "}\n"},
    };
    // The label is streamed after a failed comparison, so a mismatch names its row.
    for (const DocumentCase& row : cases) {
        EXPECT_EQ(jsonFor(row.problem), row.json) << row.label;
    }
}

// A full disk must not keep the run explaining thousands of dependencies for nothing.
TEST(WriteJsonReport, StopsOnceTheOutputFails) {
    // A thousand copies of one dependency make a document far longer than the 200 bytes the buffer
    // accepts.
    std::string text = "A,B\n\n";
    for (int i = 0; i < 1000; ++i) {
        text += "A->B\n";
    }
    const ReadProblem problem = readProblem(text);
    Report report(problem, {}, PassTrace::omitted, 0);
    // As this test uses it, the buffer keeps the bytes it accepted in text() and counts rejected
    // writes in refusedWrites().
    testing::FailingStreamBuf buffer(200);
    std::ostream out(&buffer);
    writeJsonReport(report, out);
    // The writer leaves the stream's failure set rather than clearing it.
    EXPECT_FALSE(out);
    // These 53 bytes run from the opening brace through format_version, the verdict and the indent
    // of the next field, so the head of the document got out before the failure.
    EXPECT_EQ(buffer.text().substr(0, 53),
              "{\n  \"format_version\": 2,\n  \"verdict\": \"preserved\",\n  ");
    // At most two writes are refused, so the writer stops soon after the first failure instead of
    // trying every dependency.
    EXPECT_LE(buffer.refusedWrites(), 2U);
    // The first pass, then the walk up to the dependency whose line failed.
    EXPECT_LE(report.explanationsMade(), 1000U + 10U);
}

}  // namespace
}  // namespace fdpreserve
