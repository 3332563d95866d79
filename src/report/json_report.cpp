// writeJsonReport: each scheme and each dependency built as one line, then written.
#include "report/json_report.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "problem/problem_lines.h"
#include "problem/scheme_names.h"
#include "reasoning/preservation_trace.h"
#include "reasoning/scheme_analysis.h"
#include "report/json_diagnostics.h"
#include "report/json_names.h"
#include "report/lossless_json.h"
#include "report/scheme_account_json.h"

namespace fdpreserve {
namespace {

// Builds one JSON item in a string that the caller clears and reuses, so each scheme or dependency
// reaches the stream in a single write. It keeps a reference to the names, which must outlive it.
class JsonLine {
  public:
    explicit JsonLine(const AttributeNames& names) : names_(names) {}

    void clear() { text_.clear(); }
    const std::string& text() const { return text_; }
    // For the writers of report/scheme_account_json.h, which append to the line.
    std::string& buffer() { return text_; }

    void raw(std::string_view text) { text_ += text; }
    void number(std::size_t value) { text_ += std::to_string(value); }

    // Sets go through appendJsonNames: a bracketed list of quoted names separated by ", ".
    void names(AttributeSetView ids) { appendJsonNames(text_, names_, ids); }
    void names(const std::vector<AttributeId>& ids) { names(AttributeSetView(ids)); }

  private:
    const AttributeNames& names_;
    std::string text_;
};

// The separator depends on the index, so two steps give [{...}, {...}] and no steps give [].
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

// A lost dependency's steps are those that grow its lhs until no scheme adds a name. The repair's
// normal form comes from `schemes`; the passes from `tracer` when there is one.
void buildDependency(JsonLine& line, std::size_t fileLine, const FunctionalDependency& dependency,
                     const DependencyExplanation& explanation, SchemeAnalyzer& schemes,
                     PassTracer* tracer, const AttributeNames& names) {
    line.raw("{\"line\": ");
    line.number(fileLine);
    line.raw(", \"lhs\": ");
    line.names(dependency.lhs);
    line.raw(", \"rhs\": ");
    line.names(dependency.rhs);
    // Both branches write the steps. Only a lost dependency adds reached, missing and repair,
    // followed by the normal form of the repair set, analyzed as a scheme of its own.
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
        appendRepairNormalFormJson(line.buffer(), names, schemes.analyze(explanation.repair));
    }
    // The pass trace is added for either verdict, but only when writeJsonReport built a tracer.
    if (tracer != nullptr) {
        appendTraceJson(line.buffer(), names, tracer->trace(dependency));
    }
    line.raw("}");
}

// The separator before item `index` of an array whose items stand one per line.
std::string_view itemStart(std::size_t index) {
    // Item 0 takes no comma. Three items come out as "\n    {..},\n    {..},\n    {..}".
    return index == 0 ? "\n    " : ",\n    ";
}

}  // namespace

void writeJsonReport(const Problem& problem, ExplainedDependencies& explained,
                     const std::vector<Diagnostic>& diagnostics, std::ostream& out,
                     PassTrace passTrace) {
    // One analyzer serves both the scheme entries and the repairs of lost dependencies.
    SchemeAnalyzer schemes(problem.dependencies, problem.universe());
    // The tracer exists only when PassTrace::included is asked for. Otherwise buildDependency
    // receives a null pointer.
    std::optional<PassTracer> tracer;
    if (passTrace == PassTrace::included) {
        tracer.emplace(problem.decomposition, problem.dependencies, problem.universe());
    }
    out << "{\n  \"verdict\": "
        << (explained.allPreserved() ? "\"preserved\"" : "\"not preserved\"")
        << ",\n  \"schemes\": [";
    JsonLine line(problem.names);
    OtherNames otherNames(problem);
    std::size_t index = 0;
    for (AttributeSetView scheme : problem.decomposition) {
        // Once the stream fails, nothing more is written, not even the closing brackets.
        if (!out) {
            return;
        }
        line.clear();
        line.raw(itemStart(index));
        line.raw("{\"line\": ");
        line.number(schemeLine(index));
        line.raw(", \"names\": ");
        // The scheme's names without an id come from otherNames. They are merged with its ids for
        // "names", and whether there are any is passed to the analysis.
        const std::span<const std::string_view> others = otherNames.of(index);
        appendJsonNames(line.buffer(), mergedNames(problem.names, scheme, others));
        appendSchemeAccountJson(line.buffer(), problem.names,
                                schemes.analyze(scheme, !others.empty()), others);
        line.raw("}");
        out << line.text();
        ++index;
    }
    // The closing bracket gets its own line only after at least one item, so an empty
    // decomposition gives [].
    out << (index == 0 ? "],\n  \"dependencies\": [" : "\n  ],\n  \"dependencies\": [");
    bool any = false;
    // forEach hands over each dependency with its index. The lambda's result tells forEach whether
    // to go on, so a failed stream ends the walk.
    explained.forEach([&](std::size_t dependencyIndex, const FunctionalDependency& dependency,
                          const DependencyExplanation& explanation) {
        line.clear();
        line.raw(itemStart(dependencyIndex));
        buildDependency(line, dependencyLine(problem, dependencyIndex), dependency, explanation,
                        schemes, tracer ? &*tracer : nullptr, problem.names);
        out << line.text();
        any = true;
        return static_cast<bool>(out);
    });
    // As with the schemes, [] when no dependency was written.
    out << (any ? "\n  ]" : "]");
    // The lossless field is decided and written only while the stream works. The diagnostics and
    // the closing brace are written in either case.
    if (out) {
        writeLosslessJson(problem, out);
    }
    writeJsonDiagnostics(diagnostics, out);
    out << "\n}\n";
}

}  // namespace fdpreserve
