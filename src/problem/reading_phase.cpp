// The reading phase: the scheme block, then the dependency block, through one current line.
#include "problem/reading_phase.h"

#include "attributes/parse_attribute_list.h"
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
        if (file_ != nullptr && reader.lineFeedFollowsLine()) {
            file_->putAndFlush(line.data(), line.size() + 1);
        } else if (buffer_ != nullptr) {
            buffer_->sputn(line.data(), static_cast<std::streamsize>(line.size()));
            buffer_->sputc('\n');
            buffer_->pubsync();
        }
    }

  private:
    std::streambuf* buffer_;
    FileStreamBuf* file_;
};

bool blockGoesOn(const ProblemReader& reader, std::string_view line) {
    return reader.condition() != ReaderCondition::failed && !line.empty();
}

// The scheme block: every line up to an empty line or a failed attempt goes to `takeScheme`. The
// line that ends the block is echoed but not taken.
template <class TakeScheme>
void readSchemeBlock(ProblemReader& reader, std::ostream& result, std::string_view& line,
                     TakeScheme takeScheme) {
    Echo echo(result);
    echo.readLine(reader, line);
    while (blockGoesOn(reader, line)) {
        takeScheme(line);
        echo.readLine(reader, line);
    }
}

}  // namespace

void readDecomposition(ProblemReader& reader, std::ostream& result, std::string_view& line,
                       AttributeNames& names, Decomposition& decomposition) {
    readSchemeBlock(reader, result, line, [&](std::string_view scheme) {
        parseAttributeList(scheme, names, decomposition);
    });
}

void readSchemeLines(ProblemReader& reader, std::ostream& result, std::string_view& line,
                     LineStore& schemes) {
    readSchemeBlock(reader, result, line, [&](std::string_view scheme) { schemes.append(scheme); });
}

void readDependencyList(ProblemReader& reader, std::ostream& result, std::string_view& line,
                        AttributeNames& names, DependencyList& dependencies) {
    constexpr std::string_view kArrow = "->";
    Echo echo(result);
    echo.readLine(reader, line);
    while (blockGoesOn(reader, line)) {
        const std::size_t arrow = line.find(kArrow);
        const std::string_view lhsText = line.substr(0, arrow);
        // Without an arrow, the cut is taken at position npos + 2, which wraps to 1.
        line.remove_prefix(arrow == std::string_view::npos ? 1 : arrow + kArrow.size());
        dependencies.appendParsed(lhsText, line, names);
        echo.readLine(reader, line);
    }
}

}  // namespace fdpreserve
