// decodeUtf8: the one place that tells valid UTF-8 from other bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace fdpreserve {

// The character that starts some bytes: its code point and the length of its sequence.
struct Utf8Character {
    std::size_t length = 0;  // 1 to 4; 0 when the bytes start no valid sequence
    char32_t value = 0;
};

// The valid UTF-8 character that starts `bytes`, or length 0 when its first byte starts none: no
// byte at all, a stray continuation byte, an overlong form, a surrogate, a code point past
// U+10FFFF or a sequence cut short. A byte below 0x80 is a character of its own.
Utf8Character decodeUtf8(std::string_view bytes);

// decodeUtf8(bytes).length.
inline std::size_t utf8SequenceLength(std::string_view bytes) {
    return decodeUtf8(bytes).length;
}

}  // namespace fdpreserve
