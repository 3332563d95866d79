// writeTextDiagnostics: one walk over the file's lines beside the diagnostics, both in file order.
#include "writers/text_diagnostics.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reading/source_lines.h"
#include "util/display_width.h"
#include "util/message.h"

namespace fdpreserve {
namespace {

// A line longer than this many bytes is shown as a window around its range, as compilers show
// long lines: so many bytes of context either side, and at most so many of the range itself.
constexpr std::size_t kWholeLine = 120;
constexpr std::size_t kContext = 40;
constexpr std::size_t kLongestRange = 60;
constexpr std::string_view kCut = "...";

bool continuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

// The line as the warning shows it, and the caret line under the bytes [column, endColumn),
// counted from 1: the whole line when it is short, else a window around the range, with "..."
// where it is cut (never inside a UTF-8 character), so that a warning never repeats a long line.
std::pair<std::string, std::string> shownLine(std::string_view line, std::size_t column,
                                              std::size_t endColumn) {
    const std::size_t begin = std::min(column - 1, line.size());
    std::size_t end = std::clamp(endColumn - 1, begin, line.size());
    std::size_t from = 0;
    std::size_t to = line.size();
    if (line.size() > kWholeLine) {
        end = std::min(end, begin + kLongestRange);
        from = begin > kContext ? begin - kContext : 0;
        to = std::min(line.size(), end + kContext);
        while (from > 0 && continuesCharacter(line[from])) {
            --from;
        }
        while (to < line.size() && continuesCharacter(line[to])) {
            ++to;
        }
        while (end < to && continuesCharacter(line[end])) {
            ++end;
        }
    }
    const std::string before =
        (from > 0 ? std::string(kCut) : std::string()) + printable(line.substr(from, begin - from));
    std::string shown = before + printable(line.substr(begin, to - begin));
    if (to < line.size()) {
        shown += kCut;
    }
    const std::size_t width = displayWidth(printable(line.substr(begin, end - begin)));
    std::string carets(displayWidth(before), ' ');
    carets += '^';
    if (width > 1) {
        carets.append(width - 1, '~');
    }
    return {std::move(shown), std::move(carets)};
}

// How many more places a diagnostic's text names before it only counts the rest.
constexpr std::size_t kShownPlaces = 8;

}  // namespace

std::string otherPlaces(const Diagnostic& diagnostic) {
    const std::vector<DiagnosticPlace>& places = diagnostic.morePlaces;
    std::string text = "also at ";
    const std::size_t shown = std::min(places.size(), kShownPlaces);
    for (std::size_t i = 0; i < shown; ++i) {
        text.append(i == 0                                     ? ""
                    : i + 1 == shown && shown == places.size() ? " and "
                                                               : ", ")
            .append(std::to_string(places[i].line))
            .append(":")
            .append(std::to_string(places[i].column));
    }
    if (shown < places.size()) {
        const std::size_t rest = places.size() - shown;
        text.append(" and ")
            .append(std::to_string(rest))
            .append(rest == 1 ? " more place" : " more places");
    }
    return text;
}

void writeTextDiagnostics(std::string_view fileName, std::string_view file,
                          const std::vector<Diagnostic>& diagnostics, std::ostream& out) {
    const std::string shownFile = printable(fileName);
    SourceLines lines(file);
    SourceLine line;  // a diagnostic past the last line shows an empty one
    for (const Diagnostic& diagnostic : diagnostics) {
        while (line.number < diagnostic.line) {
            if (!lines.next(line)) {
                line = {diagnostic.line, {}};
            }
        }
        out << shownFile << ":" << diagnostic.line << ":" << diagnostic.column
            << ": warning: " << printable(diagnostic.message) << " [" << kindName(diagnostic.kind)
            << "]\n";
        const auto [shown, carets] = shownLine(line.text, diagnostic.column, diagnostic.endColumn);
        out << shown << "\n" << carets << "\n";
        if (!diagnostic.hint.empty()) {
            out << "  hint: " << printable(diagnostic.hint) << "\n";
        }
        if (!diagnostic.morePlaces.empty()) {
            out << "  " << otherPlaces(diagnostic) << "\n";
        }
        if (!out) {
            return;
        }
    }
}

}  // namespace fdpreserve
