// writeNormalizationDocument: the answers of an exercise sheet, part by part.
#include "writers/normalization_document.h"

#include <cstddef>
#include <string>

#include "problem/problem_lines.h"
#include "reasoning/relation_normal_form.h"
#include "writers/counted.h"
#include "writers/document_warnings.h"
#include "writers/normalization_words.h"

namespace fdpreserve {
namespace {

// Turns a NormalizationAccount into Document calls, one section after another; it keeps no state
// but references and its copy of F.
class RelationDocument {
  public:
    // dependencies_ is copied here so that steps and lost dependencies, which give indexes, can be
    // looked up by position.
    RelationDocument(const Problem& relation, const NormalizationAccount& account,
                     Document& document)
        : relation_(relation),
          account_(account),
          document_(document),
          dependencies_(relation.dependencies.begin(), relation.dependencies.end()) {}

    // The order of these calls is the order of the sections in the document; each section opens
    // with its own heading.
    void write(std::string_view fileName, const std::vector<Diagnostic>& diagnostics) {
        document_.heading(1, Inline().name(fileName));
        relationItself();
        writeDocumentWarnings(diagnostics, document_);
        closures();
        keys();
        cover();
        normalForm();
        synthesis();
        decomposition();
    }

  private:
    std::vector<std::string_view> namesOf(AttributeSetView ids) const {
        // Qualified to reach the namespace function, which this member's own name hides.
        return fdpreserve::namesOf(relation_.names, ids);
    }
    Inline set(AttributeSetView ids) const { return Inline().set(namesOf(ids)); }
    // A scheme's or a side's names; the empty set, which an empty relation's key is, as {}.
    Inline list(AttributeSetView ids) const {
        // Only list() turns the empty set into "{}"; set() leaves the empty case to Inline::set.
        return ids.empty() ? Inline().words("{}") : Inline().list(namesOf(ids));
    }
    Inline dependency(AttributeSetView lhs, AttributeSetView rhs) const {
        // Both sides go through list(), so an empty left side shows as {} → B.
        return list(lhs).arrow().append(list(rhs));
    }
    std::string line(std::size_t dependency) const {
        return "line " + std::to_string(dependencyLine(relation_, dependency));
    }

    void relationItself() {
        // Every id from 0 to universe() - 1, so R shows all names in id order.
        IdSet every(relation_.universe());
        for (std::size_t id = 0; id < every.size(); ++id) {
            every[id] = static_cast<AttributeId>(id);
        }
        // e.g. "R = {A, B, C}, 3 names; F: 2 dependencies.", counted choosing singular or plural.
        document_.paragraph(
            Inline()
                .words("R = ")
                .append(set(every))
                .words(", " + counted(every.size(), "name", "names") + "; F: " +
                       counted(relation_.dependencies.size(), "dependency", "dependencies") + "."));
    }

    void closures() {
        document_.heading(2, Inline().words("Closures"));
        // An empty table of left-side closures means F is empty, hence the words.
        if (account_.closures.empty()) {
            document_.paragraph(Inline().words("There is no dependency."));
        } else {
            document_.beginTable({Inline().words("Set"), Inline().words("Closure")});
            for (const ClosureWithSteps& closure : account_.closures) {
                document_.tableRow({set(closure.of), set(closure.closure)});
            }
            document_.endTable();
        }
        // Each asked set gets its own subsection, with a table of the steps that grew its closure.
        for (const ClosureWithSteps& closure : account_.asked) {
            document_.heading(
                3,
                Inline().words("The closure of ").append(set(closure.of)).words(", step by step"));
            document_.paragraph(Inline().words("Start with ").append(set(closure.of)).words("."));
            // The step table is left out when no step added a name; the opening and closing
            // paragraphs are always written.
            if (!closure.steps.empty()) {
                document_.beginTable(
                    {Inline().words("Step"), Inline().words("Dependency"), Inline().words("Adds")});
                for (std::size_t i = 0; i < closure.steps.size(); ++i) {
                    const ClosureStep& step = closure.steps[i];
                    // step.dependency is an index into F, looked up in dependencies_.
                    const FunctionalDependency& fired = dependencies_[step.dependency];
                    // Steps are numbered from 1.
                    document_.tableRow({Inline().words(std::to_string(i + 1)),
                                        Inline()
                                            .words(line(step.dependency) + ": ")
                                            .append(dependency(fired.lhs, fired.rhs)),
                                        set(step.adds)});
                }
                document_.endTable();
            }
            document_.paragraph(Inline()
                                    .words("Nothing more: ")
                                    .append(set(closure.of))
                                    .words("+ = ")
                                    .append(set(closure.closure))
                                    .words("."));
        }
    }

