// Messages: escaping, and the one format of a failure.
#include "util/message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "util/invisible_code_points.h"
#include "util/utf8.h"

namespace fdpreserve {
namespace {

void appendEscaped(std::string& shown, unsigned char byte) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    shown += escaped;
}

// The length of the UTF-8 sequence of a visible character that starts `text` (its first byte is
// 0x80 or above), or 0 when it starts none: bytes that are not valid UTF-8, or a character of the
// invisible table, which holds the C1 controls (a terminal obeys U+009B as it would the raw byte
// 0x9b) and every character that hides itself or reorders the line.
std::size_t visibleSequenceLength(std::string_view text) {
    const Utf8Character character = decodeUtf8(text);
    return isInvisibleCodePoint(character.value) ? 0 : character.length;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        const std::size_t sequence = byte < 0x80 ? 0 : visibleSequenceLength(text);
        // Not the backslash, which starts every escape, so that what is shown reads back one way.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            shown += text[0];
        } else if (sequence != 0) {
            shown.append(text.substr(0, sequence));
        } else {
            // Only this byte: the next one may start a character of its own.
            appendEscaped(shown, byte);
        }
        text.remove_prefix(sequence != 0 ? sequence : 1);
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

void reportOutOfMemory(std::string_view program, std::string_view doing) {
    char line[256];
    const int length = std::snprintf(line, sizeof line, "%.*s: out of memory while %.*s\n",
                                     static_cast<int>(program.size()), program.data(),
                                     static_cast<int>(doing.size()), doing.data());
    if (length > 0) {
        writeToStream(stderr, {line, std::min(static_cast<std::size_t>(length), sizeof line - 1)});
    }
}

bool writeToStream(std::FILE* stream, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0;
}

}  // namespace fdpreserve
