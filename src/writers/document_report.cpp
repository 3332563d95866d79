// writeDocumentReport: what a solution sheet says of a problem, part by part.
#include "writers/document_report.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "problem/problem_lines.h"
#include "reasoning/lossless_join.h"
#include "writers/counted.h"
#include "writers/document_warnings.h"

namespace fdpreserve {
namespace {

// Tables a page can hold; past them, words.
constexpr std::size_t kCounterexampleNames = 12;
// The tableau of a lossy join becomes a table only when both bounds hold: at most 20 scheme rows
// and 12 name columns. Past either bound, lossy() lists each row's lacking names instead.
constexpr std::size_t kTableauRows = 20;
constexpr std::size_t kTableauNames = 12;

std::string lineWord(std::size_t line) {
    return "line " + std::to_string(line);
}

// Writes a single report into `document_` section by section, each call going straight to the
// Document. It keeps only references, so the report, its names and the document must outlive it.
class DocumentWriter {
  public:
    DocumentWriter(Report& report, Document& document)
        : report_(report), names_(report.names()), document_(document) {}

    // The order of calls is the order of the report: title, summary, warnings, schemes,
    // dependencies, lossless join, and then the comparison, only when the report has an
    // assignment. The file name goes in as a name piece, so the markup escapes it.
    void write(std::string_view fileName) {
        document_.heading(1, Inline().name(fileName));
        summary();
        writeDocumentWarnings(report_.diagnostics(), document_);
        schemes();
        dependencies();
        lossless();
        if (report_.against() != nullptr) {
            against(fileName, *report_.against());
        }
    }

  private:
    // The member hides the free namesOf, hence the qualified call.
    std::vector<std::string_view> namesOf(AttributeSetView ids) const {
        return fdpreserve::namesOf(names_, ids);
    }
    Inline set(AttributeSetView ids) const { return Inline().set(namesOf(ids)); }
    Inline dependency(AttributeSetView lhs, AttributeSetView rhs) const {
        return Inline().dependency(namesOf(lhs), namesOf(rhs));
    }
    // A projected dependency has a single right-side id, shown through a one-element view, as A, B
    // -> C.
    Inline dependency(const ProjectedDependency& projected) const {
        return dependency(projected.lhs, AttributeSetView(&projected.rhs, 1));
    }
    Inline scheme(std::size_t index) {
        return Inline()
            .list(report_.schemeNames(index))
            .words(" (" + lineWord(schemeLine(index)) + ")");
    }

    // One paragraph, as "3 schemes, 5 names, 4 dependencies, 1 lost: not preserved; lossless join:
    // yes.". The lost count has no noun of its own, so it is a plain number.
    void summary() {
        const LosslessAccount& lossless = report_.lossless();
        document_.paragraph(
            Inline()
                .words(counted(report_.schemeCount(), "scheme", "schemes") + ", " +
                       counted(report_.nameCount(), "name", "names") + ", " +
                       counted(report_.dependencyCount(), "dependency", "dependencies") + ", " +
                       std::to_string(report_.lostCount()) + " lost: ")
                .strong(report_.allPreserved() ? "preserved" : "not preserved")
                .words("; lossless join: ")
                .strong(lossless.lossless() ? "yes" : "no")
                .words("."));
    }

    void schemes() {
        document_.heading(2, Inline().words("Schemes"));
        // With no scheme, a paragraph stands in place of the table, so no header-only table is
        // written.
        if (report_.schemeCount() == 0) {
            document_.paragraph(Inline().words("There is no scheme."));
            return;
        }
        document_.beginTable({Inline().words("Line"), Inline().words("Scheme"),
                              Inline().words("Projected dependencies"), Inline().words("Keys"),
                              Inline().words("Normal form")});
        // Each scheme becomes one row as it is visited; the lambda returns true for every scheme.
        report_.forEachScheme([&](const SchemeAccount& account) {
            // The last three cells start empty and are filled below from the analysis.
            std::vector<Inline> cells = {Inline().words(std::to_string(account.line)),
                                         Inline().list(account.names),
                                         {},
                                         {},
                                         {}};
            const SchemeAnalysis& analysis = account.analysis;
            // An analysis that is not worked out fills all three analysis cells alike.
            if (!analysis.workedOut) {
                cells[2].words("not worked out");
                cells[3].words("not worked out");
                cells[4].words("not worked out");
            } else {
                for (std::size_t i = 0; i < analysis.projection.size(); ++i) {
                    // Each dependency after the first is set off by "; ", while the first gets an
                    // empty words piece. An empty projection gives "none".
                    cells[2].words(i == 0 ? "" : "; ").append(dependency(analysis.projection[i]));
                }
                if (analysis.projection.empty()) {
                    cells[2].words("none");
                }
                for (std::size_t i = 0; i < account.keys.size(); ++i) {
                    // Keys are sets parted by commas: {A}, {B, C}.
                    cells[3].words(i == 0 ? "" : ", ").set(account.keys[i]);
                }
                normalForm(cells[4], analysis);
            }
            document_.tableRow(cells);
            return true;
        });
        document_.endTable();
    }

