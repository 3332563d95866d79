// readProblemFile: open, stat for the size to expect, read until the end.
#include "programs/front/problem_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "util/file_byte_source.h"
#include "util/message.h"
#include "util/open_file.h"

namespace fdpreserve {
namespace {

// Every byte of `source` into `bytes`, `sizeHint` of them expected. One byte more than expected
// is asked for first, so that a file of the expected size is read without growing the buffer;
// the buffer is not cleared before the reads fill it.
void readAll(FileByteSource& source, std::size_t sizeHint, GrowingArray<char>& bytes) {
    constexpr std::size_t kFirstBytes = std::size_t{1} << 16;
    bytes.reserve(std::max(sizeHint + 1, kFirstBytes));
    for (;;) {
        const std::size_t held = bytes.size();
        if (held == bytes.capacity()) {
            bytes.reserve(2 * held);
        }
        bytes.resizeUninitialized(bytes.capacity());
        const std::size_t count = source.readSome(bytes.data() + held, bytes.capacity() - held);
        bytes.resizeUninitialized(held + count);
        if (count == 0) {
            return;
        }
    }
}

FileTrouble fileTrouble(std::string_view kind, std::string_view what, std::string_view path,
                        int error) {
    return {kind, std::string(what) + " '" + printable(path) + "': " + std::strerror(error)};
}

}  // namespace

std::optional<ProblemFile> readProblemFile(std::string_view path, std::string_view what,
                                           FileTrouble& trouble) {
    const bool standardInput = path == kStandardInputPath;
    OpenFile file(standardInput ? -1 : ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (!standardInput && !file.isOpen()) {
        trouble = fileTrouble("cannot-open", "cannot open " + std::string(what), path, errno);
        return std::nullopt;
    }
    const int fd = standardInput ? STDIN_FILENO : file.fd();
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    FileByteSource source(fd);
    std::optional<ProblemFile> read(std::in_place);
    readAll(source, regular ? static_cast<std::size_t>(status.st_size) : 0, read->bytes);
    if (source.error() != 0) {
        // A report of the part that was read would explain another problem than the file's.
        trouble = standardInput
                      ? FileTrouble{"cannot-read", "cannot read standard input: " +
                                                       std::string(std::strerror(source.error()))}
                      : fileTrouble("cannot-read", "cannot read " + std::string(what), path,
                                    source.error());
        return std::nullopt;
    }
    return read;
}

}  // namespace fdpreserve
