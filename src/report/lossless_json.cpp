// writeLosslessJson: the answer, its steps or its final tableau, a line per item.
#include "report/lossless_json.h"

#include <cstddef>
#include <string>
#include <vector>

#include "problem/problem_lossless.h"
#include "problem/scheme_names.h"
#include "report/json_names.h"
#include "util/json_string.h"

namespace fdpreserve {
namespace {

// Writes one step per line and stops early once out fails. After the array comes "row", the row
// that ended with a everywhere.
void writeSteps(const Problem& problem, const LosslessJoin& answer, std::ostream& out) {
    out << ",\n    \"steps\": [";
    std::string line;
    for (std::size_t i = 0; i < answer.steps.size() && out; ++i) {
        const ChaseStep& step = answer.steps[i];
        line.assign(i == 0 ? "\n      " : ",\n      ");
        line.append("{\"dependency\": ").append(std::to_string(step.dependency));
        line.append(", \"rows\": [").append(std::to_string(step.firstRow));
        line.append(", ").append(std::to_string(step.secondRow)).append("], \"names\": ");
        appendJsonNames(line, problem.names, step.names);
        line += '}';
        out << line;
    }
    // An empty step list closes as [].
    out << (answer.steps.empty() ? "]" : "\n    ]") << ",\n    \"row\": " << answer.row;
}

// A row per scheme: its own names (those without an id too) with the a cells it gained, merged in
// name order, then the cells whose symbol it shares.
void writeTableau(const Problem& problem, const LosslessJoin& answer, std::ostream& out) {
    // The changes are ordered by row, so one cursor walks them as the schemes go by.
    out << ",\n    \"tableau\": [";
    std::string line;
    std::vector<AttributeId> a;
    OtherNames otherNames(problem);
    std::size_t change = 0;
    std::size_t row = 0;
    for (AttributeSetView scheme : problem.decomposition) {
        if (!out) {
            return;
        }
        // This row's changes are those in the range from firstChange up to change.
        const std::size_t firstChange = change;
        while (change < answer.changes.size() && answer.changes[change].row == row) {
            ++change;
        }
        a.clear();
        std::size_t own = 0;
        // The gained a cells are merged with the scheme's ids. For scheme {1, 4} gaining {2, 6},
        // cell 2 pushes 1 then 2, and cell 6 pushes 4 then 6, giving {1, 2, 4, 6}. Any ids still
        // left are appended after the loop.
        for (std::size_t at = firstChange; at < change; ++at) {
            const TableauCell& cell = answer.changes[at];
            if (cell.symbol != 0) {
                continue;
            }
            while (own < scheme.size() && scheme[own] < cell.name) {
                a.push_back(scheme[own++]);
            }
            a.push_back(cell.name);
        }
        a.insert(a.end(), scheme.begin() + static_cast<std::ptrdiff_t>(own), scheme.end());
        line.assign(row == 0 ? "\n      " : ",\n      ");
        line.append("{\"a\": ");
        appendJsonNames(line, mergedNames(problem.names, a, otherNames.of(row)));
        line.append(", \"shared\": {");
        bool first = true;
        // A second pass over the same range writes each shared cell as name: symbol.
        for (std::size_t at = firstChange; at < change; ++at) {
            const TableauCell& cell = answer.changes[at];
            if (cell.symbol == 0) {
                continue;
            }
            if (!first) {
                line.append(", ");
            }
            first = false;
            appendJsonString(line, problem.names.name(cell.name));
            line.append(": ").append(std::to_string(cell.symbol));
        }
        line.append("}}");
        out << line;
        ++row;
    }
    out << (row == 0 ? "]" : "\n    ]");
}

}  // namespace

// The head goes out in one write. A lossless answer then writes its steps, and a lossy one its
// final tableau.
void writeLosslessJson(const Problem& problem, const LosslessJoin& answer, std::ostream& out) {
    std::string head = ",\n  \"lossless\": {\n    \"lossless\": ";
    head.append(answer.lossless ? "true" : "false").append(",\n    \"uncovered\": ");
    appendJsonNames(head, problem.names, answer.uncovered);
    out << head;
    if (answer.lossless) {
        writeSteps(problem, answer, out);
    } else {
        writeTableau(problem, answer, out);
    }
    out << "\n  }";
}

// This overload decides the join itself, then writes it through the overload above.
void writeLosslessJson(const Problem& problem, std::ostream& out) {
    writeLosslessJson(problem, decideLosslessJoin(problem), out);
}

}  // namespace fdpreserve