    // Both non-BCNF cases dereference `violation`, so an analysis below BCNF must carry one.
    void normalForm(Inline& text, const SchemeAnalysis& analysis) const {
        switch (analysis.normalForm) {
            case NormalForm::boyceCodd:
                text.words("BCNF");
                return;
            case NormalForm::third:
                text.words("3NF, not BCNF: ").append(dependency(*analysis.violation));
                return;
            case NormalForm::none:
                text.words("not 3NF: ").append(dependency(*analysis.violation));
                return;
        }
    }

    void dependencies() {
        document_.heading(2, Inline().words("Dependencies"));
        if (report_.dependencyCount() == 0) {
            document_.paragraph(Inline().words("There is no dependency."));
            return;
        }
        report_.forEachDependency([&](const DependencyAccount& account) {
            // Both pointers are dereferenced for every dependency; `repair` is dereferenced only
            // for a lost one.
            const FunctionalDependency& shown = *account.dependency;
            const DependencyExplanation& explanation = *account.explanation;
            document_.heading(3, Inline()
                                     .words(lineWord(account.line) + ": ")
                                     .append(dependency(shown.lhs, shown.rhs))
                                     .words(explanation.preserved ? " is preserved" : " is lost"));
            if (explanation.preserved) {
                preserved(account);
            } else {
                lost(shown, explanation, *account.repair);
            }
            // The passes follow the explanation only when the account has a trace.
            if (account.trace) {
                trace(shown, *account.trace);
            }
            return true;
        });
    }

    // Steps are numbered from 1. Each row names its scheme with its line, then the set the step
    // starts from and what it adds.
    void steps(const std::vector<DerivationStep>& steps) {
        document_.beginTable({Inline().words("Step"), Inline().words("Scheme"),
                              Inline().words("From"), Inline().words("Adds")});
        for (std::size_t i = 0; i < steps.size(); ++i) {
            document_.tableRow({Inline().words(std::to_string(i + 1)), scheme(steps[i].scheme),
                                set(steps[i].from), set(steps[i].adds)});
        }
        document_.endTable();
    }

    void preserved(const DependencyAccount& account) {
        const std::vector<DerivationStep>& derivation = account.explanation->steps;
        // There are three shapes. A trivial dependency needs no scheme. One held by a single
        // scheme names it through derivation[0], so that case needs at least one step. Any other
        // case falls through to the step table, introduced as "It is derived in 2 steps:".
        switch (account.derivation) {
            case Derivation::rhsInLhs:
                document_.paragraph(Inline().words("Its right side lies in its left side."));
                return;
            case Derivation::oneScheme:
                document_.paragraph(Inline()
                                        .words("The scheme ")
                                        .append(scheme(derivation[0].scheme))
                                        .words(" holds it."));
                return;
            case Derivation::steps:
                break;
        }
        document_.paragraph(Inline().words("It is derived in " +
                                           counted(derivation.size(), "step", "steps") + ":"));
        steps(derivation);
    }

    // In order: the steps taken, if any; what the left side reaches and what it misses; the scheme
    // that would preserve it, with that scheme's normal form; and a counterexample.
    void lost(const FunctionalDependency& shown, const DependencyExplanation& explanation,
              const SchemeAnalysis& repair) {
        if (!explanation.steps.empty()) {
            steps(explanation.steps);
        }
        document_.paragraph(Inline()
                                .words("From ")
                                .append(set(shown.lhs))
                                .words(" the schemes reach only ")
                                .append(set(explanation.reached))
                                .words("; missing: ")
                                .append(set(explanation.missing))
                                .words("."));
        Inline repairText;
        repairText.words("Adding the scheme ")
            .list(namesOf(explanation.repair))
            .words(" would preserve it; ");
        // The repair scheme's own analysis decides the end of the sentence. For 3NF and none its
        // violation is appended, so it must be set in those cases.
        if (!repair.workedOut) {
            repairText.words("that scheme is not worked out.");
        } else if (repair.normalForm == NormalForm::boyceCodd) {
            repairText.words("that scheme is in BCNF.");
        } else {
            repairText
                .words(repair.normalForm == NormalForm::third ? "that scheme is not in BCNF: "
                                                              : "that scheme is not in 3NF: ")
                .append(dependency(*repair.violation))
                .words(".");
        }
        document_.paragraph(repairText);
        counterexample(shown, explanation.reached);
    }

