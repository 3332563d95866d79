// The reading phase and the whole run in memory: result files byte for byte, and the lists read.
#include "problem/reading_phase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "problem/check_dependency_preservation.h"
#include "support/chunked_source.h"
#include "support/observed_file.h"
#include "support/observed_pipe.h"
#include "support/problem_text.h"
#include "util/file_stream_buf.h"
#include "util/line_store.h"

namespace fdpreserve {
namespace {

using namespace std::string_literals;
using testing::describe;
using testing::ReadProblem;
using testing::readWholeProblem;
using testing::resultFor;

struct ReadingCase {
    const char* label;
    std::string problem;
    std::string result;  // the whole result file
    const char* schemes;
    const char* dependencies;
};

const std::vector<ReadingCase> kReadingCases = {
    {"the usual form, last line ended", "A,B\nB,C\n\nA->B\nB->C\n",
     "A,B\nB,C\n\nA->B\nB->C\n\n\nfuggosegorzo", R"([{"A", "B"}, {"B", "C"}])",
     R"([{"A"} -> {"B"}, {"B"} -> {"C"}])"},
    {"the usual form, last line not ended: the failed read echoes the cut line",
     "A,B\nB,C\n\nA->B\nB->C", "A,B\nB,C\n\nA->B\nB->C\nC\n\nfuggosegorzo",
     R"([{"A", "B"}, {"B", "C"}])", R"([{"A"} -> {"B"}, {"B"} -> {"C"}])"},
    {"the usual form with CR LF", "A,B\r\nB,C\r\n\r\nA->B\r\nB->C\r\n",
     "A,B\nB,C\n\nA->B\nB->C\n\n\nfuggosegorzo", R"([{"A", "B"}, {"B", "C"}])",
     R"([{"A"} -> {"B"}, {"B"} -> {"C"}])"},
    {"empty problem file", "", "\n\n\nfuggosegorzo", "[]", "[]"},
    {"schemes only, with the empty line", "A,B\n\n", "A,B\n\n\n\nfuggosegorzo", R"([{"A", "B"}])",
     "[]"},
    {"schemes only, no empty line", "A,B\n", "A,B\n\n\n\nfuggosegorzo", R"([{"A", "B"}])", "[]"},
    {"empty line missing before the dependencies, last line ended", "A,B\nB,C\nA->B\n",
     "A,B\nB,C\nA->B\n\n\n\nfuggosegorzo", R"([{"A", "B"}, {"B", "C"}, {"A->B"}])", "[]"},
    {"empty line missing, last line not ended", "A,B\nA->B",
     "A,B\nA->B\nA->B\nA->B\n\nfuggosegorzo", R"([{"A", "B"}, {"A->B"}])", "[]"},
    {"an empty line inside the dependency block ends it", "A,B\n\nA->B\n\nB->C\n",
     "A,B\n\nA->B\n\n\nfuggosegorzo", R"([{"A", "B"}])", R"([{"A"} -> {"B"}])"},
    {"first line empty: no scheme", "\nA->B\n", "\nA->B\n\n\nnem fugosegorzo", "[]",
     R"([{"A"} -> {"B"}])"},
    {"several arrows: only the first cuts", "A,B\n\nA->B->C\n",
     "A,B\n\nA->B->C\n\n\nnem fugosegorzo", R"([{"A", "B"}])", R"([{"A"} -> {"B->C"}])"},
    {"spaces on both sides of the arrow", "A,B\n\nA -> B\n", "A,B\n\nA -> B\n\n\nnem fugosegorzo",
     R"([{"A", "B"}])", R"([{"A "} -> {" B"}])"},
    {"arrow first and arrow last give empty texts, that is the empty name", "A,\n\n->A\nA->\n",
     "A,\n\n->A\nA->\n\n\nfuggosegorzo", R"([{"", "A"}])", R"([{""} -> {"A"}, {"A"} -> {""}])"},
    {"a line without an arrow: whole line left, the line less its first byte right", "AB,B\n\nAB\n",
     "AB,B\n\nAB\n\n\nfuggosegorzo", R"([{"AB", "B"}])", R"([{"AB"} -> {"B"}])"},
    {"a line without an arrow at the end, not ended: the failed read echoes the cut", "A,BC\n\nBC",
     "A,BC\n\nBC\nC\n\nnem fugosegorzo", R"([{"A", "BC"}])", R"([{"BC"} -> {"C"}])"},
    {"a line of blanks is not empty", " \n\n \n", " \n\n \n\n\nnem fugosegorzo", R"([{" "}])",
     R"([{" "} -> {""}])"},
    {"a lone CR stays and reaches the names", "A\rB,C\n\nA\rB->C\r\n",
     "A\rB,C\n\nA\rB->C\n\n\nfuggosegorzo", R"([{"A\x0dB", "C"}])", R"([{"A\x0dB"} -> {"C"}])"},
    {"an arrow in a scheme line is part of a name", "A->B,C\n\n", "A->B,C\n\n\n\nfuggosegorzo",
     R"([{"A->B", "C"}])", "[]"},
    {"no empty line, last line not ended, only schemes", "A,B", "A,B\nA,B\nA,B\n\nfuggosegorzo",
     R"([{"A", "B"}])", "[]"},
    {"NUL bytes are name bytes", "A\0,B\n\nA\0->B\n"s, "A\0,B\n\nA\0->B\n\n\nfuggosegorzo"s,
     R"([{"A\x00", "B"}])", R"([{"A\x00"} -> {"B"}])"},
    {"line ends mixed: CR LF lines between lone line feeds", "A,B\nB,C\r\nC,D\nD,E\n\r\nA->E\n",
     "A,B\nB,C\nC,D\nD,E\n\nA->E\n\n\nnem fugosegorzo",
     R"([{"A", "B"}, {"B", "C"}, {"C", "D"}, {"D", "E"}])", R"([{"A"} -> {"E"}])"},
    {"the empty line after many scheme lines is a lone CR", "A,B\nB,C\nC,D\n\r\nB->D\n",
     "A,B\nB,C\nC,D\n\nB->D\n\n\nnem fugosegorzo", R"([{"A", "B"}, {"B", "C"}, {"C", "D"}])",
     R"([{"B"} -> {"D"}])"},
    {"scheme lines up to the end, the last one ended", "A,B\nB,C\nC,D\n",
     "A,B\nB,C\nC,D\n\n\n\nfuggosegorzo", R"([{"A", "B"}, {"B", "C"}, {"C", "D"}])", "[]"},
    {"a repeated scheme and a repeated dependency are kept", "A,B\nA,B\n\nA->B\nA->B\n",
     "A,B\nA,B\n\nA->B\nA->B\n\n\nfuggosegorzo", R"([{"A", "B"}, {"A", "B"}])",
     R"([{"A"} -> {"B"}, {"A"} -> {"B"}])"},
};

TEST(ReadingPhase, ResultFilesAndListsRead) {
    for (const ReadingCase& row : kReadingCases) {
        EXPECT_EQ(resultFor(row.problem), row.result) << row.label;
        ReadProblem problem = readWholeProblem(row.problem);
        EXPECT_EQ(describe(problem.decomposition, problem.names), row.schemes) << row.label;
        EXPECT_EQ(describe(problem.dependencies, problem.names), row.dependencies) << row.label;
    }
}

TEST(ReadingPhase, ResultFilesDoNotDependOnHowTheBytesArrive) {
    // Lines already read are taken in bulk where they can be; in chunks of a few bytes, lines, CR
    // LF pairs and the empty line straddle every refill, and no result file may change.
    for (const ReadingCase& row : kReadingCases) {
        for (const std::size_t chunk : {1U, 2U, 3U, 5U, 8U}) {
            testing::ChunkedSource source(row.problem, chunk);
            ProblemReader reader(&source);
            std::ostringstream result;
            checkDependencyPreservation(reader, result);
            EXPECT_EQ(result.str(), row.result) << row.label << ", chunks of " << chunk;
        }
    }
}

TEST(ReadingPhase, SchemeBlocksOfEveryLengthAroundABlockOfText) {
    // Read for the verdict, the scheme lines are scanned 64 bytes at a time where eight more bytes
    // follow, and the rest byte by byte: only the last line holds the names that count, and it
    // ends before, at and after every such boundary. Under AddressSanitizer any load past the
    // stored lines is reported.
    for (std::size_t lines = 1; lines <= 40; ++lines) {
        std::string schemes;
        for (std::size_t i = 1; i < lines; ++i) {
            schemes += "X,Y\n";
        }
        schemes += "A,C\n";
        const std::string problem = schemes + "\nA->C\n";
        EXPECT_EQ(resultFor(problem), problem + "\n\nfuggosegorzo") << lines << " scheme lines";
    }
}

TEST(ReadingPhase, NothingAfterAnEmptyLineThatEndsTheDependenciesIsRead) {
    // Whatever follows, even bytes that would be new names, changes neither the result nor the
    // lists.
    const std::string head = "A,B\n\nA->B\n\n";
    EXPECT_EQ(resultFor(head + "B->Z\nmore\n"), resultFor(head));
    EXPECT_EQ(readWholeProblem(head + "B->Z\n").names.size(), 2U);
}

// Hands out the problem `chunk` bytes at a time and, before each read and whenever the test asks,
// notes what `look` shows of the output at that moment.
class WatchingSource : public ByteSource {
  public:
    WatchingSource(std::string bytes, std::size_t chunk, std::function<std::string()> look)
        : bytes_(std::move(bytes), chunk), look_(std::move(look)) {}

