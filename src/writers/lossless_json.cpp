// writeLosslessJson: the answer, its steps or its final tableau, a line per item.
#include "writers/lossless_json.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "util/json_string.h"
#include "writers/json_names.h"

namespace fdpreserve {
namespace {

// Written only for a lossless join: one line per chase step, with the dependency index, the two
// rows it joined and the names, then "row" from answer.row. The loop tests `out` each pass and
// stops writing lines once it fails.
void writeSteps(const AttributeNames& names, const LosslessJoin& answer, std::ostream& out) {
    out << ",\n    \"steps\": [";
    std::string line;
    for (std::size_t i = 0; i < answer.steps.size() && out; ++i) {
        const ChaseStep& step = answer.steps[i];
        line.assign(i == 0 ? "\n      " : ",\n      ");
        line.append("{\"dependency\": ").append(std::to_string(step.dependency));
        line.append(", \"rows\": [").append(std::to_string(step.firstRow));
        line.append(", ").append(std::to_string(step.secondRow)).append("], \"names\": ");
        appendJsonNames(line, names, step.names);
        line += '}';
        out << line;
    }
    out << (answer.steps.empty() ? "]" : "\n    ]") << ",\n    \"row\": " << answer.row;
}

// A row per scheme: the names where it holds a, then the cells whose symbol it shares.
void writeTableau(const LosslessAccount& account, std::ostream& out) {
    out << ",\n    \"tableau\": [";
    std::string line;
    bool any = false;
    // The separator keys on row 0, so the first row forEachRow passes must be row 0 for the list
    // to start without a comma.
    account.forEachRow([&](std::size_t row, const TableauRowAccount& tableauRow) {
        line.assign(row == 0 ? "\n      " : ",\n      ");
        line.append("{\"a\": ");
        appendJsonNames(line, tableauRow.a);
        line.append(", \"shared\": {");
        // "shared" is an object from name to symbol number, for example {"A": 2, "C": 3}, one
        // entry per pair in tableauRow.shared.
        for (std::size_t i = 0; i < tableauRow.shared.size(); ++i) {
            if (i != 0) {
                line.append(", ");
            }
            appendJsonString(line, tableauRow.shared[i].first);
            line.append(": ").append(std::to_string(tableauRow.shared[i].second));
        }
        line.append("}}");
        out << line;
        any = true;
        return static_cast<bool>(out);
    });
    out << (any ? "\n    ]" : "]");
}

// Returns the answer already quoted as a JSON string; neither, and any value no case names, falls
// through to "neither".
std::string_view determinedWord(TwoSchemeAnswer answer) {
    switch (answer) {
        case TwoSchemeAnswer::firstRest:
            return "\"first_rest\"";
        case TwoSchemeAnswer::secondRest:
            return "\"second_rest\"";
        case TwoSchemeAnswer::neither:
            break;
    }
    return "\"neither\"";
}

// Built as one string, then written with a single output.
void writeTwoSchemes(const TwoSchemeAccount& reason, std::ostream& out) {
    std::string text = ",\n    \"two_schemes\": {\"common\": ";
    appendJsonNames(text, reason.common);
    text.append(", \"first_rest\": ");
    appendJsonNames(text, reason.firstRest);
    text.append(", \"second_rest\": ");
    appendJsonNames(text, reason.secondRest);
    text.append(", \"determines\": ").append(determinedWord(reason.answer)).append("}");
    out << text;
}

}  // namespace

// Either "steps" and "row" (lossless) or "tableau" (not lossless) follow "uncovered", never both;
// "two_schemes" follows only when the account has that reason and the stream is still good; the
// closing brace is always written.
void writeLosslessJson(const AttributeNames& names, const LosslessAccount& account,
                       std::ostream& out) {
    const LosslessJoin& answer = account.answer();
    std::string head = ",\n  \"lossless\": {\n    \"lossless\": ";
    head.append(answer.lossless ? "true" : "false").append(",\n    \"uncovered\": ");
    appendJsonNames(head, names, answer.uncovered);
    out << head;
    if (answer.lossless) {
        writeSteps(names, answer, out);
    } else {
        writeTableau(account, out);
    }
    if (account.twoSchemes() && out) {
        writeTwoSchemes(*account.twoSchemes(), out);
    }
    out << "\n  }";
}

}  // namespace fdpreserve
