// runExplanation: options, the problem file, the report on standard output, the exit status.
#include "programs/fdpreserve-explain/run_explanation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/corrections.h"
#include "diagnostics/find_diagnostics.h"
#include "problem/problem.h"
#include "problem/problem_reader.h"
#include "programs/front/json_line.h"
#include "programs/front/problem_file.h"
#include "programs/front/standard_output.h"
#include "programs/front/time_limit.h"
#include "report/against_account.h"
#include "report/mismatch_diagnostics.h"
#include "report/report.h"
#include "util/byte_source.h"
#include "util/deadline.h"
#include "util/file_byte_source.h"
#include "util/file_stream_buf.h"
#include "util/growing_array.h"
#include "util/json_string.h"
#include "util/message.h"
#include "util/open_file.h"
#include "util/version.h"
#include "writers/against_text.h"
#include "writers/document_report.h"
#include "writers/json_report.h"
#include "writers/report_document.h"
#include "writers/text_diagnostics.h"
#include "writers/text_report.h"
#include "writers/text_summary.h"

namespace fdpreserve {
namespace {

constexpr std::string_view kProgram = "fdpreserve-explain";
constexpr std::string_view kUsage = "fdpreserve-explain [OPTIONS] FILE...";

std::string usageText() {
    std::string usage = "Usage: ";
    usage.append(kUsage).append(
        "\n"
        "Explain, for every functional dependency of each problem FILE, whether the decomposition\n"
        "preserves it: through which schemes it is derived, or what the schemes reach from its\n"
        "left side, what is missing and which scheme would mend it. Then say whether the join of\n"
        "the schemes is lossless, with the chase's proof either way. Before the explanation come\n"
        "warnings where the file probably says something else than its writer meant; they never\n"
        "change the explanation.\n"
        "\n"
        "Each FILE is read exactly as fdpreserve reads it; - reads standard input. The reports go\n"
        "to standard output, each headed by ==> FILE <== when there are several; no file is\n"
        "written.\n"
        "\n"
        "  --format FORMAT  write the reports as text (the default), json, markdown or latex\n"
        "  --json         the same as --format json: each report one JSON document (one line\n"
        "                 per file, with its \"file\", when there are several)\n"
        "  --json-lines   one JSON record per line for every FILE, in order, each with its\n"
        "                 \"file\": its report, or its \"error\" when it cannot be read\n"
        "  --summary      write one line per file: its verdict, its lost dependencies, whether\n"
        "                 its join is lossless and how many warnings it has\n"
        "  --strict       exit with status 3 when a file has a warning (and none has trouble)\n"
        "  --no-warnings  leave the warnings out of the text, Markdown and LaTeX reports\n"
        "  --fix          write the problem FILE with every hint that is a corrected text put in\n"
        "                 its place, instead of its report (the file itself is left as it is)\n"
        "  --trace        add, for every dependency, the passes of the textbook's test: every\n"
        "                 scheme of every pass, until a pass adds nothing (at most 1000 rows)\n"
        "  --time-limit SECONDS\n"
        "                 give each FILE at most SECONDS (such as 2 or 0.5) to be worked out;\n"
        "                 a file that takes longer is left unfinished, said on standard error,\n"
        "                 in its --summary line and its --json-lines record, and the next file\n"
        "                 follows. A report once begun is always written whole\n"
        "  --against ASSIGNMENT"
        "                 compare each FILE with the problem file ASSIGNMENT: the same names\n"
        "                 and dependencies that imply each other; each difference is a warning\n"
        "                 (assignment-mismatch), and the report ends with the differences\n"
        "  -h, --help     show this text\n"
        "  --version      show the version\n"
        "  --             every argument after it is a path\n"
        "\n"
        "Exit status: the worst over the files, 2 over 3 over 1 over 0: 0 when every dependency\n"
        "is preserved, 1 when at least one is lost, 3 with --strict when a file has a warning, 2\n"
        "for trouble (wrong usage, a problem file or an assignment that cannot be opened or read,\n"
        "a file left unfinished at the time limit, standard output that cannot be written, memory\n"
        "that runs out).\n");
    return usage;
}

enum class Request { report, help, version };

// The formats of the whole report. Markdown and LaTeX make one document of every file given, a
// section per file.
// JSON Lines is the JSON report on one line per file, whatever their number.
enum class Format { text, json, jsonLines, markdown, latex };

std::optional<Format> formatNamed(std::string_view name) {
    if (name == "text") {
        return Format::text;
    }
    if (name == "json") {
        return Format::json;
    }
    if (name == "markdown") {
        return Format::markdown;
    }
    if (name == "latex") {
        return Format::latex;
    }
    return std::nullopt;
}

struct CommandLine {
    Request request = Request::report;
    Format format = Format::text;
    bool summary = false;
    bool strict = false;
    bool noWarnings = false;
    bool fix = false;
    std::vector<std::string_view> paths;
    PassTrace passTrace = PassTrace::omitted;
    std::optional<std::string_view> against;  // the assignment's path
    std::optional<TimeLimit> timeLimit;       // for each file
};

// The command line, or nothing after a message saying what is wrong with it. Options may stand
// anywhere before "--"; "-" alone is a path. --help and --version answer at once.
std::optional<CommandLine> parseCommandLine(int argc, char** argv) {
    CommandLine line;
    bool optionsOver = false;
    const std::string usageHint = "; usage: " + std::string(kUsage);
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool isOption = !optionsOver && argument.size() > 1 && argument[0] == '-';
        if (!isOption) {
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
        } else if (argument == "--json-lines") {
            line.format = Format::jsonLines;
        } else if (argument == "--format" || argument.starts_with("--format=")) {
            std::string_view name;
            if (argument == "--format") {
                if (i + 1 == argc) {
                    reportFailure(kProgram,
                                  "--format needs a format: text, json, markdown or "
                                  "latex" +
                                      usageHint);
                    return std::nullopt;
                }
                name = argv[++i];
            } else {
                name = argument.substr(std::string_view("--format=").size());
            }
            const std::optional<Format> format = formatNamed(name);
            if (!format) {
                reportFailure(kProgram, "unknown format '" + printable(name) +
                                            "': text, json, markdown or latex" + usageHint);
                return std::nullopt;
            }
            line.format = *format;
        } else if (argument == "--summary") {
            line.summary = true;
        } else if (argument == "--fix") {
            line.fix = true;
        } else if (argument == "--strict") {
            line.strict = true;
        } else if (argument == "--no-warnings") {
            line.noWarnings = true;
        } else if (argument == "--trace") {
            line.passTrace = PassTrace::included;
        } else if (argument == "--time-limit" || argument.starts_with("--time-limit=")) {
            std::string_view seconds;
            if (argument == "--time-limit") {
                seconds = i + 1 == argc ? std::string_view() : std::string_view(argv[++i]);
            } else {
                seconds = argument.substr(std::string_view("--time-limit=").size());
            }
            line.timeLimit = parseTimeLimit(seconds);
            if (!line.timeLimit) {
                reportFailure(kProgram, "--time-limit needs seconds, such as 2 or 0.5, not '" +
                                            printable(seconds) + "'" + usageHint);
                return std::nullopt;
            }
        } else if (argument == "--against" || argument.starts_with("--against=")) {
            std::string_view path;
            if (argument == "--against") {
                path = i + 1 == argc ? std::string_view() : std::string_view(argv[++i]);
            } else {
                path = argument.substr(std::string_view("--against=").size());
            }
            if (path.empty()) {
                reportFailure(kProgram,
                              "--against needs the assignment's problem file" + usageHint);
                return std::nullopt;
            }
            line.against = path;
        } else {
            reportFailure(kProgram, "unknown option '" + printable(argument) + "'" + usageHint);
            return std::nullopt;
        }
    }
    if (line.paths.empty()) {
        reportFailure(kProgram, "no problem file named" + usageHint);
        return std::nullopt;
    }
    if (line.format == Format::json && line.summary) {
        reportFailure(kProgram, "--json and --summary exclude each other" + usageHint);
        return std::nullopt;
    }
    if (line.format == Format::jsonLines && line.summary) {
        reportFailure(kProgram, "--json-lines and --summary exclude each other" + usageHint);
        return std::nullopt;
    }
    if (line.format != Format::text && line.summary) {
        reportFailure(kProgram, "--format and --summary exclude each other" + usageHint);
        return std::nullopt;
    }
    if (line.fix && (line.summary || line.format != Format::text || line.paths.size() != 1)) {
        reportFailure(kProgram,
                      "--fix writes one corrected problem file: one FILE, and no --summary or "
                      "--format" +
                          usageHint);
        return std::nullopt;
    }
    return line;
}

// A problem file as read: its bytes, which the diagnostics and the problem look into, and the
// problem.
struct ReadFile {
    ProblemFile file;
    Problem problem;

