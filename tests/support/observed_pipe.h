// ObservedPipe: a pipe whose far end the test reads, as another process would.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "support/read_available.h"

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
        readAvailable(readEnd_, received_);  // nothing more for now: EAGAIN
        return received_;
    }

  private:
    int readEnd_;
    int writeEnd_;
    std::string received_;
};

}  // namespace fdpreserve::testing
