// The reading phase: the scheme block, then the dependency block, through one current line.
#include "problem/reading_phase.h"

#include "attributes/parse_attribute_list.h"

namespace fdpreserve {
namespace {

bool blockGoesOn(const ProblemReader& reader, std::string_view line) {
    return reader.condition() != ReaderCondition::failed && !line.empty();
}

// The scheme block: every line up to an empty line or a failed attempt goes to `takeScheme`. The
// line that ends the block is echoed but not taken.
template <class TakeScheme>
void readSchemeBlock(ProblemReader& reader, std::ostream& result, std::string_view& line,
                     TakeScheme takeScheme) {
    readAndEchoLine(reader, result, line);
    while (blockGoesOn(reader, line)) {
        takeScheme(line);
        readAndEchoLine(reader, result, line);
    }
}

}  // namespace

void readAndEchoLine(ProblemReader& reader, std::ostream& result, std::string_view& line) {
    reader.readLine(line);
    // Straight to the stream buffer: a million lines should cost a million writes and little
    // more. The result file's buffer stops writing by itself after a failed write.
    if (std::streambuf* out = result.rdbuf()) {
        out->sputn(line.data(), static_cast<std::streamsize>(line.size()));
        out->sputc('\n');
        out->pubsync();
    }
}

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
    readAndEchoLine(reader, result, line);
    while (blockGoesOn(reader, line)) {
        const std::size_t arrow = line.find(kArrow);
        const std::string_view lhsText = line.substr(0, arrow);
        // Without an arrow, the cut is taken at position npos + 2, which wraps to 1.
        line.remove_prefix(arrow == std::string_view::npos ? 1 : arrow + kArrow.size());
        dependencies.appendParsed(lhsText, line, names);
        readAndEchoLine(reader, result, line);
    }
}

}  // namespace fdpreserve
