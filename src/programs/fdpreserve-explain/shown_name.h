// shownName and displayWidth: how the text report shows a name, and how wide text stands.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fdpreserve {

// A name as the report shows it: by printable(), but the empty name, which would vanish between
// commas, braces or an arrow, as "". The name made of two quotes, which would then read as the
// empty one, is escaped as \x22\x22.
std::string shownName(std::string_view name);

// Columns taken on a terminal: bytes that do not continue a UTF-8 sequence.
std::size_t displayWidth(std::string_view text);

}  // namespace fdpreserve