    std::string_view bytes() const { return file.text(); }
};

// Reads the problem from `path`, which the messages call `what` ("problem file"); or gives
// nothing, with `trouble` saying why.
std::optional<ReadFile> readProblemAt(std::string_view path, std::string_view what,
                                      FileTrouble& trouble) {
    std::optional<ProblemFile> file = readProblemFile(path, what, trouble);
    if (!file) {
        return std::nullopt;
    }
    std::optional<ReadFile> read(std::in_place);
    read->file = std::move(*file);
    read->problem = readProblem(read->bytes());
    return read;
}

// The worse of two statuses: trouble, then warnings under --strict, then a lost dependency.
int worse(int status, int other) {
    const auto rank = [](int value) {
        return value == kExitTrouble ? 3 : value == kExitDiagnostics ? 2 : value;
    };
    return rank(other) > rank(status) ? other : status;
}

// `file`, whose diagnostics are `diagnostics`, with their corrections applied, and then those of
// the corrected text, until a round corrects nothing: a correction can uncover another (a
// comment line behind a byte-order mark, a long arrow in one of several dependencies on a line).
// Each round makes the file shorter or leaves fewer slips, and a few rounds end any real file;
// the bound only keeps a pathological one finite.
std::string correctedFile(std::string_view file, const std::vector<Diagnostic>& diagnostics) {
    constexpr int kRounds = 8;
    std::string previous(file);
    std::string corrected = applyCorrections(file, diagnostics);
    for (int round = 1; round < kRounds && corrected != previous; ++round) {
        previous = std::move(corrected);
        const Problem problem = readProblem(previous);
        corrected = applyCorrections(previous, findDiagnostics(previous, problem));
    }
    return corrected;
}

// The --summary line of a file left unfinished at the time limit: "FILE: unfinished: time limit
// of 2 s reached while DOING", then the verdict when every dependency was explained, and the
// number of warnings as a finished file's line has it.
void writeUnfinishedSummaryLine(std::string_view shownFile, std::string_view reason,
                                const UnfinishedWork& done, bool noWarnings, std::ostream& out) {
    std::string summary = summaryFileName(shownFile);
    summary.append(": unfinished: ").append(reason);
    if (done.lost) {
        summary.append(*done.lost == 0 ? "; preserved" : "; not preserved: ");
        if (*done.lost != 0) {
            summary.append(std::to_string(*done.lost)).append(" lost");
        }
    }
    if (!noWarnings && done.warnings != 0) {
        summary.append(", ")
            .append(std::to_string(done.warnings))
            .append(done.warnings == 1 ? " warning" : " warnings");
    }
    out << summary << '\n';
}

// Reads, explains and reports the problem file `path`, the `index`th of the command line, and
// returns its status; trouble is said on standard error.
int explainFile(const CommandLine& line, std::size_t index, const Assignment* assignment,
                StandardOutput& output, Document* document) {
    const std::string_view path = line.paths[index];
    const std::string_view shownFile = path == kStandardInputPath ? kStandardInputName : path;
    const bool several = line.paths.size() > 1;
    const bool jsonLines =
        line.format == Format::jsonLines || (line.format == Format::json && several);
    std::ostream& out = output.stream();
    // Running out of memory is trouble like any other: one line saying what the run was doing,
    // written once the unwinding has given back what the run held, and status 2. The start of the
    // report may be out already when the writing runs out.
    std::string_view doing = "reading the problem file";
    bool recordBegun = false;
    // With a time limit, everything that no budget bounds is worked out before the report begins,
    // so that a file either gets its whole report or none.
    std::optional<Deadline> deadline;
    if (line.timeLimit) {
        deadline.emplace(line.timeLimit->startFile());
    }
    Deadline* const limit = deadline ? &*deadline : nullptr;
    UnfinishedWork done;
    try {
        FileTrouble trouble;
        const std::optional<ReadFile> read = readProblemAt(path, "problem file", trouble);
        if (!read) {
            reportFailure(kProgram, trouble.message);
            if (line.format == Format::jsonLines) {
                writeErrorRecord(out, shownFile, trouble.kind, trouble.message);
            }
            return kExitTrouble;
        }
        const Problem& problem = read->problem;
        std::vector<Diagnostic> diagnostics = findDiagnostics(read->bytes(), problem);
        if (line.fix) {
            doing = "correcting the problem file";
            out << correctedFile(read->bytes(), diagnostics);
            return kExitAllPreserved;
        }
        std::optional<AgainstAccount> against;
        if (assignment != nullptr) {
            doing = "comparing with the assignment";
            against = compareWithAssignment(*assignment, problem, limit);
            addMismatchDiagnostics(*against, read->bytes(), diagnostics);
        }
        const std::size_t warnings = diagnostics.size();
        done.warnings = warnings;
        doing = "explaining";
        if (line.noWarnings && document != nullptr) {
            diagnostics.clear();
        }
        Report report(problem, std::move(diagnostics), line.passTrace,
                      ExplainedDependencies::kDefaultKeptBytes, limit);
        done.lost = report.lostCount();
        if (against) {
            report.setAgainst(std::move(*against));
        }
        if (limit != nullptr) {
            doing = "deciding the lossless join";
            report.lossless(limit);
        }
        // Explanations that did not fit the budget are made again as the report walks them, so
        // from here on that is part of the writing.
        doing = "writing the report";
        if (document != nullptr) {
            writeDocumentReport(shownFile, report, *document);
        } else if (jsonLines) {
            std::string fileField = "\"file\": ";
            appendJsonString(fileField, shownFile);
            fileField += ", ";
            JsonLineBuf compact(out.rdbuf(), std::move(fileField));
            std::ostream compactOut(&compact);
            recordBegun = true;
            writeJsonReport(report, compactOut);
            out << '\n';
        } else if (line.format == Format::json) {
            writeJsonReport(report, out);
        } else if (line.summary) {
            writeSummaryLine(shownFile, report,
                             line.noWarnings ? std::nullopt : std::optional<std::size_t>(warnings),
                             out);
        } else {
            if (several) {
                out << (index == 0 ? "" : "\n") << "==> " << printable(shownFile) << " <==\n";
            }
            if (!line.noWarnings) {
                writeTextDiagnostics(shownFile, read->bytes(), report.diagnostics(), out);
            }
            writeTextReport(report, out);
            if (report.against() != nullptr && out) {
                writeAgainstText(shownFile, *report.against(), out);
            }
        }
        if (line.strict && warnings != 0) {
            return kExitDiagnostics;
        }
        return report.allPreserved() ? kExitAllPreserved : kExitSomeLost;
    } catch (const DeadlineReached&) {
        const std::string reason = limitReached(
            *line.timeLimit,
            doing == "explaining" ? std::string_view("explaining the dependencies") : doing);
        const std::string message = unfinishedMessage(shownFile, reason);
        reportFailure(kProgram, message);
        if (line.format == Format::jsonLines) {
            writeUnfinishedRecord(out, shownFile, message, done);
        } else if (line.summary) {
            writeUnfinishedSummaryLine(shownFile, reason, done, line.noWarnings, out);
        }
        return kExitTrouble;
    } catch (const std::bad_alloc&) {
        reportOutOfMemory(kProgram, doing);
        if (line.format == Format::jsonLines) {
            // A record cut short ends its line, so that the next line is a record again.
            if (recordBegun) {
                out << '\n';
            }
            writeErrorRecord(out, shownFile, "out-of-memory",
                             "out of memory while " + std::string(doing));
        }
        return kExitTrouble;
    }
}

}  // namespace

