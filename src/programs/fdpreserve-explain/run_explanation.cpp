// runExplanation: options, the problem file, the report on standard output, the exit status.
#include "programs/fdpreserve-explain/run_explanation.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "problem/problem.h"
#include "problem/problem_reader.h"
#include "programs/fdpreserve-explain/text_report.h"
#include "report/explained_dependencies.h"
#include "report/json_report.h"
#include "util/file_byte_source.h"
#include "util/file_stream_buf.h"
#include "util/message.h"
#include "util/open_file.h"
#include "util/version.h"

namespace fdpreserve {
namespace {

constexpr std::string_view kProgram = "fdpreserve-explain";
constexpr std::string_view kUsage = "fdpreserve-explain [--json] [--trace] PROBLEM-FILE";
constexpr std::string_view kStandardInput = "-";

std::string usageText() {
    std::string usage = "Usage: ";
    usage.append(kUsage).append(
        "\n"
        "Explain, for every functional dependency of PROBLEM-FILE, whether the decomposition\n"
        "preserves it: through which schemes it is derived, or what the schemes reach from its\n"
        "left side, what is missing and which scheme would mend it.\n"
        "\n"
        "PROBLEM-FILE is read exactly as fdpreserve reads it; - reads standard input. The report\n"
        "goes to standard output; no file is written.\n"
        "\n"
        "  --json       write the report as one JSON document\n"
        "  --trace      add, for every dependency, the passes of the textbook's test: every\n"
        "               scheme of every pass, until a pass adds nothing (at most 1000 rows)\n"
        "  -h, --help   show this text\n"
        "  --version    show the version\n"
        "  --           every argument after it is a path\n"
        "\n"
        "Exit status: 0 when every dependency is preserved, 1 when at least one is lost, 2 for\n"
        "trouble (wrong usage, a problem file that cannot be opened or read, standard output that\n"
        "cannot be written, memory that runs out).\n");
    return usage;
}

enum class Request { report, help, version };

struct CommandLine {
    Request request = Request::report;
    bool json = false;
    PassTrace passTrace = PassTrace::omitted;
    std::optional<std::string_view> path;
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
            if (line.path) {
                reportFailure(kProgram, "more than one problem file ('" + printable(*line.path) +
                                            "', '" + printable(argument) + "')" + usageHint);
                return std::nullopt;
            }
            line.path = argument;
        } else if (argument == "--") {
            optionsOver = true;
        } else if (argument == "--help" || argument == "-h") {
            line.request = Request::help;
            return line;
        } else if (argument == "--version") {
            line.request = Request::version;
            return line;
        } else if (argument == "--json") {
            line.json = true;
        } else if (argument == "--trace") {
            line.passTrace = PassTrace::included;
        } else {
            reportFailure(kProgram, "unknown option '" + printable(argument) + "'" + usageHint);
            return std::nullopt;
        }
    }
    if (!line.path) {
        reportFailure(kProgram, "no problem file named" + usageHint);
        return std::nullopt;
    }
    return line;
}

// Reads the problem from `path`; or says why it cannot and gives nothing.
std::optional<Problem> readProblemFile(std::string_view path) {
    const bool standardInput = path == kStandardInput;
    OpenFile file(standardInput ? -1 : ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (!standardInput && !file.isOpen()) {
        reportFileFailure(kProgram, "cannot open problem file", path, errno);
        return std::nullopt;
    }
    FileByteSource bytes(standardInput ? STDIN_FILENO : file.fd());
    ProblemReader reader(&bytes);
    Problem problem = readProblem(reader, nullptr);
    if (bytes.error() != 0) {
        // A report of the part that was read would explain another problem than the file's.
        if (standardInput) {
            reportFailure(kProgram, "cannot read standard input: " +
                                        std::string(std::strerror(bytes.error())));
        } else {
            reportFileFailure(kProgram, "cannot read problem file", path, bytes.error());
        }
        return std::nullopt;
    }
    return problem;
}

// Standard output's buffer, and the one message for a failed write.
class StandardOutput {
  public:
    StandardOutput() : buffer_(STDOUT_FILENO), stream_(&buffer_) {}
    std::ostream& stream() { return stream_; }

    // Flushes; on a failed write says so and returns false.
    bool finish() {
        stream_.flush();
        if (buffer_.error() == 0) {
            return true;
        }
        reportFailure(kProgram, "cannot write standard output: " +
                                    std::string(std::strerror(buffer_.error())));
        return false;
    }

  private:
    FileStreamBuf buffer_;
    std::ostream stream_;
};

}  // namespace

int runExplanation(int argc, char** argv) {
    const std::optional<CommandLine> line = parseCommandLine(argc, argv);
    if (!line) {
        return kExitTrouble;
    }
    StandardOutput output;
    if (line->request != Request::report) {
        if (line->request == Request::help) {
            output.stream() << usageText();
        } else {
            output.stream() << kProgram << " " << packageVersion() << "\n";
        }
        return output.finish() ? kExitAllPreserved : kExitTrouble;
    }
    // Said at once rather than after explaining the whole problem for an output that is gone (and
    // before the problem file could take descriptor 1).
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1) {
        reportFailure(kProgram,
                      "cannot write standard output: " + std::string(std::strerror(errno)));
        return kExitTrouble;
    }

    // Running out of memory is trouble like any other: one line saying what the run was doing,
    // written once the unwinding has given back what the run held, and status 2. The start of the
    // report may be out already when the writing runs out.
    std::string_view doing = "reading the problem file";
    try {
        const std::optional<Problem> problem = readProblemFile(*line->path);
        if (!problem) {
            return kExitTrouble;
        }
        doing = "explaining";
        ExplainedDependencies explained(*problem);
        // Explanations that did not fit the budget are made again as the report walks them, so
        // from here on that is part of the writing.
        doing = "writing the report";
        if (line->json) {
            writeJsonReport(*problem, explained, output.stream(), line->passTrace);
        } else {
            writeTextReport(*problem, explained, output.stream(), line->passTrace);
        }
        if (!output.finish()) {
            return kExitTrouble;
        }
        return explained.allPreserved() ? kExitAllPreserved : kExitSomeLost;
    } catch (const std::bad_alloc&) {
        reportOutOfMemory(kProgram, doing);
        return kExitTrouble;
    }
}

}  // namespace fdpreserve