    std::size_t readSome(char* buffer, std::size_t capacity) override {
        note();
        return bytes_.readSome(buffer, capacity);
    }
    void note() { seen_.push_back(look_()); }
    const std::vector<std::string>& seen() const { return seen_; }

  private:
    testing::ChunkedSource bytes_;
    std::function<std::string()> look_;
    std::vector<std::string> seen_;
};

enum class Reading { forVerdict, forReport };

// Reads both blocks as the reading for `reading` does, with `output` as the result file, and
// returns what `look` showed of it before every read of the problem and after each block.
std::vector<std::string> outputAtEachRead(const std::string& problem, std::size_t chunk,
                                          Reading reading, std::ostream& output,
                                          std::function<std::string()> look) {
    WatchingSource source(problem, chunk, std::move(look));
    ProblemReader reader(&source);
    std::string_view line;
    AttributeNames names;
    if (reading == Reading::forVerdict) {
        LineStore schemes;
        readSchemeLines(reader, output, line, schemes);
    } else {
        Decomposition decomposition;
        readDecomposition(reader, output, line, names, decomposition);
    }
    source.note();
    DependencyList dependencies;
    readDependencyList(reader, output, line, names, dependencies);
    source.note();
    return source.seen();
}

TEST(ReadingPhase, EveryEchoIsFlushedBeforeTheNextRead) {
    // Whoever reads the result file while the problem is still arriving (the other end of a
    // pipe, or the file opened anew by its path) has every echoed line before the next read of the
    // problem and at the end of each block, on every path: lone line feeds (scheme lines taken in
    // bulk, and straight from the reader's bytes), CR LF, the last line without a line end, the
    // failed attempts. What the stream had been given by then comes from the same reading into
    // memory, where nothing waits in a buffer.
    const std::size_t kWhole = std::size_t{1} << 30;
    for (const ReadingCase& row : kReadingCases) {
        const std::string transcript = row.result.substr(0, row.result.rfind('\n'));
        for (const Reading reading : {Reading::forVerdict, Reading::forReport}) {
            for (const std::size_t chunk :
                 {std::size_t{1}, std::size_t{3}, std::size_t{8}, kWhole}) {
                const std::string where =
                    std::string(row.label) + ", chunks of " + std::to_string(chunk) +
                    (reading == Reading::forVerdict ? ", for the verdict" : ", for a report");
                std::ostringstream memory;
                const std::vector<std::string> given = outputAtEachRead(
                    row.problem, chunk, reading, memory, [&memory] { return memory.str(); });
                ASSERT_EQ(given.back(), transcript) << where;

                {
                    // The result file of fdpreserve: a FileStreamBuf over a descriptor.
                    testing::ObservedPipe pipe;
                    FileStreamBuf buffer(pipe.writeEnd());
                    std::ostream output(&buffer);
                    EXPECT_EQ(outputAtEachRead(row.problem, chunk, reading, output,
                                               [&pipe] { return pipe.received(); }),
                              given)
                        << where << ", FileStreamBuf over a pipe";
                }
                {
                    // Any other stream buffer over a file.
                    testing::ObservedFile file;
                    std::ofstream output(file.path(), std::ios::binary);
                    ASSERT_TRUE(output.is_open()) << file.path();
                    EXPECT_EQ(outputAtEachRead(row.problem, chunk, reading, output,
                                               [&file] { return file.contents(); }),
                              given)
                        << where << ", std::filebuf over a file";
                }
            }
        }
    }
}

}  // namespace
}  // namespace fdpreserve
