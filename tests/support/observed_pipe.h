// ObservedPipe: a pipe whose far end the test reads, as another process would.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

namespace fdpreserve::testing {

// received() holds every byte written to writeEnd() so far, and nothing that a stream buffer still
// keeps back: what a reader at the other end of the pipe would have seen by now. Small outputs
// only: a writer blocks once the pipe holds what the kernel buffers (64 KiB on Linux).
class ObservedPipe {
  public:
    ObservedPipe() {
        int ends[2];
        if (::pipe(ends) != 0 || ::fcntl(ends[0], F_SETFL, O_NONBLOCK) != 0) {
            throw std::runtime_error("no pipe for the test");
        }
        readEnd_ = ends[0];
        writeEnd_ = ends[1];
    }
    ObservedPipe(const ObservedPipe&) = delete;
    ObservedPipe& operator=(const ObservedPipe&) = delete;
    ~ObservedPipe() {
        ::close(readEnd_);
        ::close(writeEnd_);
    }

    int writeEnd() const { return writeEnd_; }

    const std::string& received() {
        char bytes[4096];
        for (;;) {
            const ssize_t count = ::read(readEnd_, bytes, sizeof bytes);
            if (count > 0) {
                received_.append(bytes, static_cast<std::size_t>(count));
            } else if (count < 0 && errno == EINTR) {
                continue;
            } else {
                break;  // nothing more for now (EAGAIN)
            }
        }
        return received_;
    }

  private:
    int readEnd_;
    int writeEnd_;
    std::string received_;
};

}  // namespace fdpreserve::testing
