// decodeUtf8: a lead byte, its continuation bytes, and the forms that are not allowed.
#include "util/utf8.h"

namespace fdpreserve {

Utf8Character decodeUtf8(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) {
        return {1, lead};
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;  // below this, the same value has a shorter (overlong) form
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        value = lead & 0x1fU;
        smallest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        value = lead & 0x0fU;
        smallest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        value = lead & 0x07U;
        smallest = 0x10000;
    } else {
        return {};  // a continuation byte, C0 and C1 (always overlong) or F5 and above
    }
    if (bytes.size() < length) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xc0U) != 0x80) {
            return {};
        }
        value = (value << 6) | (next & 0x3fU);
    }
    const bool surrogate = value >= 0xd800 && value <= 0xdfff;
    if (value < smallest || surrogate || value > 0x10ffff) {
        return {};
    }
    return {length, value};
}

}  // namespace fdpreserve