    // Row 1 is all zeros, and row 2 is zero on `reached` and one elsewhere, so the two rows agree
    // exactly on what the left side reaches.
    void counterexample(const FunctionalDependency& shown,
                        const std::vector<AttributeId>& reached) {
        const Inline broken = dependency(shown.lhs, shown.rhs);
        Inline text;
        text.words("Counterexample: two rows that agree on ")
            .append(set(reached))
            .words(
                " and differ on every other name satisfy every dependency that holds inside "
                "the schemes, yet break ")
            .append(broken);
        const std::size_t nameCount = report_.nameCount();
        // Past kCounterexampleNames names, the rows are told in words: with 15 names and 4
        // reached, the sentence ends "and 1 for the 11 other names.".
        if (nameCount > kCounterexampleNames) {
            document_.paragraph(
                text.words(": one row is 0 for every name, the other 0 for ")
                    .append(set(reached))
                    .words(" and 1 for the " +
                           counted(nameCount - reached.size(), "other name", "other names") + "."));
            return;
        }
        document_.paragraph(text.words(":"));
        const std::span<const std::string_view> every = report_.everyName();
        // binary_search below needs `agreeing` in ascending order, so the names of `reached` must
        // come out sorted.
        const std::vector<std::string_view> agreeing = namesOf(reached);
        std::vector<Inline> header = {Inline().words("Row")};
        std::vector<Inline> first = {Inline().words("1")};
        std::vector<Inline> second = {Inline().words("2")};
        // One column per name of the problem, in the order everyName gives.
        for (std::string_view name : every) {
            // Header cells are name pieces, so the markup escapes them; the value cells are the
            // report's own words.
            header.push_back(Inline().name(name));
            first.push_back(Inline().words("0"));
            second.push_back(Inline().words(
                std::binary_search(agreeing.begin(), agreeing.end(), name) ? "0" : "1"));
        }
        document_.beginTable(header);
        document_.tableRow(first);
        document_.tableRow(second);
        document_.endTable();
    }

    // When the trace is incomplete, the paragraph says after how many rows it stops. "Result and
    // scheme" shows each row's shared set, and a pass that adds nothing says "nothing".
    void trace(const FunctionalDependency& shown, const PreservationTrace& passes) {
        document_.paragraph(Inline()
                                .words("The passes, from result = ")
                                .append(set(shown.lhs))
                                .words(passes.complete
                                           ? ":"
                                           : " (the trace stops after " +
                                                 counted(passes.rows.size(), "row", "rows") +
                                                 "; the passes go on beyond them):"));
        document_.beginTable({Inline().words("Pass"), Inline().words("Scheme"),
                              Inline().words("Result and scheme"), Inline().words("Closure"),
                              Inline().words("Adds")});
        for (const TraceRow& row : passes.rows) {
            document_.tableRow({Inline().words(std::to_string(row.pass)), scheme(row.scheme),
                                set(row.shared), set(row.closure),
                                row.adds.empty() ? Inline().words("nothing") : set(row.adds)});
        }
        document_.endTable();
    }

    void lossless() {
        const LosslessAccount& account = report_.lossless();
        document_.heading(
            2, Inline().words(account.lossless() ? "Lossless join: yes" : "Lossless join: no"));
        // Lossless answers are told through the chase steps and lossy ones through the final
        // tableau. The two-scheme reason is added after either, when the account has one.
        if (account.lossless()) {
            chase(account.answer());
        } else {
            lossy(account);
        }
        if (account.twoSchemes()) {
            twoSchemes(*account.twoSchemes());
        }
    }

