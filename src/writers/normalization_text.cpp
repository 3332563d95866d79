// writeNormalizationText: one section per answer, sets shown as the decomposition report shows
// them.
#include "writers/normalization_text.h"

#include <string>
#include <string_view>
#include <vector>

#include "problem/problem_lines.h"
#include "writers/counted.h"
#include "writers/normalization_words.h"
#include "writers/shown_names.h"

namespace fdpreserve {
namespace {

// Text binds the relation's names to the output stream, so every section shows sets, dependencies
// and source lines the same way. It holds references, so the relation and the stream must outlive
// it.
class Text {
  public:
    Text(const Problem& relation, std::ostream& out) : relation_(relation), out_(out) {}

    // This always gives the set form. The report uses it for closures, keys, prime names and left
    // sides; list() is for schemes and for sides that should read as a run of names.
    std::string set(const IdSet& ids) const { return shownSet(relation_.names, ids); }
    // A scheme's or a side's names; the empty set, which an empty relation's key is, as {}. A
    // scheme of more than 100 names is shown as a set is, cut to its first and last names and its
    // size, since the splits of a wide relation name each part they leave (--emit and the JSON
    // report give every name).
    std::string list(const IdSet& ids) const {
        // For example, a scheme of 101 names takes the shortened shownSet form, while one of
        // exactly 100 still lists every name.
        return ids.empty()        ? "{}"
               : ids.size() > 100 ? shownSet(relation_.names, ids)
                                  : shownList(relation_.names, ids);
    }
    // Both sides go through list(), so an empty left side shows as {}. For example, lhs {A, B} and
    // rhs {C} show as the two lists joined by "->".
    std::string dependency(const IdSet& lhs, const IdSet& rhs) const {
        return list(lhs) + "->" + list(rhs);
    }
    // This maps a dependency's 0-based index in F to the line where it was read, so every step
    // points back at its source.
    std::string line(std::size_t dependency) const {
        return "line " + std::to_string(dependencyLine(relation_, dependency));
    }

    std::ostream& out() { return out_; }

