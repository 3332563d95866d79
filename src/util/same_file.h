// Whether two paths, or two open descriptors, reach one file that a run must not both read and
// write.
#pragma once

namespace fdpreserve {

// True when both paths reach one regular file, pipe or FIFO: writing one would empty the other
// before it is read, or feed its own output back as input. Found without opening either path
// (stat(2), or fstat(2) of the descriptor a standard stream's spelling names), so that looking at
// a FIFO never waits for its other end. A terminal or another device named twice is not one file
// here: what is written to it does not come back as input. A path that reaches nothing (a
// missing file, a dangling link) shares no file with another.
bool pathsReachOneFileOrPipe(const char* a, const char* b);

// The same for two open descriptors, for a second look once the paths are open: a path may have
// changed in between.
bool descriptorsReachOneFileOrPipe(int a, int b);

}  // namespace fdpreserve
