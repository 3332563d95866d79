// Messages: escaping, and the one format of a failure.
#include "util/message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "util/utf8.h"

namespace fdpreserve {
namespace {

void appendEscaped(std::string& shown, unsigned char byte) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    shown += escaped;
}

// Characters that show nothing yet change what a line looks like: the soft hyphen, the zero-width
// characters and marks, the bidirectional embeddings, overrides and isolates, which can make a
// line read backwards, the line and paragraph separators, which some viewers break lines at, the
// byte-order mark, the interlinear annotation controls and the tag characters.
bool isInvisibleFormat(char32_t value) {
    return value == 0xad || value == 0x61c || value == 0x180e ||
           (value >= 0x200b && value <= 0x200f) || (value >= 0x2028 && value <= 0x202e) ||
           (value >= 0x2060 && value <= 0x2064) || (value >= 0x2066 && value <= 0x206f) ||
           value == 0xfeff || (value >= 0xfff9 && value <= 0xfffb) || value == 0xe0001 ||
           (value >= 0xe0020 && value <= 0xe007f);
}

// The length of the UTF-8 sequence of a printable character that starts `text`, or 0 when its
// first byte starts none: bytes that are not valid UTF-8, a C1 control (U+0080 to U+009F), which
// a terminal obeys as it would the raw byte 0x80 to 0x9f, or an invisible format character.
std::size_t printableSequenceLength(std::string_view text) {
    const Utf8Character character = decodeUtf8(text);
    const bool c1Control = character.value >= 0x80 && character.value <= 0x9f;
    return c1Control || isInvisibleFormat(character.value) ? 0 : character.length;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        const std::size_t sequence = byte < 0x80 ? 0 : printableSequenceLength(text);
        if (byte >= 0x20 && byte < 0x7f) {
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
