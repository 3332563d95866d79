// readAvailable: the bytes a descriptor has to give now, for the fixtures that observe output.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace fdpreserve::testing {

// Appends to `text` what `fd` gives until end of file, an error, or (on a non-blocking descriptor)
// nothing more for now; a read that a signal interrupts is made again.
inline void readAvailable(int fd, std::string& text) {
    char bytes[4096];
    for (;;) {
        const ssize_t count = ::read(fd, bytes, sizeof bytes);
        if (count > 0) {
            text.append(bytes, static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

}  // namespace fdpreserve::testing