  private:
    const Problem& relation_;
    std::ostream& out_;
};

void writeCoverStep(Text& text, const MinimalCover& cover, const CoverStep& step) {
    std::ostream& out = text.out();
    switch (step.action) {
        case CoverAction::split:
            out << "    split " << text.line(step.dependency) << ": "
                << text.dependency(step.lhs, step.rhs) << " into one dependency per name\n";
            break;
        case CoverAction::extraneous:
            out << "    " << text.set(step.names) << " is extraneous in "
                << text.dependency(step.lhs, step.rhs) << " (" << text.line(step.dependency)
                << "): the closure of the rest of its left side is "
                << text.set(cover.closures[step.closure]) << "\n";
            break;
        case CoverAction::redundant:
            out << "    " << text.dependency(step.lhs, step.rhs) << " ("
                << text.line(step.dependency)
                << ") is redundant: under the others, its left side's closure is "
                << text.set(cover.closures[step.closure]) << "\n";
            break;
        case CoverAction::merge:
            out << "    merge the dependencies of " << text.set(step.lhs) << " into "
                << text.dependency(step.lhs, step.names) << "\n";
            break;
    }
}

}  // namespace

void writeNormalizationText(const Problem& relation, const NormalizationAccount& account,
                            std::ostream& out) {
    Text text(relation, out);
    // The ids run 0 up to universe-1 in ascending order, so R names every attribute. A universe of
    // 3, for instance, gives {0, 1, 2}.
    IdSet every(relation.universe());
    for (std::size_t id = 0; id < every.size(); ++id) {
        every[id] = static_cast<AttributeId>(id);
    }
    out << "R = " << text.set(every) << ", " << counted(every.size(), "name", "names")
        << "; F: " << counted(relation.dependencies.size(), "dependency", "dependencies") << "\n";

    out << "\nclosures:\n";
    // An empty closure list is reported as having no dependencies. Closures that were asked for
    // still print below it.
    if (account.closures.empty()) {
        out << "  none (no dependencies)\n";
    }
    for (const ClosureWithSteps& closure : account.closures) {
        out << "  " << text.set(closure.of) << "+ = " << text.set(closure.closure) << "\n";
    }
    // Each asked closure is replayed step by step. Every step names the source line of the
    // dependency that fired and the names it added.
    for (const ClosureWithSteps& closure : account.asked) {
        out << "\nthe closure of " << text.set(closure.of) << ", step by step:\n"
            << "  start with " << text.set(closure.of) << "\n";
        for (const ClosureStep& step : closure.steps) {
            out << "  " << text.line(step.dependency) << " adds " << text.set(step.adds) << "\n";
        }
        out << "  nothing more: " << text.set(closure.of) << "+ = " << text.set(closure.closure)
            << "\n";
    }

    const RelationKeys& keys = account.keys;
    out << "\nkeys:";
    // The first key gets a leading space and the rest a comma. With no keys, "keys:" stands bare
    // before the line's ending.
    for (std::size_t i = 0; i < keys.keys.size(); ++i) {
        out << (i == 0 ? " " : ", ") << text.set(keys.keys[i]);
    }
    // When workedOut is false, the key search stopped at its budget, so only the keys found are
    // listed.
    out << (keys.workedOut ? "" : " (not all: past the budget)") << "\n"
        << "  prime names: " << text.set(keys.prime) << "\n";

    out << "\nminimal cover, the textbook's way:\n";
    if (account.cover.steps.empty()) {
        out << "    nothing to do\n";
    }
    for (const CoverStep& step : account.cover.steps) {
        // Merge steps are left out, because the canonical cover line below already shows their
        // result.
        if (step.action != CoverAction::merge) {
            writeCoverStep(text, account.cover, step);
        }
    }
    out << "  minimal cover:";
    for (const CoverDependency& dependency : account.cover.minimal) {
        out << " " << text.dependency(dependency.lhs, dependency.rhs) << ";";
    }
    // This prints " none" only when the list is empty. Otherwise each dependency has already ended
    // with ";".
    out << (account.cover.minimal.empty() ? " none\n" : "\n");
    out << "  canonical cover:";
    for (const CoverDependency& dependency : account.cover.canonical) {
        out << " " << text.dependency(dependency.lhs, dependency.rhs) << ";";
    }
    out << (account.cover.canonical.empty() ? " none\n" : "\n");

    const RelationNormalForm& form = account.normalForm;
    out << "\nnormal form: " << relationFormName(form.form);
    if (form.violation) {
        const CoverDependency& violation = *form.violation;
        const std::string shown = text.dependency(violation.lhs, violation.rhs);
        // The violation is shown against the next form up. Third means BCNF fails, second means
        // 3NF fails and first means 2NF fails; BCNF adds nothing.
        switch (form.form) {
            case RelationForm::third:
                out << ", not BCNF: in " << shown << ", " << text.set(violation.lhs)
                    << " is not a superkey";
                break;
            case RelationForm::second:
                out << ", not 3NF: in " << shown << ", " << text.set(violation.lhs)
                    << " is not a superkey and " << text.list(violation.rhs) << " is not prime";
                break;
            case RelationForm::first:
                out << ", not 2NF: in " << shown << ", the non-prime " << text.list(violation.rhs)
                    << " depends on " << text.set(violation.lhs) << ", part of a key";
                break;
            case RelationForm::boyceCodd:
                break;
        }
    }
    // The uncertainty note goes after the form and any violation, on the same line.
    out << (form.certain ? "" : " (the keys were not all worked out: not certain)") << "\n";

    out << "\n3NF synthesis:\n";
    for (const SynthesizedScheme& scheme : account.synthesis) {
        out << "  " << text.list(scheme.names);
        // A key scheme has no source dependencies. Every other scheme names the canonical cover
        // dependencies it came from; scheme.from indexes account.cover.canonical.
        if (scheme.key) {
            out << "  (a key, as no other scheme holds one)";
        } else {
            out << "  (from";
            for (std::size_t from : scheme.from) {
                const CoverDependency& dependency = account.cover.canonical[from];
                out << " " << text.dependency(dependency.lhs, dependency.rhs);
            }
            out << ")";
        }
        out << "\n";
    }
    // Passing true means a verdict of 3NF reads as meeting the synthesis's goal.
    out << "  checked: " << checkedWords(account.synthesisCheck, true) << "\n";

    const BcnfDecomposition& decomposition = account.decomposition;
    out << "\nBCNF decomposition:\n";
    for (const BcnfSplit& split : decomposition.splits) {
        // A split with violates false was made on a superkey by the polynomial method, so it is
        // marked as such.
        out << "  split " << text.list(split.scheme) << " on "
            << text.dependency(split.violation.lhs, split.violation.rhs)
            << (split.violates ? "" : " (a superkey there: the polynomial test's split)")
            << " into " << text.list(split.first) << " and " << text.list(split.second);
        // This shows only the parts that were dropped. With only the first dropped it reads "(X
        // dropped: inside another scheme)"; with both it reads "X and Y dropped".
        if (split.firstDropped || split.secondDropped) {
            out << " (" << (split.firstDropped ? text.list(split.first) : "")
                << (split.firstDropped && split.secondDropped ? " and " : "")
                << (split.secondDropped ? text.list(split.second) : "")
                << " dropped: inside another scheme)";
        }
        out << "\n";
    }
    if (decomposition.splits.empty()) {
        out << "  R is in BCNF: nothing to split\n";
    }
    out << "  schemes:";
    for (const IdSet& scheme : decomposition.schemes) {
        out << " " << text.list(scheme) << ";";
    }
    out << "\n";
    // The note appears when exact projections ran past their budget.
    if (!decomposition.exact) {
        out << "  (" << kPolynomialSplitsNote << ")\n";
    }
    // The note appears when even the polynomial method stopped, so some schemes may still break
    // BCNF.
    if (!decomposition.workedOut) {
        out << "  (" << kUnfinishedSplitsNote << ")\n";
    }
    // Passing false holds the decomposition to BCNF, so a verdict of 3NF reads as a scheme not in
    // BCNF.
    out << "  checked: " << checkedWords(account.decompositionCheck, false) << "\n";
    // The lost indexes ascend: one walk over the dependencies finds them all.
    const std::vector<std::size_t>& lost = account.decompositionCheck.lost;
    // Here next walks lost while index counts dependencies. For example, with lost {1, 3} over
    // four dependencies, index 1 prints and next becomes 1, then index 3 prints and next becomes
    // 2.
    std::size_t next = 0;
    std::size_t index = 0;
    for (const FunctionalDependency& dependency : relation.dependencies) {
        if (next < lost.size() && lost[next] == index) {
            out << "  loses " << text.line(index) << ": "
                << shownDependency(relation.names, dependency) << "\n";
            ++next;
        }
        ++index;
    }
}

}  // namespace fdpreserve
