// The version of the package, shared by every program.
#pragma once

#include <string_view>

namespace fdpreserve {

// As "1.0.0", from the project's version in CMake.
std::string_view packageVersion();

}  // namespace fdpreserve
