// runDependencyCheck: the command line, the two files, the messages and the exit status.
#include "programs/fdpreserve/run_dependency_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "problem/check_dependency_preservation.h"
#include "problem/problem_reader.h"
#include "reasoning/verdict.h"
#include "util/file_byte_source.h"
#include "util/file_stream_buf.h"
#include "util/message.h"
#include "util/open_file.h"
#include "util/same_file.h"
#include "util/version.h"
#include "util/write_lock.h"

namespace fdpreserve {
namespace {

constexpr std::string_view kProgram = "fdpreserve";

std::string usageText() {
    std::string usage =
        "Usage: fdpreserve PROBLEM-FILE RESULT-FILE\n"
        "Decide whether a decomposition preserves a set of functional dependencies.\n"
        "\n"
        "PROBLEM-FILE holds one scheme per line (attribute names separated by commas), an empty\n"
        "line, then one dependency per line (LEFT->RIGHT). RESULT-FILE is created or emptied and\n"
        "receives every line read, then the verdict: \"";
    usage.append(kPreservedWord)
        .append("\" when the decomposition\npreserves the dependencies, \"");
    usage.append(kNotPreservedWord).append("\" when it does not.\n");
    usage +=
        "\n"
        "Exit status: 0 when the run completed (whatever the verdict), 1 when a file could not be\n"
        "opened, read or written, 2 for wrong usage.\n";
    return usage;
}

// `--help`, `-h` or `--version` as the only argument: the answer, or nothing when the arguments
// are of another kind.
std::optional<int> answerInformationOption(int argc, char** argv) {
    if (argc != 2) {
        return std::nullopt;
    }
    const std::string_view option = argv[1];
    std::string text;
    if (option == "--help" || option == "-h") {
        text = usageText();
    } else if (option == "--version") {
        text.append(kProgram).append(" ").append(packageVersion()).append("\n");
    } else {
        return std::nullopt;
    }
    return writeToStream(stdout, text) ? kExitSuccess : kExitFileFailure;
}

// The problem file and what became of opening it (when it did not open, file.openError() says
// why).
struct ProblemFile {
    std::string_view path;
    OpenFile file;
};

int reportProblemFile(const ProblemFile& problem, int readError);

// Refuses a result path that reaches the problem file itself; returns the status.
int refuseProblemFileAsResult(std::string_view problemPath, std::string_view resultPath) {
    reportFailure(kProgram, "cannot write result file '" + printable(resultPath) +
                                "': it is the problem file '" + printable(problemPath) +
                                "', which is left as it was");
    return kExitFileFailure;
}

// Locks and empties a result file opened by its path; a second run that names it meanwhile is
// refused, and the file is left to the first. A standard stream named by its spelling is written
// where it stands, and terminals, pipes and other special files have nothing to empty.
std::optional<int> claimResultFile(std::string_view path, const OpenFile& result) {
    if (result.isBorrowed() || !isRegularFile(result.fd())) {
        return std::nullopt;
    }
    if (lockForWriting(result.fd()) == WriteLock::heldElsewhere) {
        reportFailure(kProgram, "cannot write result file '" + printable(path) +
                                    "': another run is writing it");
        return kExitFileFailure;
    }
    if (::ftruncate(result.fd(), 0) != 0) {
        reportFileFailure(kProgram, "cannot empty result file", path, errno);
        return kExitFileFailure;
    }
    return std::nullopt;
}

// Opens, locks and empties the result file into `result`; or reports why the run must not go on and
// returns its status.
std::optional<int> openResultFile(const ProblemFile& problem, const char* path, OpenFile& result) {
    // Opened without truncation, so that a result path that reaches the problem file itself can be
    // refused before a single byte of the problem is lost.
    result = openNamedFile(path, O_WRONLY | O_CREAT | O_CLOEXEC);
    if (!result.isOpen()) {
        reportProblemFile(problem, 0);
        reportFileFailure(kProgram, "cannot open result file", path, result.openError());
        return kExitFileFailure;
    }
    if (problem.file.isOpen() && descriptorsReachOneFileOrPipe(problem.file.fd(), result.fd())) {
        return refuseProblemFileAsResult(problem.path, path);
    }
    return claimResultFile(path, result);
}

// Reads the problem and writes the result file; returns the errno of the first failed write or of
// the close, 0 when all went well. `readError` receives the errno of a failed read.
int writeResultFile(ProblemFile& problem, OpenFile& resultFile, int& readError) {
    std::optional<FileByteSource> problemBytes;
    if (problem.file.isOpen()) {
        problemBytes.emplace(problem.file.fd());
    }
    ProblemReader reader(problemBytes ? &*problemBytes : nullptr);
    FileStreamBuf resultBuffer(resultFile.fd());
    std::ostream result(&resultBuffer);

    // Running out of memory ends the run through the abort, as an uncaught std::bad_alloc did,
    // but first says in one line, as every failure does, which phase it was in. The transcript
    // written so far stays in the result file.
    CheckPhase phase = CheckPhase::reading;
    try {
        checkDependencyPreservation(reader, result, &phase);
    } catch (const std::bad_alloc&) {
        result.flush();
        reportOutOfMemory(kProgram,
                          phase == CheckPhase::reading ? "reading the problem file" : "deciding");
        std::abort();
    }

    result.flush();
    readError = problemBytes ? problemBytes->error() : 0;
    const int writeError = resultBuffer.error();
    const int closeError = resultFile.close();
    return writeError != 0 ? writeError : closeError;
}

// A problem file that did not open or read was taken as empty; the run says so, and it is the one
// place that does.
int reportProblemFile(const ProblemFile& problem, int readError) {
    if (problem.file.openError() != 0) {
        reportFileFailure(kProgram, "cannot open problem file", problem.path,
                          problem.file.openError());
        return kExitFileFailure;
    }
    if (readError != 0) {
        reportFileFailure(kProgram, "cannot read problem file", problem.path, readError);
        return kExitFileFailure;
    }
    return kExitSuccess;
}

}  // namespace

int runDependencyCheck(int argc, char** argv) {
    if (const std::optional<int> status = answerInformationOption(argc, argv)) {
        return *status;
    }
    if (argc < 3) {
        writeToStream(stderr, usageText());
        return kExitUsage;
    }

    const char* problemPath = argv[1];
    const char* resultPath = argv[2];
    // Looked at before either is opened: a FIFO named twice would wait in open(2) for ever, and a
    // pipe would be read back with the transcript written into it.
    if (pathsReachOneFileOrPipe(problemPath, resultPath)) {
        return refuseProblemFileAsResult(problemPath, resultPath);
    }
    // A problem file that does not open reads as an empty one; the run goes on and reports it.
    ProblemFile problem{problemPath, openNamedFile(problemPath, O_RDONLY | O_CLOEXEC)};
    OpenFile resultFile;
    if (const std::optional<int> status = openResultFile(problem, resultPath, resultFile)) {
        return *status;
    }

    int readError = 0;
    const int resultError = writeResultFile(problem, resultFile, readError);
    int status = reportProblemFile(problem, readError);
    if (resultError != 0) {
        reportFileFailure(kProgram, "cannot write result file", resultPath, resultError);
        status = kExitFileFailure;
    }
    return status;
}

}  // namespace fdpreserve
