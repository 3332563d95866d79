// Messages: escaping, and the one format of a failure.
#include "util/message.h"

#include <cstdio>
#include <cstring>

namespace fdpreserve {

std::string printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (char byte : text) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x20 || value == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", value);
            shown += escaped;
        } else {
            shown += byte;
        }
    }
    return shown;
}

void reportFileFailure(std::string_view program, std::string_view what, std::string_view path,
                       int error) {
    std::string line(program);
    line.append(": ").append(what).append(" '").append(printable(path)).append("': ");
    line.append(std::strerror(error)).append("\n");
    writeToStream(stderr, line);
}

void reportFailure(std::string_view program, std::string_view text) {
    std::string line(program);
    line.append(": ").append(text).append("\n");
    writeToStream(stderr, line);
}

bool writeToStream(std::FILE* stream, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0;
}

}  // namespace fdpreserve
