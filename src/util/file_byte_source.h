// FileByteSource: a file's bytes, read straight from a file descriptor.
#pragma once

#include <cstddef>

#include "util/byte_source.h"

namespace fdpreserve {

// Reads with read(2) into the reader's buffer. A read error ends the input as the end of the
// file would; error() then gives its errno for the run to report.
class FileByteSource : public ByteSource {
  public:
    explicit FileByteSource(int fd) : fd_(fd) {}
    std::size_t readSome(char* buffer, std::size_t capacity) override;
    int error() const { return error_; }

  private:
    int fd_;
    int error_ = 0;
};

}  // namespace fdpreserve
