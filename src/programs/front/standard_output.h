// StandardOutput: a program's buffered standard output, and its one message for a failed write.
#pragma once

#include <ostream>
#include <string_view>

#include "util/file_stream_buf.h"

namespace fdpreserve {

class StandardOutput {
  public:
    // `program` names the program in the message.
    explicit StandardOutput(std::string_view program);
    std::ostream& stream() { return stream_; }

    // Flushes; on a failed write says so and returns false.
    bool finish();

  private:
    std::string_view program_;
    FileStreamBuf buffer_;
    std::ostream stream_;
};

// Whether standard output is open at all: said at once rather than after working out a whole
// problem for an output that is gone (and before a problem file could take descriptor 1). False
// after the message.
bool standardOutputIsOpen(std::string_view program);

}  // namespace fdpreserve
