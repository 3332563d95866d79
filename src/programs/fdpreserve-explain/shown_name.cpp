// shownName and displayWidth.
#include "programs/fdpreserve-explain/shown_name.h"

#include <algorithm>

#include "util/message.h"

namespace fdpreserve {

std::string shownName(std::string_view name) {
    if (name.empty()) {
        return "\"\"";
    }
    if (name == "\"\"") {
        return "\\x22\\x22";
    }
    return printable(name);
}

std::size_t displayWidth(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
        // The mask 0xc0 keeps a byte's top two bits, and 10 there marks a UTF-8 continuation byte,
        // so "é", stored as bytes C3 A9, counts as one column.
        return (static_cast<unsigned char>(byte) & 0xc0) != 0x80;
    }));
}

}  // namespace fdpreserve
