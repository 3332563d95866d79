// pathsReachOneFileOrPipe and descriptorsReachOneFileOrPipe: stat(2) and fstat(2).
#include "util/same_file.h"

#include <sys/stat.h>

#include <optional>

#include "util/standard_stream_path.h"

namespace fdpreserve {
namespace {

bool lookAtPath(const char* path, struct stat& status) {
    if (const std::optional<int> stream = standardStreamNamedBy(path)) {
        return ::fstat(*stream, &status) == 0;
    }
    return ::stat(path, &status) == 0;
}

// One file has one type, so the type of either tells whether reading it could see the writes.
bool oneFileOrPipe(const struct stat& a, const struct stat& b) {
    return (S_ISREG(a.st_mode) || S_ISFIFO(a.st_mode)) && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

}  // namespace

bool pathsReachOneFileOrPipe(const char* a, const char* b) {
    struct stat first {};
    struct stat second {};
    return lookAtPath(a, first) && lookAtPath(b, second) && oneFileOrPipe(first, second);
}

bool descriptorsReachOneFileOrPipe(int a, int b) {
    struct stat first {};
    struct stat second {};
    return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && oneFileOrPipe(first, second);
}

}  // namespace fdpreserve
