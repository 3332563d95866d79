// lockForWriting: flock(2), and the errors that mean a file system without locks.
#include "util/write_lock.h"

#include <sys/file.h>

#include <cerrno>

namespace fdpreserve {

WriteLock lockForWriting(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return WriteLock::taken;
        }
        if (errno != EINTR) {
            // EOPNOTSUPP, ENOLCK, EINVAL and the like: nothing to wait for, and nobody to wait on.
            return errno == EWOULDBLOCK ? WriteLock::heldElsewhere : WriteLock::unavailable;
        }
    }
}

}  // namespace fdpreserve
