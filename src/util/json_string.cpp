// appendJsonString: plain runs copied whole, everything else escaped byte by byte.
#include "util/json_string.h"

#include <cstddef>

namespace fdpreserve {
namespace {

constexpr char kHex[] = "0123456789abcdef";

bool isContinuation(unsigned char byte) {
    return (byte & 0xc0) == 0x80;
}

// The byte range that the second byte of a sequence must lie in: narrower than 80..BF after the
// lead bytes whose other choices would be overlong, a surrogate or past U+10FFFF.
struct SecondByteRange {
    unsigned char low;
    unsigned char high;
};

SecondByteRange secondByteRange(unsigned char lead) {
    switch (lead) {
        case 0xe0:
            return {0xa0, 0xbf};
        case 0xed:
            return {0x80, 0x9f};
        case 0xf0:
            return {0x90, 0xbf};
        case 0xf4:
            return {0x80, 0x8f};
        default:
            return {0x80, 0xbf};
    }
}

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

std::size_t utf8SequenceLength(std::string_view bytes) {
    if (bytes.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
    } else {
        return 0;  // a continuation byte, C0, C1 (always overlong) or F5 and above
    }
    if (bytes.size() < length) {
        return 0;
    }
    const SecondByteRange second = secondByteRange(lead);
    const auto next = static_cast<unsigned char>(bytes[1]);
    if (next < second.low || next > second.high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(bytes[i]))) {
            return 0;
        }
    }
    return length;
}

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
