// escapedText: the C++ literal form of any bytes.
#include "reference/escaped_text.h"

namespace fdpreserve {

// Newline and carriage return get their short escapes, quote and backslash get a backslash, bytes
// 0x20 to 0x7e stay as they are, and everything else, tab included, becomes octal.
std::string escapedText(std::string_view bytes) {
    std::string literal = "\"";
    for (char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (byte == '\n') {
            literal += "\\n";
        } else if (byte == '\r') {
            literal += "\\r";
        } else if (byte == '"' || byte == '\\') {
            literal += '\\';
            literal += byte;
        } else if (value >= 0x20 && value < 0x7f) {
            literal += byte;
        } else {
            literal += '\\';
            // Three octal digits, high to low: 0xFF is 255, which is 3*64 + 7*8 + 7, giving \377,
            // and a tab gives \011.
            literal += static_cast<char>('0' + ((value >> 6) & 7));
            literal += static_cast<char>('0' + ((value >> 3) & 7));
            literal += static_cast<char>('0' + (value & 7));
        }
    }
    literal += '"';
    return literal;
}

}  // namespace fdpreserve
