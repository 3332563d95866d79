// The paths that name the standard streams a process already has.
#pragma once

#include <optional>
#include <string_view>

namespace fdpreserve {

// The descriptor that `path` names when it is spelled exactly as one of the standard streams: 0
// for "/dev/stdin" and "/dev/fd/0", 1 for "/dev/stdout" and "/dev/fd/1", 2 for "/dev/stderr" and
// "/dev/fd/2". Nothing for every other path, also one that reaches the same file another way
// ("/dev/./stdout", "/proc/self/fd/1"): as in awk, only these spellings mean "the stream as it
// stands", and any other path is a file to open.
std::optional<int> standardStreamNamedBy(std::string_view path);

}  // namespace fdpreserve
