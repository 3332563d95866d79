// The reading phase: the scheme block, then the dependency block, through one current line.
#include "problem/reading_phase.h"

#include <cstring>

#include "attributes/parse_attribute_list.h"
#include "reading/reading_rules.h"
#include "util/file_stream_buf.h"

namespace fdpreserve {
namespace {

// Where the read attempts are echoed: the stream's buffer, which stops writing by itself after a
// failed write. A million lines should cost a million writes and little more, so a line read up
// to a lone line feed goes to a result file straight from the reader's bytes, line feed included.
class Echo {
  public:
    explicit Echo(std::ostream& result)
        : buffer_(result.rdbuf()), file_(dynamic_cast<FileStreamBuf*>(buffer_)) {}

    // One read attempt, then its echo.
    void readLine(ProblemReader& reader, std::string_view& line) {
        reader.readLine(line);
        if (reader.lineFeedFollowsLine()) {
            lineWithLineFeed(line.data(), line.size() + 1);
        } else if (buffer_ != nullptr) {
            buffer_->sputn(line.data(), static_cast<std::streamsize>(line.size()));
            buffer_->sputc('\n');
            buffer_->pubsync();
        }
    }

    // The echo of a line whose bytes, line feed included, are `bytes`.
    void lineWithLineFeed(const char* bytes, std::size_t count) {
        if (file_ != nullptr) {
            file_->putAndFlush(bytes, count);
        } else if (buffer_ != nullptr) {
            buffer_->sputn(bytes, static_cast<std::streamsize>(count));
            buffer_->pubsync();
        }
    }

  private:
    std::streambuf* buffer_;
    FileStreamBuf* file_;
};

bool blockGoesOn(const ProblemReader& reader, std::string_view line) {
    return reader.condition() != ReaderCondition::failed && !endsBlock(line);
}

// Takes, echoes and stores the scheme lines that the reader already holds, as many read attempts
// would, for as long as each is a whole line ended by a lone line feed and not the empty line that
// ends the block; the rest is left to readLine. A file of millions of short lines is then echoed
// line by line from the reader's bytes and stored with one copy per buffer, not one per line.
void takeHeldSchemeLines(ProblemReader& reader, Echo& echo, std::string_view& line,
                         LineStore& schemes) {
    const std::string_view held = reader.unread();
    std::size_t taken = 0;
    for (;;) {
        const char* const start = held.data() + taken;
        const void* const found = std::memchr(start, kLineFeed, held.size() - taken);
        if (found == nullptr) {
            break;
        }
        const auto length = static_cast<std::size_t>(static_cast<const char*>(found) - start);
        if (lineLength(start, length) != length || endsBlock({start, length})) {
            break;
        }
        echo.lineWithLineFeed(start, length + 1);
        line = {start, length};
        taken += length + 1;
    }
    schemes.appendLines(held.substr(0, taken));
    reader.skip(taken);
}

}  // namespace

void readDecomposition(ProblemReader& reader, std::ostream& result, std::string_view& line,
                       AttributeNames& names, Decomposition& decomposition) {
    Echo echo(result);
    echo.readLine(reader, line);
    while (blockGoesOn(reader, line)) {
        parseAttributeList(line, names, decomposition);
        echo.readLine(reader, line);
    }
}

void readSchemeLines(ProblemReader& reader, std::ostream& result, std::string_view& line,
                     LineStore& schemes) {
    Echo echo(result);
    echo.readLine(reader, line);
    while (blockGoesOn(reader, line)) {
        schemes.append(line);
        takeHeldSchemeLines(reader, echo, line, schemes);
        echo.readLine(reader, line);
    }
}

void readDependencyList(ProblemReader& reader, std::ostream& result, std::string_view& line,
                        AttributeNames& names, DependencyList& dependencies) {
    Echo echo(result);
    echo.readLine(reader, line);
    while (blockGoesOn(reader, line)) {
        line = appendDependencyLine(line, names, dependencies);
        echo.readLine(reader, line);
    }
}

std::string_view appendDependencyLine(std::string_view line, AttributeNames& names,
                                      DependencyList& dependencies) {
    const DependencyText sides = cutDependencyLine(line);
    dependencies.appendParsed(sides.lhs, sides.rhs, names);
    return sides.rhs;
}

}  // namespace fdpreserve
