// FileByteSource: read(2), retried when a signal interrupts it.
#include "util/file_byte_source.h"

#include <unistd.h>

#include <cerrno>

namespace fdpreserve {

std::size_t FileByteSource::readSome(char* buffer, std::size_t capacity) {
    // After one failed read, every later call returns 0 at once, so error_ keeps the first errno.
    if (error_ != 0) {
        return 0;
    }
    for (;;) {
        const ssize_t count = ::read(fd_, buffer, capacity);
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        // EINTR retries the read; any other error is kept and ends input like a zero-byte read.
        if (errno != EINTR) {
            error_ = errno;
            return 0;
        }
    }
}

}  // namespace fdpreserve
