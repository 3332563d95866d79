// runDependencyCheck: the command line, the two files, the messages and the exit status.
#include "driver/program_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "driver/dependency_check.h"
#include "driver/file_input.h"
#include "driver/file_output.h"
#include "driver/problem_reader.h"

namespace fdpreserve {
namespace {

// Parses the command line, opens the problem file for reading and the result file for writing,
// runs the check between them, and turns open, read, write and close errors into messages on
// standard error and an exit status. The result file is opened without truncation and emptied only
// after it is shown not to be the same regular file as the problem file. A problem file that fails
// to open still yields a reader, one with no source, so the result file gets the echo and verdict
// of an empty problem and the open error is reported after the run.
constexpr std::string_view kUsage =
    "Usage: fdpreserve PROBLEM-FILE RESULT-FILE\n"
    "Decide whether a decomposition preserves a set of functional dependencies.\n"
    "\n"
    "PROBLEM-FILE holds one scheme per line (attribute names separated by commas), an empty\n"
    "line, then one dependency per line (LEFT->RIGHT). RESULT-FILE is created or emptied and\n"
    "receives every line read, then the verdict: \"fuggosegorzo\" when the decomposition\n"
    "preserves the dependencies, \"nem fugosegorzo\" when it does not.\n"
    "\n"
    "Exit status: 0 when the run completed (whatever the verdict), 1 when a file could not be\n"
    "opened, read or written, 2 for wrong usage.\n";

// A path as it can stand inside a one-line message: control bytes are shown as \xHH.
std::string printable(std::string_view path) {
    // Bytes from 0x80 upward pass unchanged; a tab (0x09) becomes the four characters \x09.
    std::string shown;
    for (char byte : path) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x20 || value == 0x7f) {
            // Five bytes: backslash, x, two hex digits and the terminating NUL that snprintf
            // writes.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", value);
            shown += escaped;
        } else {
            shown += byte;
        }
    }
    return shown;
}

void report(std::string_view what, std::string_view path, int error) {
    // A string_view need not end in NUL, so its length is passed to %.*s; the path goes through
    // printable so the message stays on one line.
    std::fprintf(stderr, "fdpreserve: %.*s '%s': %s\n", static_cast<int>(what.size()), what.data(),
                 printable(path).c_str(), std::strerror(error));
}

// A short write or a failed flush both count as failure, which lets --help and --version report an
// unwritable stdout through the exit status.
bool writeToStream(std::FILE* stream, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0;
}

// Owns a file descriptor; closing is explicit where its outcome matters.
class OpenFile {
  public:
    explicit OpenFile(int fd) : fd_(fd) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // Closes the file; returns the errno of a failed close, 0 on success.
    int close() {
        // errno is read right after ::close, before anything can change it; fd_ becomes -1 so the
        // destructor does not close the descriptor a second time.
        const int result = ::close(fd_) == 0 ? 0 : errno;
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

bool sameRegularFile(int a, int b) {
    struct stat first {};
    struct stat second {};
    // A failed fstat gives false and the run goes on. Requiring regular files keeps, for example,
    // two descriptors of one terminal from counting as the same file.
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && S_ISREG(first.st_mode) &&
           S_ISREG(second.st_mode) && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool isRegularFile(int fd) {
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

int runDependencyCheck(int argc, char** argv) {
    // The options are recognised only as the sole argument; with a second argument, "--help" is
    // taken as a problem path.
    if (argc == 2) {
        const std::string_view option = argv[1];
        if (option == "--help" || option == "-h") {
            return writeToStream(stdout, kUsage) ? kExitSuccess : kExitFileFailure;
        }
        if (option == "--version") {
            return writeToStream(stdout, "fdpreserve " FDPRESERVE_VERSION "\n") ? kExitSuccess
                                                                                : kExitFileFailure;
        }
    }
    // Arguments beyond the second are ignored; fewer than two get the usage text on stderr.
    if (argc < 3) {
        writeToStream(stderr, kUsage);
        return kExitUsage;
    }
    const std::string_view problemPath = argv[1];
    const std::string_view resultPath = argv[2];

    // A problem file that does not open reads as an empty one; the run goes on and reports it.
    OpenFile problemFile(::open(argv[1], O_RDONLY | O_CLOEXEC));
    // errno is saved at once, since the next open would overwrite it.
    const int problemOpenError = problemFile.isOpen() ? 0 : errno;

    // Opened without truncation, so that a result path that reaches the problem file itself can be
    // refused before a single byte of the problem is lost.
    OpenFile resultFile(::open(argv[2], O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (!resultFile.isOpen()) {
        // Saved before report, whose calls may change errno.
        const int resultOpenError = errno;
        if (problemOpenError != 0) {
            report("cannot open problem file", problemPath, problemOpenError);
        }
        report("cannot open result file", resultPath, resultOpenError);
        return kExitFileFailure;
    }
    if (problemFile.isOpen() && sameRegularFile(problemFile.fd(), resultFile.fd())) {
        std::fprintf(stderr,
                     "fdpreserve: cannot write result file '%s': it is the problem file '%s', "
                     "which is left as it was\n",
                     printable(resultPath).c_str(), printable(problemPath).c_str());
        return kExitFileFailure;
    }
    // Terminals, pipes and other special files have nothing to empty.
    if (isRegularFile(resultFile.fd()) && ::ftruncate(resultFile.fd(), 0) != 0) {
        report("cannot empty result file", resultPath, errno);
        return kExitFileFailure;
    }

    std::optional<FileByteSource> problemBytes;
    if (problemFile.isOpen()) {
        problemBytes.emplace(problemFile.fd());
    }
    // With no source the reader starts failed, so the run reads an empty problem.
    ProblemReader reader(problemBytes ? &*problemBytes : nullptr);
    FileStreamBuf resultBuffer(resultFile.fd());
    std::ostream result(&resultBuffer);

    checkDependencyPreservation(reader, result);

    // Flushing first pushes buffered bytes to the descriptor, so their write errors show in
    // error() before the close.
    result.flush();
    int resultError = resultBuffer.error();
    const int closeError = resultFile.close();
    // A write error takes precedence over a close error; only the first is reported.
    if (resultError == 0) {
        resultError = closeError;
    }

    int status = kExitSuccess;
    if (problemOpenError != 0) {
        report("cannot open problem file", problemPath, problemOpenError);
        status = kExitFileFailure;
    } else if (problemBytes->error() != 0) {
        report("cannot read problem file", problemPath, problemBytes->error());
        status = kExitFileFailure;
    }
    if (resultError != 0) {
        report("cannot write result file", resultPath, resultError);
        status = kExitFileFailure;
    }
    return status;
}

}  // namespace fdpreserve
