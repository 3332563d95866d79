// writeNormalizationJson: each section built as text, a line or so at a time, then written.
#include "writers/normalization_json.h"

#include <string>
#include <string_view>

#include "problem/problem_lines.h"
#include "util/json_string.h"
#include "writers/closure_json.h"
#include "writers/json_diagnostics.h"
#include "writers/json_names.h"

namespace fdpreserve {
namespace {

// Returns JSON text ready to append: a quoted form, or a bare null when the scheme has none; the
// none case and any value outside the switch give "none".
std::string_view schemeFormName(const std::optional<NormalForm>& form) {
    if (!form) {
        return "null";
    }
    switch (*form) {
        case NormalForm::boyceCodd:
            return "\"BCNF\"";
        case NormalForm::third:
            return "\"3NF\"";
        case NormalForm::none:
            break;
    }
    return "\"none\"";
}

// Unquoted; the caller writes the quotes. A value outside the switch falls back to "split".
std::string_view actionName(CoverAction action) {
    switch (action) {
        case CoverAction::split:
            return "split";
        case CoverAction::extraneous:
            return "extraneous";
        case CoverAction::redundant:
            return "redundant";
        case CoverAction::merge:
            return "merge";
    }
    return "split";
}

// Holds no text of its own: its methods append JSON fragments to the caller's buffer, and write()
// moves that buffer to the stream.
class Writer {
  public:
    Writer(const Problem& relation, std::ostream& out) : names_(relation.names), out_(out) {}

    // "lhs": [...], "rhs": [...]
    void sides(std::string& text, const IdSet& lhs, const IdSet& rhs) const {
        text += "\"lhs\": ";
        appendJsonNames(text, names_, lhs);
        text += ", \"rhs\": ";
        appendJsonNames(text, names_, rhs);
    }

    void set(std::string& text, const IdSet& ids) const { appendJsonNames(text, names_, ids); }

    // e.g. {2, 0} gives "[2, 0]"; an empty vector gives "[]".
    void indexes(std::string& text, const std::vector<std::size_t>& values) const {
        text += '[';
        for (std::size_t i = 0; i < values.size(); ++i) {
            text.append(i == 0 ? "" : ", ").append(std::to_string(values[i]));
        }
        text += ']';
    }

    void checked(std::string& text, const ProposalCheck& check) const {
        // "preserving" is true exactly when no dependency was lost.
        text.append("\"checked\": {\"lossless\": ")
            .append(check.lossless ? "true" : "false")
            .append(", \"preserving\": ")
            .append(check.lost.empty() ? "true" : "false")
            .append(", \"normal_form\": ")
            .append(schemeFormName(check.normalForm))
            .append("}");
    }

    void write(std::string& text) {
        // Clearing after the write lets the buffer be reused; what a section appends after the
        // last flush, such as its closing bracket, stays pending until the next write.
        out_ << text;
        text.clear();
    }

