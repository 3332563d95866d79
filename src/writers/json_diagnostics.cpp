// writeJsonDiagnostics: each diagnostic built as one line, its sentences made printable, then
// written.
#include "writers/json_diagnostics.h"

#include <cstddef>
#include <optional>
#include <string>

#include "util/json_string.h"
#include "util/message.h"

namespace fdpreserve {
namespace {

// ", \"correction\": {...}" when there is one: the bytes it replaces and their new text, exact.
void appendCorrection(std::string& line, const std::optional<Correction>& correction) {
    if (!correction) {
        return;
    }
    line.append(", \"correction\": {\"begin\": ")
        .append(std::to_string(correction->begin))
        .append(", \"end\": ")
        .append(std::to_string(correction->end))
        .append(", \"text\": ");
    appendJsonString(line, correction->text);
    line += '}';
}

void appendPlace(std::string& line, std::size_t number, std::size_t column, std::size_t endColumn,
                 const std::optional<Correction>& correction) {
    line.append("{\"line\": ")
        .append(std::to_string(number))
        .append(", \"column\": ")
        .append(std::to_string(column))
        .append(", \"end_column\": ")
        .append(std::to_string(endColumn));
    appendCorrection(line, correction);
    line += '}';
}

}  // namespace

void writeJsonDiagnostics(const std::vector<Diagnostic>& diagnostics, std::ostream& out) {
    out << ",\n  \"diagnostics\": [";
    std::string line;
    for (const Diagnostic& diagnostic : diagnostics) {
        line.assign(&diagnostic == diagnostics.data() ? "\n    " : ",\n    ");
        line += "{\"kind\": ";
        appendJsonString(line, kindName(diagnostic.kind));
        line.append(", \"line\": ").append(std::to_string(diagnostic.line));
        line.append(", \"column\": ").append(std::to_string(diagnostic.column));
        line.append(", \"end_column\": ").append(std::to_string(diagnostic.endColumn));
        // The sentences quote names, and a grader's log or the page shows them as they come: they
        // are written as the text report writes them, so that no byte of a name can act on a
        // terminal. The names themselves are exact in the report's name fields.
        line += ", \"message\": ";
        appendJsonString(line, printable(diagnostic.message));
        if (!diagnostic.hint.empty()) {
            line += ", \"hint\": ";
            appendJsonString(line, printable(diagnostic.hint));
        }
        // The corrected text, where the hint is one, goes into the file exactly as --fix writes
        // it: its name bytes are not made printable.
        appendCorrection(line, diagnostic.correction);
        // A slip made at several places lists them all, its own first, each as a range.
        if (!diagnostic.morePlaces.empty()) {
            line += ", \"places\": [";
            appendPlace(line, diagnostic.line, diagnostic.column, diagnostic.endColumn,
                        diagnostic.correction);
            for (const DiagnosticPlace& place : diagnostic.morePlaces) {
                line += ", ";
                appendPlace(line, place.line, place.column, place.endColumn, place.correction);
            }
            line += ']';
        }
        line += '}';
        out << line;
        if (!out) {
            return;
        }
    }
    out << (diagnostics.empty() ? "]" : "\n  ]");
}

}  // namespace fdpreserve
