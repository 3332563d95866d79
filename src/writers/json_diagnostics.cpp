// writeJsonDiagnostics: each diagnostic built as one line, its sentences made printable, then
// written.
#include "writers/json_diagnostics.h"

#include <string>

#include "util/json_string.h"
#include "util/message.h"

namespace fdpreserve {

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
        line += '}';
        out << line;
        if (!out) {
            return;
        }
    }
    out << (diagnostics.empty() ? "]" : "\n  ]");
}

}  // namespace fdpreserve
