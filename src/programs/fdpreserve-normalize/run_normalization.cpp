// runNormalization: options, each problem file read as a relation, its report, the exit status.
#include "programs/fdpreserve-normalize/run_normalization.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/find_diagnostics.h"
#include "problem/problem.h"
#include "problem/relation.h"
#include "programs/front/json_line.h"
#include "programs/front/problem_file.h"
#include "programs/front/standard_output.h"
#include "programs/front/time_limit.h"
#include "reading/reading_rules.h"
#include "report/normalization_account.h"
#include "util/deadline.h"
#include "util/json_string.h"
#include "util/message.h"
#include "util/version.h"
#include "writers/normalization_document.h"
#include "writers/normalization_json.h"
#include "writers/normalization_text.h"
#include "writers/proposal_problem.h"
#include "writers/report_document.h"
#include "writers/shown_names.h"
#include "writers/text_diagnostics.h"
#include "writers/text_summary.h"

namespace fdpreserve {
namespace {

// Named in every failure message and in the --version line.
constexpr std::string_view kProgram = "fdpreserve-normalize";
// Shared by the help text and the hint that ends each refusal, so both show the same form.
constexpr std::string_view kUsage = "fdpreserve-normalize [OPTIONS] FILE...";

// Exit statuses, as diff and cmp have them.
constexpr int kInBcnf = 0;
constexpr int kNotInBcnf = 1;
constexpr int kTrouble = 2;
constexpr int kWarned = 3;  // with --strict

// Appends the description to the usage form, so the first line is the same form that refusals hint
// at. The promises made here, such as the exit ranking and the limits on --emit, are kept by
// parseCommandLine, worse and normalizeFile.
std::string usageText() {
    std::string usage = "Usage: ";
    usage.append(kUsage).append(
        "\n"
        "Work out the relation of each problem FILE and the decompositions it should have: R is\n"
        "every name of the file (its schemes' and its dependencies'), F its dependencies. The\n"
        "report gives the closure of every left side, the candidate keys and prime names, a\n"
        "minimal cover found the textbook's way with its steps and the canonical cover, the\n"
        "normal form of R with the dependency that breaks the next one, the 3NF synthesis and\n"
        "the BCNF decomposition, each checked: lossless join, dependencies preserved or lost,\n"
        "the normal form of its schemes. Warnings come first, as in fdpreserve-explain.\n"
        "\n"
        "Each FILE is read exactly as fdpreserve reads it; - reads standard input. The reports go\n"
        "to standard output, each headed by ==> FILE <== when there are several.\n"
        "\n"
        "  --format FORMAT  write the reports as text (the default), json, markdown or latex;\n"
        "                   Markdown and LaTeX make one document of every file given\n"
        "  --json           the same as --format json (one line per file, with its \"file\",\n"
        "                   when there are several)\n"
        "  --closure NAMES  add the closure of NAMES (names separated by commas, as in a scheme\n"
        "                   line) with the textbook's steps; may be given several times\n"
        "  --emit 3nf|bcnf  write the 3NF synthesis or the BCNF decomposition as a problem file\n"
        "                   (its schemes, an empty line, the file's dependencies) instead of the\n"
        "                   report, for fdpreserve-explain to read\n"
        "  --summary        write one line per file: R's normal form, its keys, the sizes of\n"
        "                   both decompositions and how many warnings it has\n"
        "  --strict         exit with status 3 when a file has a warning (and none has trouble)\n"
        "  --no-warnings    leave the warnings out of the text, Markdown and LaTeX reports and\n"
        "                   the summary lines\n"
        "  --time-limit SECONDS\n"
        "                   give each FILE at most SECONDS (such as 2 or 0.5) to be worked out;\n"
        "                   a file that takes longer is left unfinished, said on standard error\n"
        "                   and in its --summary line, and the next file follows. A report once\n"
        "                   begun is always written whole\n"
        "  -h, --help       show this text\n"
        "  --version        show the version\n"
        "  --               every argument after it is a path\n"
        "\n"
        "Exit status: the worst over the files, 2 over 3 over 1 over 0: 0 when R is in BCNF, 1\n"
        "when it is not, 3 with --strict when a file has a warning, 2 for trouble (wrong usage,\n"
        "a problem file that cannot be read, names for --closure that the file lacks, a file left\n"
        "unfinished at the time limit, standard output that cannot be written, memory that runs\n"
        "out).\n");
    return usage;
}

// help and version end parsing at the first one met, and runNormalization answers them without
// reading any file.
enum class Request { report, help, version };
enum class Format { text, json, markdown, latex };
enum class Emit { none, synthesis, decomposition };

// What parseCommandLine gathers. A later --format, --json, --emit or --time-limit overwrites an
// earlier one, while --closure texts and paths accumulate in order.
struct CommandLine {
    Request request = Request::report;
    Format format = Format::text;
    Emit emit = Emit::none;
    bool summary = false;
    bool strict = false;
    bool noWarnings = false;
    // Views into argv, which lives for the whole run.
    std::vector<std::string_view> closures;  // the --closure texts
    std::vector<std::string_view> paths;
    std::optional<TimeLimit> timeLimit;  // for each file
};

// The value of an option given as "--name VALUE" or "--name=VALUE"; nothing when it is missing.
std::optional<std::string_view> optionValue(std::string_view argument, std::string_view name,
                                            int argc, char** argv, int& i) {
    // Called only after isOption has matched. The bare form consumes the next argument and moves i
    // past it, so the loop does not also read that argument as a path; a bare option given last
    // has no value. The joined form skips the name and the '=': "--format=json" gives "json", and
    // "--format=" gives an empty value rather than nothing.
    if (argument == name) {
        if (i + 1 == argc) {
            return std::nullopt;
        }
        return std::string_view(argv[++i]);
    }
    return argument.substr(name.size() + 1);
}

// Matches the name alone or the name followed by '='. So "--formats" or "--format-x" is not taken
// for --format and falls through to the unknown-option refusal.
bool isOption(std::string_view argument, std::string_view name) {
    return argument == name || (argument.size() > name.size() && argument.starts_with(name) &&
                                argument[name.size()] == '=');
}

std::optional<CommandLine> parseCommandLine(int argc, char** argv) {
    CommandLine line;
    bool optionsOver = false;
    const std::string usageHint = "; usage: " + std::string(kUsage);
    const auto refuse = [&](const std::string& text) {
        reportFailure(kProgram, text + usageHint);
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // These count as paths: anything after "--", a lone "-" (too short to be an option, so
        // standard input) and any argument that does not start with '-'.
        if (optionsOver || argument.size() < 2 || argument[0] != '-') {
            line.paths.push_back(argument);
        } else if (argument == "--") {
            optionsOver = true;
        } else if (argument == "--help" || argument == "-h") {
            line.request = Request::help;
            return line;
        } else if (argument == "--version") {
            line.request = Request::version;
            return line;
        } else if (argument == "--json") {
            line.format = Format::json;
        } else if (isOption(argument, "--format")) {
            const std::optional<std::string_view> name =
                optionValue(argument, "--format", argc, argv, i);
            // An empty optional compares unequal to every string, so a missing value falls through
            // to the refusal, which then says a format is needed.
            if (name == "text") {
                line.format = Format::text;
            } else if (name == "json") {
                line.format = Format::json;
            } else if (name == "markdown") {
                line.format = Format::markdown;
            } else if (name == "latex") {
                line.format = Format::latex;
            } else {
                constexpr std::string_view formats = "text, json, markdown or latex";
                return refuse(name ? "unknown format '" + printable(*name) +
                                         "': " + std::string(formats)
                                   : std::string("--format needs a format: ").append(formats));
            }
        } else if (isOption(argument, "--closure")) {
            const std::optional<std::string_view> names =
                optionValue(argument, "--closure", argc, argv, i);
            if (!names) {
                return refuse("--closure needs names, separated by commas");
            }
            // The names are resolved for each file by askedSets, since each file has its own
            // names.
            line.closures.push_back(*names);
        } else if (isOption(argument, "--emit")) {
            const std::optional<std::string_view> what =
                optionValue(argument, "--emit", argc, argv, i);
            if (what == "3nf") {
                line.emit = Emit::synthesis;
            } else if (what == "bcnf") {
                line.emit = Emit::decomposition;
            } else {
                return refuse(what ? "unknown proposal '" + printable(*what) + "': 3nf or bcnf"
                                   : std::string("--emit needs a proposal: 3nf or bcnf"));
            }
        } else if (isOption(argument, "--time-limit")) {
            const std::optional<std::string_view> seconds =
                optionValue(argument, "--time-limit", argc, argv, i);
            // A missing value and a value that parseTimeLimit rejects both leave timeLimit empty,
            // and both are refused.
            line.timeLimit = seconds ? parseTimeLimit(*seconds) : std::nullopt;
            if (!line.timeLimit) {
                return refuse(seconds ? "--time-limit needs seconds, such as 2 or 0.5, not '" +
                                            printable(*seconds) + "'"
                                      : std::string("--time-limit needs seconds, such as 2"));
            }
        } else if (argument == "--summary") {
            line.summary = true;
        } else if (argument == "--strict") {
            line.strict = true;
        } else if (argument == "--no-warnings") {
            line.noWarnings = true;
        } else {
            return refuse("unknown option '" + printable(argument) + "'");
        }
    }
    // Checks that need the whole command line run after the loop: at least one path must be named,
    // and some options cannot be combined.
    if (line.paths.empty()) {
        return refuse("no problem file named");
    }
    if (line.summary && line.format != Format::text) {
        return refuse("--summary and --json or --format exclude each other");
    }
    // --emit writes a single problem file to standard output, so it allows only the text format,
    // no --summary and exactly one path.
    if (line.emit != Emit::none &&
        (line.summary || line.format != Format::text || line.paths.size() != 1)) {
        return refuse("--emit writes one problem file: one FILE, and no --summary or --format");
    }
    return line;
}

// The worse of two statuses: trouble, then warnings under --strict, then not in BCNF.
int worse(int status, int other) {
    // rank swaps 2 and 3 so that trouble outranks warnings, while 0 and 1 keep their value. So
    // worse(1, 3) is 3 and worse(3, 2) is 2, and a tie keeps the first status.
    const auto rank = [](int value) {
        return value == kTrouble ? 3 : value == kWarned ? 2 : value;
    };
    return rank(other) > rank(status) ? other : status;
}

// The sets that --closure asks for, as ids of `relation`; nothing, after saying which name the
// file lacks, when one is not a name of it.
std::optional<std::vector<IdSet>> askedSets(const std::vector<std::string_view>& texts,
                                            const Problem& relation, std::string_view shownFile) {
    // Each text is split by forEachName. Found ids are sorted and duplicates dropped, so "A,B,A"
    // asks for two names. Only the first missing name of a text is kept for the message.
    std::vector<IdSet> sets;
    for (std::string_view text : texts) {
        IdSet set;
        std::optional<std::string_view> missing;
        forEachName(text, [&](std::string_view name) {
            if (const std::optional<AttributeId> id = relation.names.find(name)) {
                set.push_back(*id);
            } else if (!missing) {
                missing = name;
            }
        });
        // One unknown name fails the whole call and drops the sets already built; normalizeFile
        // turns this into trouble before any report is written.
        if (missing) {
            reportFailure(kProgram, "--closure names \"" + printable(*missing) + "\", which '" +
                                        printable(shownFile) + "' does not hold");
            return std::nullopt;
        }
        std::sort(set.begin(), set.end());
        set.erase(std::unique(set.begin(), set.end()), set.end());
        sets.push_back(std::move(set));
    }
    return sets;
}

// Builds one line: the normal form, each key as a set, the sizes of both decompositions, and then
// the lost dependencies and the warnings, each only when nonzero. For example "...; 3NF synthesis:
// 1 scheme; BCNF decomposition: 2 schemes, loses 1 dependency".
std::string summaryOf(std::string_view shownFile, const NormalizationAccount& account,
                      const Problem& relation, std::optional<std::size_t> warnings) {
    std::string line = summaryFileName(shownFile);
    switch (account.normalForm.form) {
        case RelationForm::boyceCodd:
            line += ": BCNF";
            break;
        case RelationForm::third:
            line += ": 3NF, not BCNF";
            break;
        case RelationForm::second:
            line += ": 2NF, not 3NF";
            break;
        case RelationForm::first:
            line += ": 1NF, not 2NF";
            break;
    }
    line += account.normalForm.certain ? "" : " (not certain)";
    line += "; keys";
    for (std::size_t i = 0; i < account.keys.keys.size(); ++i) {
        line.append(i == 0 ? " " : ", ").append(shownSet(relation.names, account.keys.keys[i]));
    }
    // "(not all)" marks a key list that the account did not finish working out.
    line += account.keys.workedOut ? "" : " (not all)";
    line.append("; 3NF synthesis: ")
        .append(std::to_string(account.synthesis.size()))
        .append(account.synthesis.size() == 1 ? " scheme" : " schemes")
        .append("; BCNF decomposition: ")
        .append(std::to_string(account.decomposition.schemes.size()))
        .append(account.decomposition.schemes.size() == 1 ? " scheme" : " schemes");
    // Lost dependencies are counted only from the BCNF decomposition's check.
    const std::size_t lost = account.decompositionCheck.lost.size();
    if (lost != 0) {
        line.append(", loses ")
            .append(std::to_string(lost))
            .append(lost == 1 ? " dependency" : " dependencies");
    }
    if (warnings && *warnings != 0) {
        line.append(", ")
            .append(std::to_string(*warnings))
            .append(*warnings == 1 ? " warning" : " warnings");
    }
    return line + "\n";
}

// Works out one file and returns its own status. Every failure is reported here and becomes
// kTrouble, so the caller goes on to the next file. doing names the current phase for the
// time-limit and out-of-memory messages.
int normalizeFile(const CommandLine& line, std::size_t index, StandardOutput& output,
                  Document* document) {
    const std::string_view path = line.paths[index];
    // Standard input is shown by its display name in every message and header.
    const std::string_view shownFile = path == kStandardInputPath ? kStandardInputName : path;
    const bool several = line.paths.size() > 1;
    std::ostream& out = output.stream();
    std::string_view doing = "reading the problem file";
    // Each file gets a fresh deadline from the limit, started before the file is read.
    std::optional<Deadline> deadline;
    if (line.timeLimit) {
        deadline.emplace(line.timeLimit->startFile());
    }
    // Declared outside the try, so the deadline handler can still add the warning count to the
    // summary line.
    std::size_t warnings = 0;
    try {
        FileTrouble trouble;
        const std::optional<ProblemFile> file = readProblemFile(path, "problem file", trouble);
        if (!file) {
            reportFailure(kProgram, trouble.message);
            return kTrouble;
        }
        const std::string_view bytes = file->text();
        // The warnings are those of the decomposition report, read its way.
        const Problem problem = readProblem(bytes);
        std::vector<Diagnostic> diagnostics = findDiagnostics(bytes, problem);
        warnings = diagnostics.size();
        const Problem relation = readRelation(bytes);
        // Resolved against the relation, whose names the report uses.
        const std::optional<std::vector<IdSet>> asked =
            askedSets(line.closures, relation, shownFile);
        if (!asked) {
            return kTrouble;
        }
        doing = "working out the relation";
        // A null pointer means there is no time limit.
        const NormalizationAccount account =
            accountOfRelation(relation, *asked, deadline ? &*deadline : nullptr);
        doing = "writing the report";
        // --emit comes first; parseCommandLine has already ensured one path, the text format and
        // no --summary.
        if (line.emit != Emit::none) {
            writeProposalProblem(
                relation, account,
                line.emit == Emit::synthesis ? Proposal::synthesis : Proposal::decomposition, bytes,
                out);
        } else if (document != nullptr) {
            // --no-warnings drops the diagnostics from the document only; they still count for
            // --strict.
            writeNormalizationDocument(shownFile, relation, account,
                                       line.noWarnings ? std::vector<Diagnostic>() : diagnostics,
                                       *document);
        } else if (line.format == Format::json && several) {
            // Several files: each report on a line of its own, its "file" first.
            std::string fileField = "\"file\": ";
            appendJsonString(fileField, shownFile);
            fileField += ", ";
            JsonLineBuf compact(out.rdbuf(), std::move(fileField));
            std::ostream compactOut(&compact);
            // JSON reports keep their diagnostics even under --no-warnings, because the help text
            // limits that option to the other formats.
            writeNormalizationJson(relation, account, diagnostics, compactOut);
            out << '\n';
        } else if (line.format == Format::json) {
            writeNormalizationJson(relation, account, diagnostics, out);
        } else if (line.summary) {
            out << summaryOf(
                shownFile, account, relation,
                line.noWarnings ? std::nullopt : std::optional<std::size_t>(diagnostics.size()));
        } else {
            // With several files, each text report is headed by its name, with an empty line
            // before every header but the first.
            if (several) {
                out << (index == 0 ? "" : "\n") << "==> " << printable(shownFile) << " <==\n";
            }
            if (!line.noWarnings) {
                writeTextDiagnostics(shownFile, bytes, diagnostics, out);
            }
            writeNormalizationText(relation, account, out);
        }
        // --strict takes precedence over the BCNF verdict, and it counts diagnostics even when
        // --no-warnings hid them.
        if (line.strict && !diagnostics.empty()) {
            return kWarned;
        }
        return account.normalForm.form == RelationForm::boyceCodd ? kInBcnf : kNotInBcnf;
    } catch (const DeadlineReached&) {
        // When the time runs out, the file is said to be unfinished on standard error. With
        // --summary it still gets its line, so every file has one.
        const std::string reason = limitReached(*line.timeLimit, doing);
        reportFailure(kProgram, unfinishedMessage(shownFile, reason));
        if (line.summary) {
            std::string summary = summaryFileName(shownFile);
            summary.append(": unfinished: ").append(reason);
            if (!line.noWarnings && warnings != 0) {
                summary.append(", ")
                    .append(std::to_string(warnings))
                    .append(warnings == 1 ? " warning" : " warnings");
            }
            out << summary << '\n';
        }
        return kTrouble;
    } catch (const std::bad_alloc&) {
        // Out of memory in any phase: doing says which one, and the next file is still tried.
        reportOutOfMemory(kProgram, doing);
        return kTrouble;
    }
}

}  // namespace

// Parses the command line, answers help or version, checks standard output, then works out each
// path in order and keeps the worst status. With Markdown or LaTeX, one document wraps the reports
// of every file.
int runNormalization(int argc, char** argv) {
    const std::optional<CommandLine> line = parseCommandLine(argc, argv);
    if (!line) {
        return kTrouble;
    }
    StandardOutput output(kProgram);
    if (line->request != Request::report) {
        if (line->request == Request::help) {
            output.stream() << usageText();
        } else {
            output.stream() << kProgram << " " << packageVersion() << "\n";
        }
        // Help and version exit with 0 unless writing them fails.
        return output.finish() ? kInBcnf : kTrouble;
    }
    // Returns trouble before any file is read when standardOutputIsOpen reports false.
    if (!standardOutputIsOpen(kProgram)) {
        return kTrouble;
    }
    // Only Markdown and LaTeX get a document. Otherwise it stays null, and normalizeFile chooses
    // among emit, JSON, summary and text.
    std::unique_ptr<Document> document;
    if (line->format == Format::markdown) {
        document = beginReportDocument(DocumentMarkup::markdown, output.stream());
    } else if (line->format == Format::latex) {
        document = beginReportDocument(DocumentMarkup::latex, output.stream());
    }
    int status = kInBcnf;
    for (std::size_t index = 0; index < line->paths.size(); ++index) {
        // Checked before each file, so once output has failed the run stops with trouble instead
        // of working out more files.
        if (!output.finish()) {
            return kTrouble;
        }
        status = worse(status, normalizeFile(*line, index, output, document.get()));
    }
    // The document is ended after every file, including files that had trouble.
    if (document != nullptr) {
        document->end();
    }
    // A failure in the last writes still turns the status into trouble.
    return output.finish() ? status : kTrouble;
}

}  // namespace fdpreserve
