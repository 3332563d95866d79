// Where each scheme and each dependency of a Problem stands in its problem file.
#pragma once

#include <cstddef>

#include "problem/problem.h"

namespace fdpreserve {

// Lines are counted from 1. The schemes open the file, one per line.
inline std::size_t schemeLine(std::size_t schemeIndex) {
    return schemeIndex + 1;
}

// Dependencies follow the empty line that ends the scheme block, one per line: the reading phase
// takes none without that empty line, and an empty line ends the block.
inline std::size_t dependencyLine(const Problem& problem, std::size_t dependencyIndex) {
    return problem.decomposition.size() + 2 + dependencyIndex;
}

}  // namespace fdpreserve
