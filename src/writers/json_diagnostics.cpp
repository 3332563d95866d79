// writeJsonDiagnostics: each diagnostic built as one line, then written.
#include "writers/json_diagnostics.h"

#include <string>

#include "util/json_string.h"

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
        line += ", \"message\": ";
        appendJsonString(line, diagnostic.message);
        if (!diagnostic.hint.empty()) {
            line += ", \"hint\": ";
            appendJsonString(line, diagnostic.hint);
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