  private:
    const AttributeNames& names_;
    std::ostream& out_;
};

}  // namespace

void writeNormalizationJson(const Problem& relation, const NormalizationAccount& account,
                            const std::vector<Diagnostic>& diagnostics, std::ostream& out) {
    Writer writer(relation, out);
    // The buffer is flushed after each array item, so it never grows past about one item.
    std::string text = "{\n  \"format_version\": " + std::to_string(kNormalizationFormatVersion);
    text += ",\n  \"relation\": ";
    IdSet every(relation.universe());
    // Every id from 0 to universe() - 1, so "relation" lists all names in id order.
    for (std::size_t id = 0; id < every.size(); ++id) {
        every[id] = static_cast<AttributeId>(id);
    }
    writer.set(text, every);
    text += ",\n  \"dependencies\": [";
    std::size_t index = 0;
    // index serves both as the dependency's index for its line and to tell the first item, which
    // gets no comma.
    for (const FunctionalDependency& dependency : relation.dependencies) {
        text.append(index == 0 ? "\n    " : ",\n    ")
            .append("{\"line\": ")
            .append(std::to_string(dependencyLine(relation, index)))
            .append(", ");
        // Copied into IdSets because sides() takes IdSets.
        writer.sides(text, IdSet(dependency.lhs.begin(), dependency.lhs.end()),
                     IdSet(dependency.rhs.begin(), dependency.rhs.end()));
        text += '}';
        writer.write(text);
        ++index;
    }
    // An empty array closes as "[]" on its line; otherwise the bracket goes on its own line,
    // indented by two.
    text += index == 0 ? "]" : "\n  ]";
    // Flushed first because writeJsonDiagnostics writes straight to out; pending text would
    // otherwise land after the diagnostics.
    writer.write(text);
    writeJsonDiagnostics(diagnostics, out);

    text += ",\n  \"closures\": [";
    bool first = true;
    // first is shared by both loops below, so the separators run on from the left-side closures
    // into the asked ones; only the asked ones carry steps.
    const auto closure = [&](const ClosureWithSteps& each, bool withSteps) {
        text.append(first ? "\n    " : ",\n    ");
        first = false;
        appendClosureJson(text, relation.names, each, withSteps);
        writer.write(text);
    };
    for (const ClosureWithSteps& each : account.closures) {
        closure(each, false);
    }
    for (const ClosureWithSteps& each : account.asked) {
        closure(each, true);
    }
    // The closing bracket stays pending and goes out with the keys.
    text += first ? "]" : "\n  ]";

    text.append(",\n  \"keys\": {\"worked_out\": ")
        .append(account.keys.workedOut ? "true" : "false")
        .append(", \"keys\": [");
    for (std::size_t i = 0; i < account.keys.keys.size(); ++i) {
        text += i == 0 ? "" : ", ";
        writer.set(text, account.keys.keys[i]);
    }
    text += "], \"prime\": ";
    writer.set(text, account.keys.prime);
    text += '}';
    writer.write(text);

    // Writes `"field": [{...}, ...]` on one line and flushes it.
    const auto coverList = [&](std::string_view field, const std::vector<CoverDependency>& list) {
        text.append("\"").append(field).append("\": [");
        for (std::size_t i = 0; i < list.size(); ++i) {
            text += i == 0 ? "{" : ", {";
            writer.sides(text, list[i].lhs, list[i].rhs);
            text += '}';
        }
        text += ']';
        writer.write(text);
    };
    text += ",\n  \"cover\": {";
    coverList("minimal", account.cover.minimal);
    text += ", ";
    coverList("canonical", account.cover.canonical);
    // Each closure that the steps show is said once, in order of first use; a step names its
    // index.
    text += ", \"closures\": [";
    // Indexes into this array are what a step's "closure" refers to.
    for (std::size_t i = 0; i < account.cover.closures.size(); ++i) {
        text += i == 0 ? "\n    " : ",\n    ";
        writer.set(text, account.cover.closures[i]);
        writer.write(text);
    }
    text += account.cover.closures.empty() ? "]" : "\n  ]";
    text += ", \"steps\": [";
    for (std::size_t i = 0; i < account.cover.steps.size(); ++i) {
        const CoverStep& step = account.cover.steps[i];
        text.append(i == 0 ? "\n    " : ",\n    ")
            .append("{\"action\": \"")
            .append(actionName(step.action))
            .append("\", \"dependency\": ")
            .append(std::to_string(step.dependency))
            .append(", ");
        writer.sides(text, step.lhs, step.rhs);
        text += ", \"names\": ";
        writer.set(text, step.names);
        // Only extraneous and redundant steps refer to a closure; other steps have no "closure"
        // member.
        if (step.action == CoverAction::extraneous || step.action == CoverAction::redundant) {
            text.append(", \"closure\": ").append(std::to_string(step.closure));
        }
        text += '}';
        writer.write(text);
    }
    // Closes the steps array and the "cover" object together.
    text += account.cover.steps.empty() ? "]}" : "\n  ]}";

    const RelationNormalForm& form = account.normalForm;
    text.append(",\n  \"normal_form\": {\"form\": \"")
        .append(relationFormName(form.form))
        .append("\", \"certain\": ")
        .append(form.certain ? "true" : "false");
    // "violation" is present only when the relation has one.
    if (form.violation) {
        text += ", \"violation\": {";
        writer.sides(text, form.violation->lhs, form.violation->rhs);
        text += '}';
    }
    text += '}';

    text += ",\n  \"synthesis\": {\"schemes\": [";
    for (std::size_t i = 0; i < account.synthesis.size(); ++i) {
        const SynthesizedScheme& scheme = account.synthesis[i];
        text.append(i == 0 ? "\n    " : ",\n    ").append("{\"names\": ");
        writer.set(text, scheme.names);
        text += ", \"from\": ";
        writer.indexes(text, scheme.from);
        text.append(", \"key\": ").append(scheme.key ? "true" : "false").append("}");
        writer.write(text);
    }
    // Then "checked" follows inside the same "synthesis" object.
    text += account.synthesis.empty() ? "], " : "\n  ], ";
    writer.checked(text, account.synthesisCheck);
    text += '}';

    const BcnfDecomposition& decomposition = account.decomposition;
    text += ",\n  \"decomposition\": {\"schemes\": [";
    for (std::size_t i = 0; i < decomposition.schemes.size(); ++i) {
        text.append(i == 0 ? "\n    " : ",\n    ").append("{\"names\": ");
        writer.set(text, decomposition.schemes[i]);
        text += '}';
        writer.write(text);
    }
    // Closes "schemes" and opens "splits", on its own line only when schemes were written.
    text += decomposition.schemes.empty() ? "], \"splits\": [" : "\n  ], \"splits\": [";
    for (std::size_t i = 0; i < decomposition.splits.size(); ++i) {
        const BcnfSplit& split = decomposition.splits[i];
        text.append(i == 0 ? "\n    " : ",\n    ").append("{\"scheme\": ");
        writer.set(text, split.scheme);
        text += ", \"violation\": {";
        writer.sides(text, split.violation.lhs, split.violation.rhs);
        text += "}, \"into\": [";
        writer.set(text, split.first);
        text += ", ";
        writer.set(text, split.second);
        text.append("], \"violates\": ").append(split.violates ? "true" : "false");
        // "dropped" holds zero, one or two name lists, first before second.
        text.append(", \"dropped\": [");
        if (split.firstDropped) {
            writer.set(text, split.first);
        }
        if (split.secondDropped) {
            // The comma only when the first list was written too.
            text += split.firstDropped ? ", " : "";
            writer.set(text, split.second);
        }
        text += "]}";
        writer.write(text);
    }
    // "lost" holds indexes into the "dependencies" array.
    text += decomposition.splits.empty() ? "], \"lost\": " : "\n  ], \"lost\": ";
    writer.indexes(text, account.decompositionCheck.lost);
    text.append(", \"exact\": ")
        .append(decomposition.exact ? "true" : "false")
        .append(", \"worked_out\": ")
        .append(decomposition.workedOut ? "true" : "false")
        .append(", ");
    writer.checked(text, account.decompositionCheck);
    // Closes "decomposition" and the top object; the last write flushes what remains.
    text += "}\n}\n";
    writer.write(text);
}

}  // namespace fdpreserve