    void chase(const LosslessJoin& answer) {
        const std::string row = "the row of " + lineWord(schemeLine(answer.row));
        // No step means the row already held a for every name, because its scheme covers them all.
        if (answer.steps.empty()) {
            document_.paragraph(Inline().words("In the chase (a row per scheme), " + row +
                                               " holds a for every name from the start: its "
                                               "scheme holds them all."));
            return;
        }
        document_.paragraph(
            Inline().words("The chase, a row per scheme, numbered by its line, in " +
                           counted(answer.steps.size(), "step", "steps") + "; afterwards " + row +
                           " holds a for every name:"));
        const Problem& problem = report_.problem();
        // Copied into a vector so that step.dependency indexes the dependencies by position.
        const std::vector<FunctionalDependency> dependencies(problem.dependencies.begin(),
                                                             problem.dependencies.end());
        document_.beginTable({Inline().words("Step"), Inline().words("Dependency"),
                              Inline().words("Rows that agree on its left side"),
                              Inline().words("Effect")});
        for (std::size_t i = 0; i < answer.steps.size(); ++i) {
            const ChaseStep& step = answer.steps[i];
            // step.dependency is the position of the applied dependency; dependencyLine gives its
            // line in the file for the cell below.
            const FunctionalDependency& applied = dependencies[step.dependency];
            const ChaseStepEffects effects = effectsOf(step);
            Inline effect;
            // Joins the effects of one step with "; ", adding the separator only once the cell has
            // a piece: "row 2 gets a for C; their symbols for D become one".
            const auto add = [&](const Inline& part) {
                effect.words(effect.pieces().empty() ? "" : "; ").append(part);
            };
            if (!effects.firstGetsA.empty()) {
                add(Inline()
                        .words("row " + std::to_string(schemeLine(step.firstRow)) + " gets a for ")
                        .list(namesOf(effects.firstGetsA)));
            }
            if (!effects.secondGetsA.empty()) {
                add(Inline()
                        .words("row " + std::to_string(schemeLine(step.secondRow)) + " gets a for ")
                        .list(namesOf(effects.secondGetsA)));
            }
            if (!effects.joined.empty()) {
                add(Inline()
                        .words("their symbols for ")
                        .list(namesOf(effects.joined))
                        .words(" become one"));
            }
            // The cells are the step number from 1, the dependency with its file line, the two
            // rows by their scheme lines, and the joined effects.
            document_.tableRow(
                {Inline().words(std::to_string(i + 1)),
                 dependency(applied.lhs, applied.rhs)
                     .words(" (" + lineWord(dependencyLine(problem, step.dependency)) + ")"),
                 Inline().words(std::to_string(schemeLine(step.firstRow)) + " and " +
                                std::to_string(schemeLine(step.secondRow))),
                 effect});
        }
        document_.endTable();
    }

    void lossy(const LosslessAccount& account) {
        // With no scheme there is no tableau, so one sentence ends the section.
        if (report_.schemeCount() == 0) {
            document_.paragraph(
                Inline().words("There is no scheme, so no row to hold a for every name."));
            return;
        }
        // The names that no scheme holds are said first, and the tableau still follows.
        if (!account.answer().uncovered.empty()) {
            document_.paragraph(Inline()
                                    .words("No scheme holds ")
                                    .append(set(account.answer().uncovered))
                                    .words(", so no row can get a for every name."));
        }
        Inline opening = Inline().words(
            "The chase ends without a row of a: its final tableau satisfies every dependency, yet "
            "the join of its projections adds the row of a's");
        const std::size_t nameCount = report_.nameCount();
        // Rows are labelled by scheme line, and each cell is a, bN or a dot, as cellText decides.
        if (report_.schemeCount() <= kTableauRows && nameCount <= kTableauNames) {
            document_.paragraph(opening.words(
                " (a row per scheme line; bN a symbol that rows share, a dot a symbol of one "
                "row):"));
            const std::span<const std::string_view> every = report_.everyName();
            std::vector<Inline> header = {Inline().words("Row")};
            for (std::string_view name : every) {
                header.push_back(Inline().name(name));
            }
            document_.beginTable(header);
            account.forEachRow([&](std::size_t index, const TableauRowAccount& row) {
                std::vector<Inline> cells = {Inline().words(std::to_string(schemeLine(index)))};
                for (std::string_view name : every) {
                    cells.push_back(Inline().words(cellText(row, name)));
                }
                document_.tableRow(cells);
                return true;
            });
            document_.endTable();
            return;
        }
        // The list form: each row is said by what it lacks, or by what it holds when
        // saidByWhatItHolds prefers that.
        document_.paragraph(opening.words("; its rows (one per scheme line) lack a for:"));
        account.forEachRow([&](std::size_t index, const TableauRowAccount& row) {
            Inline item = Inline().words("row " + std::to_string(schemeLine(index)) + ": ");
            // In that case the row holds a only for row.a, so "all but {A, C}" names what it does
            // not lack.
            if (LosslessAccount::saidByWhatItHolds(row, nameCount)) {
                item.words("all but ").set(row.a);
            } else {
                const std::span<const std::string_view> every = report_.everyName();
                std::vector<std::string_view> lacked;
                // set_difference needs everyName and row.a sorted alike. With every {A, B, C, D}
                // and row.a {A, C}, lacked is {B, D}.
                std::set_difference(every.begin(), every.end(), row.a.begin(), row.a.end(),
                                    std::back_inserter(lacked));
                item.set(lacked);
            }
            document_.listItem(item);
            return true;
        });
    }

