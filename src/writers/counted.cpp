// counted: the count, a blank, the noun.
#include "writers/counted.h"

namespace fdpreserve {

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count).append(" ").append(count == 1 ? one : many);
}

}  // namespace fdpreserve