int runExplanation(int argc, char** argv) {
    const std::optional<CommandLine> line = parseCommandLine(argc, argv);
    if (!line) {
        return kExitTrouble;
    }
    StandardOutput output(kProgram);
    if (line->request != Request::report) {
        if (line->request == Request::help) {
            output.stream() << usageText();
        } else {
            output.stream() << kProgram << " " << packageVersion() << "\n";
        }
        return output.finish() ? kExitAllPreserved : kExitTrouble;
    }
    if (!standardOutputIsOpen(kProgram)) {
        return kExitTrouble;
    }

    // The assignment is read once, before any report: without it no report could say what it
    // should, so trouble with it ends the run.
    std::optional<ReadFile> assignmentFile;
    std::optional<Assignment> assignment;
    if (line->against) {
        try {
            FileTrouble trouble;
            assignmentFile = readProblemAt(*line->against, "assignment file", trouble);
            if (!assignmentFile) {
                reportFailure(kProgram, trouble.message);
                return kExitTrouble;
            }
            assignment.emplace(
                *line->against == kStandardInputPath ? kStandardInputName : *line->against,
                assignmentFile->problem);
        } catch (const std::bad_alloc&) {
            reportOutOfMemory(kProgram, "reading the assignment file");
            return kExitTrouble;
        }
    }

    std::unique_ptr<Document> document;
    if (line->format == Format::markdown) {
        document = beginReportDocument(DocumentMarkup::markdown, output.stream());
    } else if (line->format == Format::latex) {
        document = beginReportDocument(DocumentMarkup::latex, output.stream());
    }
    int status = kExitAllPreserved;
    for (std::size_t index = 0; index < line->paths.size(); ++index) {
        // What was written so far goes out before a message about this file can.
        if (!output.finish()) {
            return kExitTrouble;
        }
        status = worse(status, explainFile(*line, index, assignment ? &*assignment : nullptr,
                                           output, document.get()));
    }
    if (document != nullptr) {
        document->end();
    }
    return output.finish() ? status : kExitTrouble;
}

}  // namespace fdpreserve
