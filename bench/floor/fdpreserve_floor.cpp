// fdpreserve-floor: the least input and output work that a run of fdpreserve has to do.
//
// It reads the problem file in large blocks and writes every line, with its line feed, to the
// result file in one write(2) of its own, since fdpreserve flushes each echoed line as it goes.
// It parses nothing and decides nothing, so its wall time is the floor that the whole-process
// comparison holds the tool against.
//
// Usage: fdpreserve-floor PROBLEM RESULT

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr std::size_t kInitialBufferSize = std::size_t{1} << 20;

// Writes the whole range, resuming after short writes; a failed write drops the rest silently,
// as fdpreserve drops what it cannot write.
void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// The last line of a file without a line feed: the line and its added line feed in one call.
void writeLineWithLineFeed(int fd, char* line, std::size_t size) {
    char lineFeed = '\n';
    iovec parts[2] = {{line, size}, {&lineFeed, 1}};
    const ssize_t written = ::writev(fd, parts, 2);
    if (written < 0 || static_cast<std::size_t>(written) != size + 1) {
        // Rare: an interrupted or short vectored write. Finish it piece by piece.
        const std::size_t done = written < 0 ? 0 : static_cast<std::size_t>(written);
        if (done < size) {
            writeAll(fd, line + done, size - done);
            writeAll(fd, &lineFeed, 1);
        } else if (done == size) {
            writeAll(fd, &lineFeed, 1);
        }
    }
}

// The buffer is left uninitialised: zeroing it would fault in every page of it, which costs
// more than the whole run on a small problem file.
void echoLines(int problem, int result) {
    std::size_t capacity = kInitialBufferSize;
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t held = 0;  // bytes of an unfinished line kept at the start of the buffer
    for (;;) {
        if (held == capacity) {  // one line longer than the whole buffer
            std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
            std::memcpy(larger.get(), buffer.get(), held);
            buffer = std::move(larger);
            capacity *= 2;
        }
        const ssize_t got = ::read(problem, buffer.get() + held, capacity - held);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        char* const data = buffer.get();
        const std::size_t end = held + static_cast<std::size_t>(got);
        std::size_t lineStart = 0;
        while (const void* found = std::memchr(data + lineStart, '\n', end - lineStart)) {
            const std::size_t lineEnd =
                static_cast<std::size_t>(static_cast<const char*>(found) - data);
            writeAll(result, data + lineStart, lineEnd + 1 - lineStart);
            lineStart = lineEnd + 1;
        }
        held = end - lineStart;
        std::memmove(data, data + lineStart, held);
    }
    if (held > 0) {
        writeLineWithLineFeed(result, buffer.get(), held);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: fdpreserve-floor PROBLEM RESULT\n", stderr);
        return 2;
    }
    const int problem = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    const int result = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (problem >= 0) {
        echoLines(problem, result);
        ::close(problem);
    }
    if (result >= 0) {
        ::close(result);
    }
    return 0;
}
