// runDependencyCheck: the whole life of the fdpreserve process, from the command line to the exit
// status.
#pragma once

namespace fdpreserve {

// Exit statuses of fdpreserve.
inline constexpr int kExitSuccess = 0;      // the run reached its end, whatever the verdict
inline constexpr int kExitFileFailure = 1;  // a file failed to open, read or write, or was refused
inline constexpr int kExitUsage = 2;        // fewer than two arguments

// `fdpreserve PROBLEM RESULT`: reads the problem file, writes the transcript and the verdict to
// the result file and returns the exit status. Arguments after the second are ignored. Only a
// failure is reported, as one line on standard error; a problem file that cannot be read reads as
// an empty one, the result file is never the problem file itself (nor its pipe or FIFO) and never
// written by two runs at once. Running out of memory ends the process through std::abort, after
// its message.
int runDependencyCheck(int argc, char** argv);

}  // namespace fdpreserve
