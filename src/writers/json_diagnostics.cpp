// writeJsonDiagnostics: each diagnostic built as one line, its sentences made printable, then
// written.
#include "writers/json_diagnostics.h"

#include <cstddef>
#include <string>

#include "util/json_string.h"
#include "util/message.h"

namespace fdpreserve {
namespace {

void appendPlace(std::string& line, std::size_t number, std::size_t column, std::size_t endColumn) {
    line.append("{\"line\": ")
        .append(std::to_string(number))
        .append(", \"column\": ")
        .append(std::to_string(column))
        .append(", \"end_column\": ")
        .append(std::to_string(endColumn))
        .append("}");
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
        // A slip made at several places lists them all, its own first, each as a range.
        if (!diagnostic.morePlaces.empty()) {
            line += ", \"places\": [";
            appendPlace(line, diagnostic.line, diagnostic.column, diagnostic.endColumn);
            for (const DiagnosticPlace& place : diagnostic.morePlaces) {
                line += ", ";
                appendPlace(line, place.line, place.column, place.endColumn);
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
