// runExplanation: the whole life of the fdpreserve-explain process, from the command line to the
// exit status.
#pragma once

namespace fdpreserve {

// Exit statuses of fdpreserve-explain, as diff and cmp have them.
inline constexpr int kExitAllPreserved = 0;  // every dependency is preserved (or there is none)
inline constexpr int kExitSomeLost = 1;      // at least one dependency is lost
// Wrong usage, an unreadable problem, an unwritable output, memory that runs out.
inline constexpr int kExitTrouble = 2;

// `fdpreserve-explain [--json] PROBLEM-FILE`: reads the problem file ("-": standard input) as
// fdpreserve does, writes the text or JSON report of every dependency to standard output, and
// returns the exit status. Trouble is one line on standard error and no report; only output that
// fails part way, or memory that runs out while the report is written, leaves part of a report.
int runExplanation(int argc, char** argv);

}  // namespace fdpreserve
