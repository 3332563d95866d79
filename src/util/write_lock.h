// lockForWriting: one writer at a time for a file that several runs may name.
#pragma once

namespace fdpreserve {

enum class WriteLock {
    taken,          // held until the last descriptor of this open file is closed
    heldElsewhere,  // another open file of the same file holds it: another writer is at work
    unavailable,    // the file system has no locks; the caller goes on without one
};

// Takes an exclusive advisory lock (flock(2)) on the open file `fd` without waiting. It keeps out
// only writers that ask for it too, as every run of these programs does before emptying a file.
WriteLock lockForWriting(int fd);

}  // namespace fdpreserve
