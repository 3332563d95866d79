// appendJsonString: plain runs copied whole, everything else escaped byte by byte.
#include "util/json_string.h"

#include <cstddef>

#include "util/utf8.h"

namespace fdpreserve {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void appendUnicodeEscape(std::string& out, unsigned high, unsigned char low) {
    out += "\\u";
    out += kHex[(high >> 4) & 15];
    out += kHex[high & 15];
    out += kHex[low >> 4];
    out += kHex[low & 15];
}

// The escape of one byte below 0x80 that JSON or the reader needs escaped, or null.
const char* shortEscape(unsigned char byte) {
    switch (byte) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\b':
            return "\\b";
        case '\t':
            return "\\t";
        case '\n':
            return "\\n";
        case '\f':
            return "\\f";
        case '\r':
            return "\\r";
        default:
            return nullptr;
    }
}

}  // namespace

void appendJsonString(std::string& out, std::string_view bytes) {
    out += '"';
    std::size_t plainFrom = 0;  // start of the run of bytes copied as they are
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\') {
            ++at;
            continue;
        }
        const std::size_t length = byte >= 0x80 ? utf8SequenceLength(bytes.substr(at)) : 0;
        if (length != 0) {
            at += length;
            continue;
        }
        out.append(bytes.substr(plainFrom, at - plainFrom));
        if (byte >= 0x80) {
            appendUnicodeEscape(out, 0xdc, byte);
        } else if (const char* escape = shortEscape(byte)) {
            out += escape;
        } else {
            appendUnicodeEscape(out, 0x00, byte);
        }
        plainFrom = ++at;
    }
    out.append(bytes.substr(plainFrom));
    out += '"';
}

}  // namespace fdpreserve
