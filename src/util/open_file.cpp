// OpenFile and openNamedFile: open(2), fcntl(2), close(2) and fstat(2).
#include "util/open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "util/standard_stream_path.h"

namespace fdpreserve {
namespace {

constexpr int kHighestStandardStream = 2;

// `fd` itself, or a copy of it above the standard streams when it took the place of a closed one.
OpenFile aboveStandardStreams(int fd) {
    if (fd > kHighestStandardStream) {
        return OpenFile(fd);
    }
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, kHighestStandardStream + 1);
    const int error = errno;
    ::close(fd);
    return moved >= 0 ? OpenFile(moved) : OpenFile::failed(error);
}

}  // namespace

OpenFile OpenFile::borrowed(int fd) {
    OpenFile file(fd);
    file.borrowed_ = true;
    return file;
}

OpenFile OpenFile::failed(int error) {
    OpenFile file;
    file.openError_ = error;
    return file;
}

OpenFile::OpenFile(OpenFile&& other) noexcept
    : fd_(other.fd_), borrowed_(other.borrowed_), openError_(other.openError_) {
    other.fd_ = -1;
    other.borrowed_ = false;
}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        borrowed_ = other.borrowed_;
        openError_ = other.openError_;
        other.fd_ = -1;
        other.borrowed_ = false;
    }
    return *this;
}

OpenFile::~OpenFile() {
    release();
}

void OpenFile::release() {
    if (fd_ >= 0 && !borrowed_) {
        ::close(fd_);
    }
}

int OpenFile::close() {
    const int result = borrowed_ || ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    borrowed_ = false;
    return result;
}

OpenFile openNamedFile(const char* path, int flags) {
    if (const std::optional<int> stream = standardStreamNamedBy(path)) {
        // F_GETFD fails only for a descriptor that is not open.
        return ::fcntl(*stream, F_GETFD) == -1 ? OpenFile::failed(errno)
                                               : OpenFile::borrowed(*stream);
    }
    const int fd = ::open(path, flags, 0666);
    return fd >= 0 ? aboveStandardStreams(fd) : OpenFile::failed(errno);
}

bool isRegularFile(int fd) {
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace fdpreserve
