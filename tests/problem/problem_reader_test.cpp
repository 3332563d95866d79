// ProblemReader: lines, line ends and the reader's three conditions, however the bytes arrive.
#include "problem/problem_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/chunked_source.h"

namespace fdpreserve {
namespace {

using namespace std::string_literals;
using testing::ChunkedSource;

const char* nameOf(ReaderCondition condition) {
    switch (condition) {
        case ReaderCondition::ready:
            return "ready";
        case ReaderCondition::ended:
            return "ended";
        case ReaderCondition::failed:
            return "failed";
    }
    return "?";
}

// Every attempt until the reader has failed, as "line|condition".
std::vector<std::string> attempts(ByteSource* source) {
    ProblemReader reader(source);
    std::vector<std::string> seen;
    std::string_view line = "(before)";
    do {
        reader.readLine(line);
        seen.push_back(std::string(line) + "|" + nameOf(reader.condition()));
    } while (reader.condition() != ReaderCondition::failed);
    return seen;
}

struct ReaderCase {
    const char* label;
    std::string bytes;
    std::vector<std::string> attempts;
};

TEST(ProblemReader, AttemptsAndConditions) {
    const std::vector<ReaderCase> cases = {
        {"empty input fails at once with an empty line", "", {"|failed"}},
        {"last line ended", "A\nB\n", {"A|ready", "B|ready", "|failed"}},
        {"last line not ended: ended, then failed keeping the line",
         "A\nB",
         {"A|ready", "B|ended", "B|failed"}},
        {"an empty line keeps the reader ready", "\n\n", {"|ready", "|ready", "|failed"}},
        {"CR LF is one line end", "A\r\n\r\nB\r\n", {"A|ready", "|ready", "B|ready", "|failed"}},
        {"a lone CR stays in its line", "A\rB\n\r", {"A\rB|ready", "\r|ended", "\r|failed"}},
        {"CR before CR LF: only the last CR belongs to the line end",
         "A\r\r\n",
         {"A\r|ready", "|failed"}},
        {"a CR at the end of input is not a line end", "A\r", {"A\r|ended", "A\r|failed"}},
        {"NUL and byte 26 are ordinary bytes",
         "A\0B\x1a\n\x1a"s,
         {"A\0B\x1a|ready"s, "\x1a|ended", "\x1a|failed"}},
    };
    for (const ReaderCase& row : cases) {
        for (std::size_t chunk :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{1} << 20}) {
            ChunkedSource source(row.bytes, chunk);
            EXPECT_EQ(attempts(&source), row.attempts) << row.label << ", chunks of " << chunk;
        }
    }
}

TEST(ProblemReader, WithoutAFileEveryAttemptFailsAndKeepsTheLine) {
    ProblemReader reader(nullptr);
    EXPECT_EQ(reader.condition(), ReaderCondition::failed);
    std::string_view line = "kept";
    reader.readLine(line);
    EXPECT_EQ(line, "kept");
    EXPECT_EQ(reader.condition(), ReaderCondition::failed);
}

TEST(ProblemReader, LinesLongerThanTheBuffer) {
    const std::string longLine(3 * (std::size_t{1} << 20) + 17, 'x');
    const std::string bytes = longLine + "\r\nshort\n" + longLine;
    MemoryByteSource source(bytes);
    ProblemReader reader(&source);
    std::string_view line;
    reader.readLine(line);
    EXPECT_EQ(line, longLine);
    reader.readLine(line);
    EXPECT_EQ(line, "short");
    reader.readLine(line);
    EXPECT_EQ(line, longLine);
    EXPECT_EQ(reader.condition(), ReaderCondition::ended);
}

// Every attempt until the reader has failed, as "line|" and whether the byte after the line is
// its lone line feed: "LF" or "-".
std::vector<std::string> lineFeeds(ByteSource* source) {
    ProblemReader reader(source);
    std::vector<std::string> seen;
    std::string_view line;
    do {
        reader.readLine(line);
        const bool follows = reader.lineFeedFollowsLine();
        seen.push_back(std::string(line) + "|" + (follows ? "LF" : "-"));
        if (follows) {
            EXPECT_TRUE(line.data() != nullptr && line.data()[line.size()] == '\n')
                << "the byte after " << line;
        }
    } while (reader.condition() != ReaderCondition::failed);
    return seen;
}

TEST(ProblemReader, SaysWhenALoneLineFeedFollowsTheLine) {
    // Only then is the line echoed with the byte after it: after a CR LF that byte is the CR,
    // after the last line without a line end or a failed attempt there is none.
    const std::vector<ReaderCase> cases = {
        {"lone line feeds", "A\n\nB\n", {"A|LF", "|LF", "B|LF", "|-"}},
        {"CR LF, also on the empty line", "A\r\n\r\nB\r\n", {"A|-", "|-", "B|-", "|-"}},
        {"the last line without a line end, then failed attempts", "A\nB", {"A|LF", "B|-", "B|-"}},
        {"a lone CR inside a line", "A\rB\n", {"A\rB|LF", "|-"}},
    };
    for (const ReaderCase& row : cases) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{1} << 20}) {
            ChunkedSource source(row.bytes, chunk);
            EXPECT_EQ(lineFeeds(&source), row.attempts) << row.label << ", chunks of " << chunk;
        }
    }
}

TEST(ProblemReader, SkipTakesHeldLinesAsReadAttemptsWould) {
    // The line before the skip ends in CR LF, so only the skip can make the reader say that a
    // lone line feed follows.
    MemoryByteSource source("A\r\nB\nC\nD\r\nE");
    ProblemReader reader(&source);
    std::string_view line;
    reader.readLine(line);
    ASSERT_EQ(line, "A");
    ASSERT_FALSE(reader.lineFeedFollowsLine());
    ASSERT_EQ(reader.unread(), "B\nC\nD\r\nE");
    reader.skip(4);  // B and C
    EXPECT_EQ(reader.condition(), ReaderCondition::ready);
    EXPECT_TRUE(reader.lineFeedFollowsLine()) << "as after reading C";
    EXPECT_EQ(reader.unread(), "D\r\nE");
    reader.readLine(line);
    EXPECT_EQ(line, "D");
    EXPECT_FALSE(reader.lineFeedFollowsLine());
    reader.readLine(line);
    EXPECT_EQ(line, "E");
    EXPECT_EQ(reader.condition(), ReaderCondition::ended);
}

}  // namespace
}  // namespace fdpreserve
