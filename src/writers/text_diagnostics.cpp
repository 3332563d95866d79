// writeTextDiagnostics: one walk over the file's lines beside the diagnostics, both in file order.
#include "writers/text_diagnostics.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "reading/source_lines.h"
#include "util/display_width.h"
#include "util/message.h"

namespace fdpreserve {
namespace {

// The caret line under `line` for the bytes [column, endColumn), counted from 1.
std::string caretLine(std::string_view line, std::size_t column, std::size_t endColumn) {
    const std::size_t begin = std::min(column - 1, line.size());
    const std::size_t end = std::clamp(endColumn - 1, begin, line.size());
    const std::size_t indent = displayWidth(printable(line.substr(0, begin)));
    const std::size_t width = displayWidth(printable(line.substr(begin, end - begin)));
    std::string carets(indent, ' ');
    carets += '^';
    if (width > 1) {
        carets.append(width - 1, '~');
    }
    return carets;
}

// How many more places a diagnostic's text names before it only counts the rest.
constexpr std::size_t kShownPlaces = 8;

// "  also at 1:6, 2:3 and 5 more places": the other places of a slip made at several.
std::string otherPlaces(const Diagnostic& diagnostic) {
    const std::vector<DiagnosticPlace>& places = diagnostic.morePlaces;
    std::string text = "  also at ";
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

}  // namespace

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
            << "]\n"
            << printable(line.text) << "\n"
            << caretLine(line.text, diagnostic.column, diagnostic.endColumn) << "\n";
        if (!diagnostic.hint.empty()) {
            out << "  hint: " << printable(diagnostic.hint) << "\n";
        }
        if (!diagnostic.morePlaces.empty()) {
            out << otherPlaces(diagnostic) << "\n";
        }
        if (!out) {
            return;
        }
    }
}

}  // namespace fdpreserve