    void keys() {
        const RelationKeys& keys = account_.keys;
        document_.heading(2, Inline().words("Keys"));
        Inline shown;
        // "Key: " only for exactly one key; zero or several keys read "Keys: ".
        shown.words(keys.keys.size() == 1 ? "Key: " : "Keys: ");
        for (std::size_t i = 0; i < keys.keys.size(); ++i) {
            shown.words(i == 0 ? "" : ", ").append(set(keys.keys[i]));
        }
        // When the keys were not all worked out, the sentence says the search stopped at its
        // budget.
        shown.words(keys.workedOut ? "." : " (not all: past the budget).");
        document_.paragraph(shown);
        document_.paragraph(Inline().words("Prime names: ").append(set(keys.prime)).words("."));
    }

    // Merge steps write nothing here; cover() also skips them, so they neither show nor count as a
    // step.
    void coverStep(const CoverStep& step) {
        switch (step.action) {
            case CoverAction::split:
                document_.listItem(Inline()
                                       .words("Split " + line(step.dependency) + ": ")
                                       .append(dependency(step.lhs, step.rhs))
                                       .words(" into one dependency per name."));
                return;
            case CoverAction::extraneous:
                document_.listItem(Inline()
                                       .append(set(step.names))
                                       .words(" is extraneous in ")
                                       .append(dependency(step.lhs, step.rhs))
                                       .words(" (" + line(step.dependency) +
                                              "): the closure of the rest of its left side is ")
                                       .append(set(account_.cover.closures[step.closure]))
                                       .words("."));
                return;
            case CoverAction::redundant:
                document_.listItem(
                    Inline()
                        .append(dependency(step.lhs, step.rhs))
                        .words(" (" + line(step.dependency) +
                               ") is redundant: under the others, its left side's closure is ")
                        .append(set(account_.cover.closures[step.closure]))
                        .words("."));
                return;
            case CoverAction::merge:
                return;
        }
    }

    // Dependencies joined by "; "; an empty cover reads "none".
    Inline dependencies(const std::vector<CoverDependency>& cover) const {
        Inline shown;
        for (std::size_t i = 0; i < cover.size(); ++i) {
            shown.words(i == 0 ? "" : "; ").append(dependency(cover[i].lhs, cover[i].rhs));
        }
        return cover.empty() ? shown.words("none") : shown;
    }

    void cover() {
        const MinimalCover& cover = account_.cover;
        document_.heading(2, Inline().words("Minimal cover, the textbook's way"));
        // Only merge steps, or none at all, leave stepped false and give "Nothing to do.".
        bool stepped = false;
        for (const CoverStep& step : cover.steps) {
            if (step.action != CoverAction::merge) {
                coverStep(step);
                stepped = true;
            }
        }
        if (!stepped) {
            document_.paragraph(Inline().words("Nothing to do."));
        }
        document_.paragraph(Inline()
                                .strong("Minimal cover")
                                .words(": ")
                                .append(dependencies(cover.minimal))
                                .words("."));
        document_.paragraph(Inline()
                                .strong("Canonical cover")
                                .words(": ")
                                .append(dependencies(cover.canonical))
                                .words("."));
    }

    void normalForm() {
        const RelationNormalForm& form = account_.normalForm;
        document_.heading(2, Inline().words("Normal form"));
        Inline shown;
        shown.strong(relationFormName(form.form));
        // The violation is the dependency that keeps R out of the next higher form; BCNF has none
        // to show.
        if (form.violation) {
            const CoverDependency& violation = *form.violation;
            const Inline broken = dependency(violation.lhs, violation.rhs);
            // Each form states the condition that its violation breaks, so the words differ per
            // form.
            switch (form.form) {
                case RelationForm::third:
                    shown.words(", not BCNF: in ")
                        .append(broken)
                        .words(", ")
                        .append(set(violation.lhs))
                        .words(" is not a superkey");
                    break;
                case RelationForm::second:
                    shown.words(", not 3NF: in ")
                        .append(broken)
                        .words(", ")
                        .append(set(violation.lhs))
                        .words(" is not a superkey and ")
                        .append(list(violation.rhs))
                        .words(" is not prime");
                    break;
                case RelationForm::first:
                    shown.words(", not 2NF: in ")
                        .append(broken)
                        .words(", the non-prime ")
                        .append(list(violation.rhs))
                        .words(" depends on ")
                        .append(set(violation.lhs))
                        .words(", part of a key");
                    break;
                case RelationForm::boyceCodd:
                    break;
            }
        }
        // When the keys were not all worked out, the form is said to be uncertain.
        shown.words(form.certain ? "." : " (the keys were not all worked out: not certain).");
        document_.paragraph(shown);
    }

