// writeAgainstJson: the head of the field in one piece, then a line per dependency.
#include "writers/against_json.h"

#include <cstddef>
#include <string>
#include <vector>

#include "util/json_string.h"
#include "writers/json_names.h"

namespace fdpreserve {
namespace {

// Writes a comma and newline, then the field's name and its array. Each dependency is built in
// `line` and sent out in one write, and the loop stops at the first failed write. An empty list
// closes at once as "field": []; a full one puts each object on its own line indented six and the
// closing bracket on a line of its own indented four.
void writeDependencies(std::string_view field, const std::vector<UnimpliedDependency>& dependencies,
                       std::ostream& out) {
    std::string line = ",\n    \"";
    line.append(field).append("\": [");
    out << line;
    for (std::size_t i = 0; i < dependencies.size() && out; ++i) {
        const UnimpliedDependency& dependency = dependencies[i];
        line.assign(i == 0 ? "\n      " : ",\n      ");
        line.append("{\"line\": ").append(std::to_string(dependency.line)).append(", \"lhs\": ");
        appendJsonNames(line, dependency.lhs);
        line.append(", \"rhs\": ");
        appendJsonNames(line, dependency.rhs);
        line += '}';
        out << line;
    }
    out << (dependencies.empty() ? "]" : "\n    ]");
}

}  // namespace

// Opens with a comma, so it follows an earlier field of the report. The head goes out in one
// write, then both arrays. The closing brace at indent two leaves the report's own closing brace
// to the caller.
void writeAgainstJson(const AgainstAccount& account, std::ostream& out) {
    std::string head = ",\n  \"against\": {\n    \"assignment\": ";
    appendJsonString(head, account.assignment);
    head.append(",\n    \"same\": ").append(account.same() ? "true" : "false");
    head.append(",\n    \"missing_names\": ");
    appendJsonNames(head, account.missingNames);
    head.append(",\n    \"extra_names\": ");
    appendJsonNames(head, account.extraNames);
    out << head;
    writeDependencies("not_implied_by_submission", account.notImpliedBySubmission, out);
    writeDependencies("not_implied_by_assignment", account.notImpliedByAssignment, out);
    out << "\n  }";
}

}  // namespace fdpreserve
