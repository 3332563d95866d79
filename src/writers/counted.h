// counted: a count with its noun, as every report writes one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fdpreserve {

// "1 scheme", "2 schemes": `one` for a count of 1, `many` for any other, 0 included.
std::string counted(std::size_t count, std::string_view one, std::string_view many);

}  // namespace fdpreserve