    void synthesis() {
        document_.heading(2, Inline().words("3NF synthesis"));
        document_.beginTable({Inline().words("Scheme"), Inline().words("From")});
        for (const SynthesizedScheme& scheme : account_.synthesis) {
            Inline from;
            if (scheme.key) {
                from.words("a key, as no other scheme holds one");
            }
            for (std::size_t i = 0; i < scheme.from.size(); ++i) {
                // scheme.from holds indexes into the canonical cover, not the minimal one.
                const CoverDependency& merged = account_.cover.canonical[scheme.from[i]];
                from.words(i == 0 ? "" : "; ").append(dependency(merged.lhs, merged.rhs));
            }
            document_.tableRow({list(scheme.names), from});
        }
        document_.endTable();
        // The second argument is true here and false for the decomposition's check.
        document_.paragraph(Inline().strong("Checked").words(": ").words(
            checkedWords(account_.synthesisCheck, true) + "."));
    }

    void decomposition() {
        const BcnfDecomposition& decomposition = account_.decomposition;
        document_.heading(2, Inline().words("BCNF decomposition"));
        // No split means R itself is in BCNF, so no table is written.
        if (decomposition.splits.empty()) {
            document_.paragraph(Inline().words("R is in BCNF: nothing to split."));
        } else {
            document_.beginTable(
                {Inline().words("Scheme"), Inline().words("Split on"), Inline().words("Into")});
            for (const BcnfSplit& split : decomposition.splits) {
                Inline on = dependency(split.violation.lhs, split.violation.rhs);
                // violates false: the left side is a superkey in that scheme, and the split came
                // from the polynomial test.
                if (!split.violates) {
                    on.words(" (a superkey there: the polynomial test's split)");
                }
                Inline into = list(split.first).words(" and ").append(list(split.second));
                // e.g. only the first dropped reads "({A, B} dropped: inside another scheme)";
                // both give "X and Y dropped".
                if (split.firstDropped || split.secondDropped) {
                    into.words(" (")
                        .append(split.firstDropped ? list(split.first) : Inline())
                        .words(split.firstDropped && split.secondDropped ? " and " : "")
                        .append(split.secondDropped ? list(split.second) : Inline())
                        .words(" dropped: inside another scheme)");
                }
                document_.tableRow({list(split.scheme), on, into});
            }
            document_.endTable();
        }
        Inline schemes;
        schemes.strong("Schemes").words(": ");
        for (std::size_t i = 0; i < decomposition.schemes.size(); ++i) {
            schemes.words(i == 0 ? "" : "; ").append(list(decomposition.schemes[i]));
        }
        document_.paragraph(schemes.words("."));
        // Both notes can appear, one after the other.
        if (!decomposition.exact) {
            document_.paragraph(Inline().words("(" + std::string(kPolynomialSplitsNote) + ".)"));
        }
        if (!decomposition.workedOut) {
            document_.paragraph(Inline().words("(" + std::string(kUnfinishedSplitsNote) + ".)"));
        }
        document_.paragraph(Inline().strong("Checked").words(": ").words(
            checkedWords(account_.decompositionCheck, false) + "."));
        // lost holds indexes into F; each lost dependency gets its own list item after the Checked
        // paragraph.
        for (std::size_t index : account_.decompositionCheck.lost) {
            const FunctionalDependency& lost = dependencies_[index];
            document_.listItem(Inline()
                                   .words("Loses " + line(index) + ": ")
                                   .append(dependency(lost.lhs, lost.rhs)));
        }
    }

    // References: the problem, account and document must outlive this object.
    const Problem& relation_;
    const NormalizationAccount& account_;
    Document& document_;
    // F by index, which the closures' steps and the lost dependencies refer to.
    std::vector<FunctionalDependency> dependencies_;
};

}  // namespace

void writeNormalizationDocument(std::string_view fileName, const Problem& relation,
                                const NormalizationAccount& account,
                                const std::vector<Diagnostic>& diagnostics, Document& document) {
    // The writer is a temporary that lives for this call only.
    RelationDocument(relation, account, document).write(fileName, diagnostics);
}

}  // namespace fdpreserve
