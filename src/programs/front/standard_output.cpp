// StandardOutput: the buffer over descriptor 1.
#include "programs/front/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "util/message.h"

namespace fdpreserve {

StandardOutput::StandardOutput(std::string_view program)
    : program_(program), buffer_(STDOUT_FILENO), stream_(&buffer_) {}

// Flushing first pushes out any bytes still held in the buffer, so that a failed final write shows
// in buffer_.error() before it is checked.
bool StandardOutput::finish() {
    stream_.flush();
    if (buffer_.error() == 0) {
        return true;
    }
    reportFailure(program_,
                  "cannot write standard output: " + std::string(std::strerror(buffer_.error())));
    return false;
}

bool standardOutputIsOpen(std::string_view program) {
    // F_GETFD fails only when descriptor 1 is not open, and errno then gives the reason that the
    // message quotes.
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1) {
        reportFailure(program,
                      "cannot write standard output: " + std::string(std::strerror(errno)));
        return false;
    }
    return true;
}

}  // namespace fdpreserve
