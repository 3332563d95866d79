// standardStreamNamedBy: the six spellings and their descriptors.
#include "util/standard_stream_path.h"

#include <array>
#include <utility>

namespace fdpreserve {

// Only an exact spelling matches: "/dev/./stdin", a link to a stream, or "/dev/fd/3" gives
// nullopt.
std::optional<int> standardStreamNamedBy(std::string_view path) {
    constexpr std::array<std::pair<std::string_view, int>, 6> kSpellings = {{
        {"/dev/stdin", 0},
        {"/dev/fd/0", 0},
        {"/dev/stdout", 1},
        {"/dev/fd/1", 1},
        {"/dev/stderr", 2},
        {"/dev/fd/2", 2},
    }};
    // The first equal spelling gives its descriptor, 0, 1 or 2.
    for (const auto& [spelling, fd] : kSpellings) {
        if (path == spelling) {
            return fd;
        }
    }
    return std::nullopt;
}

}  // namespace fdpreserve
