// The JSON fields of a scheme on its own, of a repair's normal form and of the passes.
#include "writers/scheme_account_json.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "writers/json_names.h"

namespace fdpreserve {
namespace {

// The returned word includes its quotes, so callers append it as a complete JSON string value.
std::string_view normalFormWord(NormalForm form) {
    switch (form) {
        case NormalForm::boyceCodd:
            return "\"BCNF\"";
        case NormalForm::third:
            return "\"3NF\"";
        case NormalForm::none:
            break;
    }
    return "\"none\"";
}

// A projected dependency's right side is one id. It is wrapped in a one-element view so it is
// written as a one-name list, like the left side.
void appendDependency(std::string& text, const AttributeNames& names,
                      const ProjectedDependency& dependency) {
    text += "{\"lhs\": ";
    appendJsonNames(text, names, dependency.lhs);
    text += ", \"rhs\": ";
    appendJsonNames(text, names, AttributeSetView(&dependency.rhs, 1));
    text += '}';
}

}  // namespace

void appendSchemeAccountJson(std::string& text, const AttributeNames& names,
                             const SchemeAccount& account) {
    const SchemeAnalysis& analysis = account.analysis;
    // A scheme that was not worked out gets only this flag, with no projection, keys or normal
    // form.
    if (!analysis.workedOut) {
        text += ", \"worked_out\": false";
        return;
    }
    text += ", \"projection\": [";
    // Every entry but the first is preceded by ", ", so the array has no trailing comma.
    for (std::size_t i = 0; i < analysis.projection.size(); ++i) {
        if (i != 0) {
            text += ", ";
        }
        appendDependency(text, names, analysis.projection[i]);
    }
    text += "], \"keys\": [";
    for (std::size_t i = 0; i < account.keys.size(); ++i) {
        if (i != 0) {
            text += ", ";
        }
        // Keys go through the overload that takes no AttributeNames, unlike the id sets in the
        // projection.
        appendJsonNames(text, account.keys[i]);
    }
    text += "], \"normal_form\": ";
    text += normalFormWord(analysis.normalForm);
    // The violation field is written only when one is present; per the header, a BCNF scheme has
    // none.
    if (analysis.violation) {
        text += ", \"violation\": ";
        appendDependency(text, names, *analysis.violation);
    }
}

void appendRepairNormalFormJson(std::string& text, const AttributeNames& names,
                                const SchemeAnalysis& analysis) {
    text += ", \"repair_normal_form\": ";
    // When the scheme was not worked out, the value is null and no repair_violation follows.
    if (!analysis.workedOut) {
        text += "null";
        return;
    }
    text += normalFormWord(analysis.normalForm);
    if (analysis.violation) {
        text += ", \"repair_violation\": ";
        appendDependency(text, names, *analysis.violation);
    }
}

void appendTraceJson(std::string& text, const AttributeNames& names,
                     const PreservationTrace& trace) {
    text += ", \"trace\": [";
    // Rows are written in trace order. pass and scheme are plain integers, and the sets are name
    // lists.
    for (std::size_t i = 0; i < trace.rows.size(); ++i) {
        const TraceRow& row = trace.rows[i];
        // The separator and the opening brace are joined, so the first row has no leading comma.
        text += i == 0 ? "{\"pass\": " : ", {\"pass\": ";
        text += std::to_string(row.pass);
        text += ", \"scheme\": ";
        text += std::to_string(row.scheme);
        text += ", \"shared\": ";
        appendJsonNames(text, names, row.shared);
        text += ", \"closure\": ";
        appendJsonNames(text, names, row.closure);
        text += ", \"adds\": ";
        appendJsonNames(text, names, row.adds);
        text += '}';
    }
    // When trace_complete is false, the rows stop before the passes did.
    text += "], \"trace_complete\": ";
    text += trace.complete ? "true" : "false";
}

}  // namespace fdpreserve
