// writeJsonReport: each scheme and each dependency built as one line, then written.
#include "writers/json_report.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "writers/against_json.h"
#include "writers/json_diagnostics.h"
#include "writers/json_names.h"
#include "writers/lossless_json.h"
#include "writers/scheme_account_json.h"

namespace fdpreserve {
namespace {

// Holds one array item while it is built, together with the AttributeNames used to turn id sets
// into name lists; it keeps a reference, so the AttributeNames must outlive it.
class JsonLine {
  public:
    explicit JsonLine(const AttributeNames& names) : names_(names) {}

    void clear() { text_.clear(); }
    const std::string& text() const { return text_; }
    // For the writers of writers/scheme_account_json.h, which append to the line.
    std::string& buffer() { return text_; }

    void raw(std::string_view text) { text_ += text; }
    void number(std::size_t value) { text_ += std::to_string(value); }

    void names(AttributeSetView ids) { appendJsonNames(text_, names_, ids); }
    void names(const std::vector<AttributeId>& ids) { names(AttributeSetView(ids)); }

  private:
    const AttributeNames& names_;
    std::string text_;
};

// An empty step list still writes "steps": [], and each object starts with a comma except the
// first.
void buildSteps(JsonLine& line, const std::vector<DerivationStep>& steps) {
    line.raw(", \"steps\": [");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const DerivationStep& step = steps[i];
        line.raw(i == 0 ? "{\"scheme\": " : ", {\"scheme\": ");
        line.number(step.scheme);
        line.raw(", \"from\": ");
        line.names(step.from);
        line.raw(", \"adds\": ");
        line.names(step.adds);
        line.raw("}");
    }
    line.raw("]");
}

// A lost dependency's steps are those that grow its lhs until no scheme adds a name.
void buildDependency(JsonLine& line, const DependencyAccount& account,
                     const AttributeNames& names) {
    // Both pointers are dereferenced unchecked, and for a lost dependency account.repair as well,
    // so an account must carry them.
    const FunctionalDependency& dependency = *account.dependency;
    const DependencyExplanation& explanation = *account.explanation;
    line.raw("{\"line\": ");
    line.number(account.line);
    line.raw(", \"lhs\": ");
    line.names(dependency.lhs);
    line.raw(", \"rhs\": ");
    line.names(dependency.rhs);
    // Both branches write the steps; only a lost dependency adds the reached, missing and repair
    // names and the repair's normal form.
    if (explanation.preserved) {
        line.raw(", \"preserved\": true");
        buildSteps(line, explanation.steps);
    } else {
        line.raw(", \"preserved\": false");
        buildSteps(line, explanation.steps);
        line.raw(", \"reached\": ");
        line.names(explanation.reached);
        line.raw(", \"missing\": ");
        line.names(explanation.missing);
        line.raw(", \"repair\": ");
        line.names(explanation.repair);
        appendRepairNormalFormJson(line.buffer(), names, *account.repair);
    }
    // The trace fields appear only when the account holds a trace.
    if (account.trace) {
        appendTraceJson(line.buffer(), names, *account.trace);
    }
    line.raw("}");
}

// The separator before item `index` of an array whose items stand one per line.
std::string_view itemStart(std::size_t index) {
    return index == 0 ? "\n    " : ",\n    ";
}

}  // namespace

void writeJsonReport(Report& report, std::ostream& out) {
    out << "{\n  \"format_version\": " << kJsonReportFormatVersion
        << ",\n  \"verdict\": " << (report.allPreserved() ? "\"preserved\"" : "\"not preserved\"")
        << ",\n  \"schemes\": [";
    JsonLine line(report.names());
    bool any = false;
    // Each scheme is built whole in `line` before it is written, and the callback returns the
    // stream's state, which is false once `out` has failed.
    report.forEachScheme([&](const SchemeAccount& account) {
        line.clear();
        // The separator comes from account.index, so the scheme with index 0 is the one written
        // without a leading comma.
        line.raw(itemStart(account.index));
        line.raw("{\"line\": ");
        line.number(account.line);
        line.raw(", \"names\": ");
        appendJsonNames(line.buffer(), account.names);
        appendSchemeAccountJson(line.buffer(), report.names(), account);
        line.raw("}");
        out << line.text();
        any = true;
        return static_cast<bool>(out);
    });
    // `any` keeps an empty array on one line as [] and otherwise puts the closing bracket on its
    // own line.
    out << (any ? "\n  ],\n  \"dependencies\": [" : "],\n  \"dependencies\": [");
    any = false;
    report.forEachDependency([&](const DependencyAccount& account) {
        line.clear();
        line.raw(itemStart(account.index));
        buildDependency(line, account, report.names());
        out << line.text();
        any = true;
        return static_cast<bool>(out);
    });
    out << (any ? "\n  ]" : "]");
    // The lossless field and the diagnostics each begin with ",\n", so they must come after the
    // dependencies to keep the object valid.
    if (out) {
        writeLosslessJson(report.names(), report.lossless(), out);
    }
    writeJsonDiagnostics(report.diagnostics(), out);
    if (report.against() != nullptr && out) {
        writeAgainstJson(*report.against(), out);
    }
    // The object is closed and the document ends with a line end.
    out << "\n}\n";
}

}  // namespace fdpreserve