    // Returns a when the row holds a for the name (row.a is searched as sorted), else bN for a
    // symbol the row shares, as b2 for symbol 2, else a dot.
    static std::string cellText(const TableauRowAccount& row, std::string_view name) {
        if (std::binary_search(row.a.begin(), row.a.end(), name)) {
            return "a";
        }
        for (const auto& [shared, symbol] : row.shared) {
            if (shared == name) {
                // Appended: GCC 12 warns falsely of overlapping copies in "b" + number.
                return std::string(1, 'b').append(std::to_string(symbol));
            }
        }
        return ".";
    }

    void twoSchemes(const TwoSchemeAccount& reason) {
        Inline text;
        text.words("Two schemes: their common names ").set(reason.common);
        switch (reason.answer) {
            case TwoSchemeAnswer::firstRest:
                text.words(" determine ")
                    .set(reason.firstRest)
                    .words(", line 1 less line 2: lossless.");
                break;
            case TwoSchemeAnswer::secondRest:
                text.words(" determine ")
                    .set(reason.secondRest)
                    .words(", line 2 less line 1: lossless.");
                break;
            case TwoSchemeAnswer::neither:
                text.words(" determine neither ")
                    .set(reason.firstRest)
                    .words(" (line 1 less line 2) nor ")
                    .set(reason.secondRest)
                    .words(" (line 2 less line 1): lossy.");
                break;
        }
        document_.paragraph(text);
    }

    // Mirrors the text report's block. File names go in as name pieces, so the markup escapes
    // them, and each difference is a list item.
    void against(std::string_view fileName, const AgainstAccount& account) {
        document_.heading(2, Inline().words("Against the assignment"));
        document_.paragraph(Inline()
                                .words("Compared with ")
                                .name(account.assignment)
                                .words(": ")
                                .strong(account.same()
                                            ? "the same relation and equivalent dependencies"
                                            : "not the assignment's problem")
                                .words("."));
        if (!account.missingNames.empty()) {
            document_.listItem(Inline().words("Names missing: ").set(account.missingNames));
        }
        if (!account.extraNames.empty()) {
            document_.listItem(Inline().words("Names extra: ").set(account.extraNames));
        }
        const auto unimplied = [&](const UnimpliedDependency& dependency,
                                   std::string_view notImpliedBy, std::string_view ownFile) {
            document_.listItem(Inline()
                                   .words("Not implied by ")
                                   .name(notImpliedBy)
                                   .words(": ")
                                   .dependency(dependency.lhs, dependency.rhs)
                                   .words(" (" + lineWord(dependency.line) + " of ")
                                   .name(ownFile)
                                   .words(")"));
        };
        // The names swap between the loops: the assignment's dependencies that the file misses
        // carry the assignment's lines, and the file's carry the file's own.
        for (const UnimpliedDependency& dependency : account.notImpliedBySubmission) {
            unimplied(dependency, fileName, account.assignment);
        }
        for (const UnimpliedDependency& dependency : account.notImpliedByAssignment) {
            unimplied(dependency, account.assignment, fileName);
        }
    }

    Report& report_;
    const AttributeNames& names_;
    Document& document_;
};

}  // namespace

// Writes the heading and sections only. Neither begin() nor end() is called, so the caller must
// bracket the report with them.
void writeDocumentReport(std::string_view fileName, Report& report, Document& document) {
    DocumentWriter(report, document).write(fileName);
}

}  // namespace fdpreserve
